/*
 * Shows the player's level and the experience gathered towards the next one. Start subscribes to
 * the player's changes and does a first refresh; each refresh reads the level and threshold, then
 * passes the experience to the base class's counter. ShowCount receives the number to display and
 * turns it into the text and the bar's fill.
 */
#include "UI/XpUiElement.h"

#include "PlayerInfo/IPlayerInfo.h"
#include "UI/UiStyle.h"
#include "UI/Widgets/Button.h"
#include "UI/Widgets/Image.h"
#include "UI/Widgets/Label.h"
#include "UI/Widgets/Panel.h"
#include "UI/Widgets/ProgressBar.h"

#include <algorithm>

namespace Hearthly::Merge::Ui
{

XpUiElement::XpUiElement(Widget& parent, Platform::Vector2 position, float width, IPlayerInfo& playerInfo)
    : StatUiElement(parent, "hud.xp", UiStyle::XpIcon, position, width, false), _playerInfo(playerInfo)
{
    // The experience counter leads nowhere: a plain pill.
    _root->Enabled = false;

    _level = &_icon->Add<Label>("hud.level");
    _level->Stretch(0, 4, 0, 0);
    _level->FontSize = 18;
    _level->Bold = true;
    _level->Colour = UiStyle::Ink;

    // The value label becomes the bar's text.
    _value->Visible = false;
    _bar = &_pill->Add<ProgressBar>("hud.xp.bar");
    _bar->SetAnchors({0, 0.5f}, {1, 0.5f});
    // With both vertical anchors at the middle, -11 and 11 make a centred bar 22 units high, so
    // the corner radius of 11 rounds its ends fully.
    _bar->SetOffsets({Height + 2, -11}, {-10, 11});
    _bar->Back = {40, 28, 20, 170};
    _bar->Fill = UiStyle::XpBar;
    _bar->CornerRadius = 11;
    _bar->FontSize = 16;
}

float XpUiElement::BarWidthFor(int32_t tmpXp, int32_t threshold)
{
    if (threshold == 0)
    {
        return 0;
    }
    // 50 of 200 gives 213 x 50 / 200 = 53.25. Experience beyond the threshold stops at the full
    // width.
    const float width = BarWidth * static_cast<float>(tmpXp) / static_cast<float>(threshold);
    return std::clamp(width, 0.0f, BarWidth);
}

void XpUiElement::Start()
{
    _changed = _playerInfo.Changed().Subscribe([this] { UpdateValue(); });
    UpdateValue();
}

void XpUiElement::UpdateValue()
{
    const int32_t level = _playerInfo.PlayerLevel();
    std::string text = std::to_string(level);
    if (_level->Text != text)
    {
        _level->Text = std::move(text);
    }
    // Set before either counting call, because ShowCount reads it for both the text and the fill.
    _threshold = _playerInfo.NextLevelThreshold();
    // A new level starts its bar afresh: the experience carried over is not counted up again.
    if (level != _countedLevel)
    {
        _countedLevel = level;
        ResetCount(_playerInfo.TmpXp());
        return;
    }
    CountTo(_playerInfo.TmpXp());
}

void XpUiElement::ShowCount(int64_t shown)
{
    const auto tmpXp = static_cast<int32_t>(shown);
    std::string progress = std::to_string(tmpXp) + "/" + std::to_string(_threshold);
    if (_bar->Text != progress)
    {
        _bar->Text = progress;
    }
    SetValueText(progress);
    // Dividing by BarWidth turns the clamped width back into a 0..1 fraction: 53.25 becomes 0.25.
    _bar->Value = BarWidthFor(tmpXp, _threshold) / BarWidth;
}

const std::string& XpUiElement::LevelText() const
{
    return _level->Text;
}

float XpUiElement::BarFill() const
{
    return _bar->Value;
}

} // namespace Hearthly::Merge::Ui
