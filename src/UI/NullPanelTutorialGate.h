/*
 * Answers every item and level with false, so no panel is held back.
 */
#pragma once

#include "UI/IPanelTutorialGate.h"

namespace Hearthly::Merge::Ui
{

class NullPanelTutorialGate final : public IPanelTutorialGate
{
  public:
    bool DontShowPanelFor(ItemId, int32_t) const override { return false; }
};

} // namespace Hearthly::Merge::Ui
