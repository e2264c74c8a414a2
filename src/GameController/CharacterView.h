#pragma once

#include "Core/ItemId.h"
#include "Platform/AsyncScope.h"
#include "Platform/Event.h"
#include "Platform/ITileMap.h"
#include "Platform/Vector.h"

#include <string>
#include <vector>

namespace Hearthly::Platform
{
class ICamera;
class IRenderer;
class Scheduler;
} // namespace Hearthly::Platform

namespace Hearthly::Merge
{

class CharacterModel;
class IFeedingSystem;
class ISpritesConfig;
class IUserInput;

// A character standing beside the board: its picture at its world position, a speech bubble
// (hidden until feeding needs it) and the box a tap must hit. With the feeding system it follows
// its character's hunger: the bubble asks for the dish, thanks for a feeding until its rewards are
// taken, and the character turns sad when half its time to starve has gone by unfed.
class CharacterView
{
public:
    enum class Mood
    {
        Happy,
        Sad,
    };

    // An axis-aligned box in world units.
    struct ColliderBounds
    {
        Platform::Vector3 Center;
        Platform::Vector3 Extents;

        // Edges included; depth is not looked at (taps come at depth 0).
        bool Contains(const Platform::Vector3& point) const;
    };

    // Size of the picture and of the collider, in cells.
    static constexpr float DefaultSize = 1.4f;

    CharacterView(ItemId characterId, const ISpritesConfig& spritesConfig, Platform::Vector3 position = {});
    CharacterView(const CharacterView&) = delete;
    CharacterView& operator=(const CharacterView&) = delete;

    ItemId CharacterId() const { return _characterId; }

    // When the view starts: the bubble is hidden; with input, releases over the character tap it
    // (until the view is destroyed). The camera turns screen points into the world.
    void Start();
    void Start(IUserInput& userInput, const Platform::ICamera& camera);
    // Follows the character's model: hunger, feedings and taken rewards (until destroyed).
    void Follow(IFeedingSystem& feeding, Platform::Scheduler& loop);

    Mood CurrentMood() const { return _mood; }
    // Fed since it last got hungry.
    bool IsFed() const { return _isFed; }

    Platform::Vector3 Position() const { return _position; }
    void SetPosition(const Platform::Vector3& position) { _position = position; }
    float Size() const { return _size; }
    void SetSize(float size) { _size = size; }
    // The character's board tile, or its portrait when it has no tile.
    const std::string& Sprite() const;

    bool IsBubbleVisible() const { return _isBubbleVisible; }
    void ShowBubble() { _isBubbleVisible = true; }
    void HideBubble() { _isBubbleVisible = false; }
    // The picture in the bubble (a dish, a heart ...); empty for none.
    void SetFoodIcon(std::string sprite) { _foodIcon = std::move(sprite); }
    const std::string& FoodIcon() const { return _foodIcon; }

    ColliderBounds Collider() const;

    // A pointer press at a screen point: a release that follows on the character is a tap.
    void HandlePointerDown(const Platform::Vector2& screenPosition, const Platform::ICamera& camera);
    // A pointer release at a screen point: raises Tapped when it lands inside the collider and the
    // press began there too (an item dragged onto the character is no tap). Returns whether it did.
    bool HandlePointerUp(const Platform::Vector2& screenPosition, const Platform::ICamera& camera);
    // The character's id.
    Platform::Event<ItemId> Tapped;

    void Draw(Platform::IRenderer& renderer, const Platform::ICamera& camera, float cellSize) const;

    // Places count characters in a row under the board (cell box `board` on a tile map with
    // cells of cellSize and lower-left origin `origin`), centred, one and a half cells apart.
    static std::vector<Platform::Vector3> PositionsBesideBoard(const Platform::CellBounds& board,
                                                               float cellSize, Platform::Vector2 origin,
                                                               size_t count);

private:
    bool Inside(const Platform::Vector2& screenPosition, const Platform::ICamera& camera) const;
    void Model_GotHungry();
    void Model_Fed();
    void Feeding_RewardsTaken();
    void ShowDish();
    Platform::Task<void> TurnSadLater(uint64_t hunger, int64_t waitMs);

    ItemId _characterId;
    const ISpritesConfig& _spritesConfig;
    Platform::Vector3 _position;
    float _size = DefaultSize;
    bool _isBubbleVisible = false;
    std::string _foodIcon;
    bool _pressedOnCharacter = false;
    Mood _mood = Mood::Happy;
    bool _isFed = false;
    CharacterModel* _model = nullptr;
    Platform::Scheduler* _loop = nullptr;
    // Counts the times it got hungry or was fed: a sad turn waits for the hunger it began with.
    uint64_t _hunger = 0;
    Platform::Subscriptions _subscriptions;
    Platform::Subscriptions _modelEvents;
    // Last: its waits end before the rest of the view goes.
    Platform::AsyncScope _scope;
};

} // namespace Hearthly::Merge
