/*
 * Accepts the request to show recipes and opens no window.
 */
#pragma once

#include "GameController/IUiWindows.h"

namespace Hearthly::Merge
{

class NullUiWindows final : public IUiWindows
{
  public:
    void ShowRecipesWindow() override {}
};

} // namespace Hearthly::Merge
