/*
 * Draws a character beside the board, turns a press and release on it into a tap, and mirrors its
 * feeding state in a mood and a speech bubble. Follow binds the view to its model and replays the
 * current state, after which model events drive the bubble. Each hunger starts a delayed wait that
 * may turn the mood sad, and a shared counter tells a waking wait whether its hunger is still the
 * current one. Draw reads only the resulting state.
 */
#include "GameController/CharacterView.h"

#include "Config/CharacterConfig.h"
#include "Config/RemoveType.h"
#include "FeedingSystem/CharacterModel.h"
#include "FeedingSystem/IFeedingSystem.h"
#include "GameController/ISpritesConfig.h"
#include "Platform/Scheduler.h"
#include "Platform/ICamera.h"
#include "Platform/IRenderer.h"
#include "UserInput/IUserInput.h"

#include <algorithm>
#include <utility>
#include <cmath>

namespace Hearthly::Merge
{

// Extents are half sizes, measured from the centre to each edge.
bool CharacterView::ColliderBounds::Contains(const Platform::Vector3& point) const
{
    return std::fabs(point.x - Center.x) <= Extents.x && std::fabs(point.y - Center.y) <= Extents.y;
}

CharacterView::CharacterView(ItemId characterId, const ISpritesConfig& spritesConfig,
                             Platform::Vector3 position)
    : _characterId(characterId), _spritesConfig(spritesConfig), _position(position)
{
}

void CharacterView::Start()
{
    HideBubble();
}

void CharacterView::Start(IUserInput& userInput, const Platform::ICamera& camera)
{
    Start();
    // Dropping earlier subscriptions first keeps a second Start from handling each pointer event
    // twice. The lambdas hold the camera by reference, so it must outlive them.
    _subscriptions.Clear();
    _subscriptions +=
        userInput.PointerDownInputReceived().Subscribe([this, &camera](const Platform::Vector2& screenPosition)
                                                       { HandlePointerDown(screenPosition, camera); });
    _subscriptions +=
        userInput.PointerUpInputReceived().Subscribe([this, &camera](const Platform::Vector2& screenPosition)
                                                     { HandlePointerUp(screenPosition, camera); });
}

void CharacterView::Follow(IFeedingSystem& feeding, Platform::Scheduler& loop)
{
    _modelEvents.Clear();
    // Ends the waits begun for the previous model before the pointers they read are replaced.
    _scope.Clear();
    _loop = &loop;
    _model = feeding.GetModel(_characterId);
    _mood = Mood::Happy;
    _isFed = false;
    if (_model == nullptr)
    {
        return;
    }
    _modelEvents += _model->GotHungry().Subscribe([this] { Model_GotHungry(); });
    _modelEvents += _model->Fed().Subscribe([this](CharacterModel&) { Model_Fed(); });
    // The handler ignores which character the event names and reads this view's own model again,
    // so an event for another character just refreshes the bubble.
    _modelEvents += feeding.RewardsTaken().Subscribe([this](CharacterModel&) { Feeding_RewardsTaken(); });
    // A restored game: a hungry character asks again, a fed one still thanks for its rewards.
    if (_model->IsHungry())
    {
        Model_GotHungry();
    }
    else if (!_model->IsRewardsTaken() && _model->CurrentDish().has_value())
    {
        Model_Fed();
    }
}

void CharacterView::ShowDish()
{
    ShowBubble();
    // Without a current dish the bubble keeps whatever icon it had.
    if (_model != nullptr && _model->CurrentDish().has_value())
    {
        _foodIcon = _spritesConfig.GetTile(_model->CurrentDish()->ItemId, 0);
    }
}

void CharacterView::Model_GotHungry()
{
    ShowBubble();
    // Rewards still waiting keep the thanks in the bubble until they are taken.
    if (_model->IsRewardsTaken())
    {
        ShowDish();
    }
    if (_isFed)
    {
        _mood = Mood::Happy;
    }
    // Makes any earlier wait stale; the new value is handed to the wait started below.
    ++_hunger;
    // Whole seconds only: a time of 25 gives 12, so the wait is 12000 ms.
    const int64_t halfSeconds = _model->CharacterConfig().TimeToStarve / 2;
    _scope.Spawn(TurnSadLater(_hunger, halfSeconds * 1000));
}

Platform::Task<void> CharacterView::TurnSadLater(uint64_t hunger, int64_t waitMs)
{
    // The state may have changed during the wait, so everything is checked again afterwards. For
    // example, hungry, fed and hungry again takes the counter from 0 to 3; the first wait still
    // carries 1 and gives up, while the one carrying 3 may turn the mood sad.
    co_await _loop->Delay(waitMs);
    // Fed meanwhile, or hungry again since: that hunger decides.
    if (hunger != _hunger || _model == nullptr || !_model->IsHungry())
    {
        co_return;
    }
    _mood = Mood::Sad;
    _isFed = false;
}

void CharacterView::Model_Fed()
{
    // A wait still running from the last hunger now finds a different number and leaves the mood
    // alone.
    ++_hunger;
    ShowBubble();
    _foodIcon = _spritesConfig.GetSpriteForRemoveType(Config::RemoveType::Profile);
    _mood = Mood::Happy;
    _isFed = true;
}

void CharacterView::Feeding_RewardsTaken()
{
    if (_model == nullptr)
    {
        return;
    }
    if (!_model->IsHungry())
    {
        HideBubble();
    }
    else
    {
        // Hunger came back while the thanks was still showing, so the dish held back then is asked
        // for now.
        ShowDish();
    }
}

const std::string& CharacterView::Sprite() const
{
    const std::string& tile = _spritesConfig.GetTile(_characterId, 0);
    return tile.empty() ? _spritesConfig.GetCharacterSprite(_characterId) : tile;
}

CharacterView::ColliderBounds CharacterView::Collider() const
{
    const float half = _size * 0.5f;
    return {_position, {half, half, 0.0f}};
}

bool CharacterView::Inside(const Platform::Vector2& screenPosition, const Platform::ICamera& camera) const
{
    // NaN or infinite coordinates count as outside and never reach the camera's conversion.
    if (!std::isfinite(screenPosition.x) || !std::isfinite(screenPosition.y))
    {
        return false;
    }
    return Collider().Contains(camera.ScreenToWorld(screenPosition));
}

void CharacterView::HandlePointerDown(const Platform::Vector2& screenPosition, const Platform::ICamera& camera)
{
    _pressedOnCharacter = Inside(screenPosition, camera);
}

bool CharacterView::HandlePointerUp(const Platform::Vector2& screenPosition, const Platform::ICamera& camera)
{
    // The press is used up whatever the outcome, so one press yields at most one tap.
    const bool pressedHere = std::exchange(_pressedOnCharacter, false);
    if (!pressedHere || !Inside(screenPosition, camera))
    {
        return false;
    }
    Tapped.Raise(_characterId);
    return true;
}

void CharacterView::Draw(Platform::IRenderer& renderer, const Platform::ICamera& camera, float cellSize) const
{
    const float ppu = camera.PixelsPerUnit();
    const Platform::Vector2 centre = camera.WorldToScreen(_position);
    // Everything below scales from this side: size 1.4 with 100 pixels to a cell gives 140, and a
    // bubble of 77.
    const float side = _size * cellSize * ppu;
    const std::string& sprite = Sprite();
    if (!sprite.empty())
    {
        // Sad: greyed and bowed a little.
        Platform::SpriteStyle style;
        if (_mood == Mood::Sad)
        {
            style.Tint = Platform::Color{150, 160, 190, 255};
            style.RotationDeg = -8.0f;
        }
        renderer.DrawSprite(sprite, {centre.x - side * 0.5f, centre.y - side * 0.5f, side, side}, style);
    }
    // Separate from the sprite check, so the tear shows even when the character has no picture.
    if (_mood == Mood::Sad)
    {
        // A tear beside the face.
        const float drop = side * 0.16f;
        renderer.FillRect({centre.x - side * 0.38f, centre.y - side * 0.12f, drop * 0.8f, drop},
                          Platform::Color{80, 150, 230, 230}, drop * 0.4f);
    }
    if (!_isBubbleVisible)
    {
        return;
    }
    // The bubble sits above the character's right shoulder.
    const float bubble = side * 0.55f;
    // The lower 0.4 of the bubble overlaps the top of the picture.
    const Platform::RectF box{centre.x + side * 0.2f, centre.y - side * 0.5f - bubble * 0.6f, bubble, bubble};
    renderer.FillRect(box, Platform::Color{255, 255, 255, 240}, bubble * 0.3f);
    renderer.DrawRect(box, Platform::Color{120, 120, 120, 255}, std::max(1.0f, bubble * 0.04f),
                      bubble * 0.3f);
    if (!_foodIcon.empty())
    {
        const float inner = bubble * 0.75f;
        renderer.DrawSprite(_foodIcon,
                            {box.CenterX() - inner * 0.5f, box.CenterY() - inner * 0.5f, inner, inner});
    }
}

std::vector<Platform::Vector3> CharacterView::PositionsBesideBoard(const Platform::CellBounds& board,
                                                                   float cellSize, Platform::Vector2 origin,
                                                                   size_t count)
{
    std::vector<Platform::Vector3> positions;
    positions.reserve(count);
    const float left = origin.x + static_cast<float>(board.min.x) * cellSize;
    // The box's max cell is inclusive, hence the extra one to reach its right edge.
    const float right = origin.x + static_cast<float>(board.max.x + 1) * cellSize;
    const float bottom = origin.y + static_cast<float>(board.min.y) * cellSize;
    const float spacing = 1.5f * cellSize;
    const float centreX = (left + right) * 0.5f;
    const float y = bottom - 1.0f * cellSize;
    for (size_t i = 0; i < count; ++i)
    {
        // Centres the row: three characters get offsets of -1.5, 0 and 1.5 cells. With a count of
        // zero the loop never runs, so the unsigned count - 1 is not evaluated.
        const float offset = (static_cast<float>(i) - static_cast<float>(count - 1) * 0.5f) * spacing;
        positions.push_back({centreX + offset, y, 0.0f});
    }
    return positions;
}

} // namespace Hearthly::Merge
