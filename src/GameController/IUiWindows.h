#pragma once

namespace Hearthly::Merge
{

// The windows the board opens. The window controller comes later; NullUiWindows opens nothing.
class IUiWindows
{
  public:
    virtual ~IUiWindows() = default;
    // Two products swapped on the board: the recipes they might cook into.
    virtual void ShowRecipesWindow() = 0;
    // Whether the storage button shows: nothing is sent to a storage the player cannot see.
    virtual bool IsStorageShown() const { return true; }
};

} // namespace Hearthly::Merge
