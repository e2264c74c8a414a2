/*
 * Shows how full a house's three baskets are and turns taps into collecting. Start ties the
 * display to level changes, upgrades and pointer input; from then on OnLevelChanged decides which
 * baskets have a picture, while Refresh polls the generation progress for the fills, crosses and
 * countdown. Draw only reads that stored state, so Refresh has to run first for the picture to be
 * current. The camera given to Start serves the taps and must outlive them, while Draw uses the
 * one it is passed.
 */
#include "BuildingsView/ResourcesGenerationUi.h"

#include "Buildings/BuildingConfig.h"
#include "GameMessageSystem/IGameMessages.h"
#include "GameModel/Grid.h"
#include "Platform/ICamera.h"
#include "Platform/ILocalisation.h"
#include "Platform/IRenderer.h"
#include "UserInput/IUserInput.h"

#include <algorithm>
#include <cmath>

namespace Hearthly::Merge
{

namespace
{
constexpr Platform::Color Back{255, 248, 235, 235};
constexpr Platform::Color Border{214, 172, 120, 255};
constexpr Platform::Color Empty{226, 210, 186, 255};
constexpr Platform::Color Full{106, 178, 72, 255};
constexpr Platform::Color Filling{236, 178, 58, 255};
constexpr Platform::Color Cross{200, 70, 60, 230};
constexpr Platform::Color Ink{74, 50, 34, 255};
} // namespace

ResourcesGenerationUi::ResourcesGenerationUi(BuildingConfig& buildingConfig, IGameMessages& gameMessages, Grid& grid,
                                             const Platform::ILocalisation& localisation, std::string basketSprite,
                                             Platform::Vector3 position)
    : _buildingConfig(buildingConfig), _gameMessages(gameMessages), _grid(grid), _basketSprite(std::move(basketSprite)),
      _readyText(localisation.GetTranslation("UI/Ready")), _position(position)
{
}

void ResourcesGenerationUi::Start(IUserInput& userInput, const Platform::ICamera& camera)
{
    _camera = &camera;
    _subscriptions.Clear();
    if (_buildingConfig.CurrentLevel() <= 0)
    {
        _canvasEnabled = false;
    }
    _subscriptions += _buildingConfig.LevelChanged().Subscribe([this] { OnLevelChanged(); });
    // Run by hand once, since the subscription reports only later changes and the grade's baskets
    // must be set now.
    OnLevelChanged();
    _subscriptions += userInput.PointerDownInputReceived().Subscribe([this](Platform::Vector2 screen) { OnPointerDown(screen); });
    // An upgrade hides the display until a level change runs OnLevelChanged, which shows it again
    // for a level above zero.
    _subscriptions += _buildingConfig.UpgradeStarted().Subscribe([this] { _canvasEnabled = false; });
    _buildingConfig.BasketPosition = _position;
    // This must follow OnLevelChanged, which shows the display for any level above zero and would
    // undo the hiding.
    if (_buildingConfig.IsUpgradeInProgress())
    {
        _canvasEnabled = false;
    }
    Refresh();
}

void ResourcesGenerationUi::Destroy()
{
    _subscriptions.Clear();
}

void ResourcesGenerationUi::OnLevelChanged()
{
    const int32_t grade = _buildingConfig.Grade();
    _canvasEnabled = _buildingConfig.CurrentLevel() > 0;
    // Grade 2 gives true, true, false: baskets are enabled from the left.
    _imageEnabled = {grade > 0, grade > 1, grade > 2};
}

void ResourcesGenerationUi::OnPointerDown(Platform::Vector2 screen)
{
    if (_camera == nullptr)
    {
        return;
    }
    // The pointer is converted to world units, so the tap square keeps its size relative to the
    // board at any zoom.
    const Platform::Vector3 world = _camera->ScreenToWorld(screen);
    const float half = TapSize * 0.5f;
    if (world.x >= _position.x - half && world.x <= _position.x + half && world.y >= _position.y - half &&
        world.y <= _position.y + half)
    {
        Click();
    }
}

void ResourcesGenerationUi::Click()
{
    if (_grid.FreeCellsCount() >= 1)
    {
        _buildingConfig.Collect();
    }
    else
    {
        _gameMessages.SendNoSpaceOnGridGameMessage();
    }
}

void ResourcesGenerationUi::Refresh()
{
    _crosses = {false, false, false};
    const int32_t grade = _buildingConfig.Grade();
    float time = 1.0f;
    float current = 0.0f;
    const float progress[3] = {_buildingConfig.GenerationProgress1(), _buildingConfig.GenerationProgress2(),
                               _buildingConfig.GenerationProgress3()};
    if (grade >= 1 && grade <= 3)
    {
        // At least 1, so that a zero respawn time cannot cause a division by zero below.
        time = static_cast<float>(std::max(1, _buildingConfig.TimeOfRespawnResource()));
        for (int32_t i = 0; i < grade; ++i)
        {
            // Progress 30 of a time of 120 gives 0.25. The value is stored unclamped; Draw limits
            // it to the range 0 to 1.
            _fills[static_cast<size_t>(i)] = progress[i] / time;
        }
        for (int32_t i = grade; i < 3; ++i)
        {
            _crosses[static_cast<size_t>(i)] = true;
        }
        // The countdown follows the first basket from the left that is not full, even if a later
        // one is fuller.
        for (int32_t i = 0; i < grade; ++i)
        {
            if (_fills[static_cast<size_t>(i)] < 1.0f)
            {
                current = _fills[static_cast<size_t>(i)];
                break;
            }
        }
    }
    // All three fills count here, including those of baskets the grade lacks, which the loop above
    // leaves untouched.
    _isReady = std::all_of(_fills.begin(), _fills.end(), [](float fill) { return fill >= 1.0f; });
    if (!_isReady)
    {
        // With a time of 120 and a fill of 0.25 this is 90, shown as "01:30"; the cast drops any
        // fraction.
        _time.SetMinutesSeconds(static_cast<int64_t>(time * (1.0f - current)));
    }
}

void ResourcesGenerationUi::Draw(Platform::IRenderer& renderer, const Platform::ICamera& camera) const
{
    if (!_canvasEnabled)
    {
        return;
    }
    const float ppu = camera.PixelsPerUnit();
    const Platform::Vector2 centre = camera.WorldToScreen(_position);
    const float w = 1.5f * ppu;
    const float h = 0.62f * ppu;
    const Platform::RectF box{centre.x - w * 0.5f, centre.y - h * 0.5f, w, h};
    renderer.FillRect(box, Back, h * 0.3f);
    renderer.DrawRect(box, Border, std::max(1.0f, h * 0.04f), h * 0.3f);
    const float slot = h * 0.42f;
    // Three slots leave four equal gaps, two of them at the panel's edges.
    const float gap = (w - 3 * slot) / 4;
    for (size_t i = 0; i < 3; ++i)
    {
        const Platform::RectF basket{box.X + gap + static_cast<float>(i) * (slot + gap), box.Y + h * 0.08f, slot, slot};
        renderer.FillRect(basket, Empty, slot * 0.2f);
        if (_imageEnabled[i])
        {
            const float fill = std::clamp(_fills[i], 0.0f, 1.0f);
            // Screen y grows downward, so the top edge moves down by the unfilled share and the
            // basket fills from the bottom: at 0.25 the bar starts three quarters of the way down.
            const Platform::RectF filled{basket.X, basket.Y + basket.H * (1 - fill), basket.W, basket.H * fill};
            renderer.FillRect(filled, fill >= 1.0f ? Full : Filling, slot * 0.2f);
            if (!_basketSprite.empty())
            {
                Platform::SpriteStyle style;
                style.Alpha = fill >= 1.0f ? 1.0f : 0.55f;
                renderer.DrawSprite(_basketSprite, basket, style);
            }
        }
        if (_crosses[i])
        {
            const float t = std::max(1.0f, slot * 0.12f);
            renderer.DrawLine(basket.X, basket.Y, basket.X + basket.W, basket.Y + basket.H, Cross, t);
            renderer.DrawLine(basket.X + basket.W, basket.Y, basket.X, basket.Y + basket.H, Cross, t);
        }
    }
    Platform::TextStyle text;
    text.Size = h * 0.34f;
    text.Colour = Ink;
    text.Align = Platform::TextAlign::Center;
    text.VAlign = Platform::VerticalAlign::Middle;
    text.Bold = true;
    // The slots end at half the panel's height (0.08 + 0.42), so text starting at 0.55 stays clear
    // of them.
    renderer.DrawText(Text(), {box.X, box.Y + h * 0.55f, w, h * 0.42f}, text);
}

} // namespace Hearthly::Merge
