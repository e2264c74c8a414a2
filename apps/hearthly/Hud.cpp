/*
 * Shows the player's counters as one line of text in a bar at the top of the screen. The
 * constructor builds the bar and its label under the given parent, then fills the text at once.
 * After that, Refresh polls the player info, and the label changes only when a number differs from
 * the copy kept in _shown.
 */
#include "Hud.h"

#include "PlayerInfo/IPlayerInfo.h"
#include "PlayerStats/PlayerStats.h"
#include "UI/Widgets/Label.h"
#include "UI/Widgets/Panel.h"

namespace Hearthly::Merge::App
{

Hud::Hud(Ui::Widget& parent, const IPlayerInfo& playerInfo) : _playerInfo(playerInfo)
{
    _bar = &parent.Add<Ui::Panel>("hud", Platform::Color{255, 248, 235, 225});
    _bar->Place(Ui::Anchor::Top, {0, 8}, {524, 44});
    _bar->CornerRadius = 12;
    // The bar is information only; pointers over it still reach the board.
    _bar->BlocksPointer = false;
    _counters = &_bar->Add<Ui::Label>(CountersName);
    _counters->Stretch(10, 0, 10, 0);
    _counters->FontSize = 17;
    _counters->Bold = true;
    // Must come after _counters is set, since Refresh writes through it.
    Refresh();
}

void Hud::Refresh()
{
    // The order here is the order of Format's parameters and of _shown. Energy is rounded before
    // the comparison, so a change that leaves the rounded number alone does not rebuild the text.
    const int32_t values[6] = {_playerInfo.Coins(),
                               _playerInfo.Gems(),
                               PlayerStats::RoundEnergy(_playerInfo.Energy()),
                               _playerInfo.TmpXp(),
                               _playerInfo.NextLevelThreshold(),
                               _playerInfo.PlayerLevel()};
    bool changed = false;
    for (int i = 0; i < 6; ++i)
    {
        // The loop runs on after the first difference because each slot of _shown has to take its
        // new value.
        changed = changed || values[i] != _shown[i];
        _shown[i] = values[i];
    }
    if (changed)
    {
        _counters->Text = Format(values[0], values[1], values[2], values[3], values[4], values[5]);
    }
}

const std::string& Hud::Text() const
{
    return _counters->Text;
}

void Hud::SetVisible(bool visible)
{
    _bar->Visible = visible;
}

std::string Hud::Format(int32_t coins, int32_t gems, int32_t energy, int32_t xp, int32_t threshold, int32_t level)
{
    std::string text = "Coins " + std::to_string(coins) + "  Gems " + std::to_string(gems) + "  Energy " +
                       std::to_string(energy) + "  XP " + std::to_string(xp);
    // A threshold of 0 or less drops the slash part: xp 3 gives "XP 3/5" with threshold 5, but "XP
    // 3" with threshold 0.
    if (threshold > 0)
    {
        text += "/" + std::to_string(threshold);
    }
    text += "  Level " + std::to_string(level);
    return text;
}

} // namespace Hearthly::Merge::App
