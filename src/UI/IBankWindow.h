#pragma once

#include "Core/BankItemType.h"
#include "UI/Widgets/IHidableWindow.h"

namespace Hearthly::Merge::Ui
{

// The bank: three pages of packs. It arrives with purchases; until then the controller has none.
class IBankWindow : public IHidableWindow
{
  public:
    // Chooses the page the next Show opens.
    virtual void Init(BankItemType bankItemType) = 0;
};

} // namespace Hearthly::Merge::Ui
