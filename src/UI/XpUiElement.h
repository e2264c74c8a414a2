#pragma once

#include "Platform/Event.h"
#include "UI/StatUiElement.h"

#include <cstdint>
#include <string>

namespace Hearthly::Merge
{
class IPlayerInfo;
}

namespace Hearthly::Merge::Ui
{

class ProgressBar;

// The experience counter: the level on the star, "{0}/{1}" with the experience earned since the
// last level-up and the next threshold, and a bar. Refreshed at start and on the player's changes.
class XpUiElement final : public StatUiElement
{
  public:
    // The bar's full width as authored; the shown width is this times the progress.
    static constexpr float BarWidth = 213;

    XpUiElement(Widget& parent, Platform::Vector2 position, float width, IPlayerInfo& playerInfo);

    void Start();
    void UpdateValue() override;

    const std::string& LevelText() const;
    // 0..1 of the bar.
    float BarFill() const;

    // BarWidth x tmpXp / threshold, clamped to 0..BarWidth (0 without a threshold).
    static float BarWidthFor(int32_t tmpXp, int32_t threshold);

  protected:
    void ShowCount(int64_t shown) override;

  private:
    IPlayerInfo& _playerInfo;
    Ui::Label* _level;
    Ui::ProgressBar* _bar;
    int32_t _threshold = 0;
    // The level whose experience the bar counts; none before the first refresh.
    int32_t _countedLevel = -1;
    Platform::ScopedConnection _changed;
};

} // namespace Hearthly::Merge::Ui
