#pragma once

#include <cstdint>
#include <string>

namespace Hearthly::Merge::Ui
{
class Label;
class Panel;
class Widget;
} // namespace Hearthly::Merge::Ui

namespace Hearthly::Merge
{
class IPlayerInfo;
}

namespace Hearthly::Merge::App
{

// A minimal heads-up line at the top of the screen: coins, gems, energy, experience and level,
// so the player sees the counters move. The full heads-up display comes with the interface.
class Hud
{
public:
    static constexpr const char* CountersName = "hud.counters";

    Hud(Ui::Widget& parent, const IPlayerInfo& playerInfo);

    // Reads the counters; the text is rebuilt only when one of them changed.
    void Refresh();
    const std::string& Text() const;
    void SetVisible(bool visible);

    // "Coins 45  Gems 15  Energy 100  XP 0/5  Level 0"
    static std::string Format(int32_t coins, int32_t gems, int32_t energy, int32_t xp, int32_t threshold,
                              int32_t level);

private:
    const IPlayerInfo& _playerInfo;
    Ui::Panel* _bar;
    Ui::Label* _counters;
    int32_t _shown[6] = {-1, -1, -1, -1, -1, -1};
};

} // namespace Hearthly::Merge::App
