#pragma once

namespace Hearthly::Merge::Config
{
struct TaskConfig;
}

namespace Hearthly::Merge::Ui
{

class UiController;

// Where a task's Find leads to the pot: a removal of a dish, or a dish made with the pot, opens
// the recipes window (that dish's recipe first) instead of marking the board.
class FindRecipes
{
  public:
    FindRecipes() = delete;

    // True when the task is one of those (the window opened, if there is one).
    static bool Open(UiController& ui, const Config::TaskConfig& task);
    static bool LeadsToRecipes(const Config::TaskConfig& task);
};

} // namespace Hearthly::Merge::Ui
