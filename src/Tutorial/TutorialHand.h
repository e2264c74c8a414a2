#pragma once

#include "Platform/CellPosition.h"
#include "Platform/Vector.h"

#include <cstdint>
#include <string_view>

namespace Hearthly::Merge
{

// The pointing hand of the tutorial: where it stands or which way it moves, at a constant speed,
// starting over from its start point endlessly. Its gesture names what the player should do there.
class TutorialHand
{
public:
    enum class Gesture
    {
        DoubleTap,
        Merge,
        SingleTap,
        // Drag the item to the storage button.
        ToStorage,
    };

    // Shows the hand standing on the cell.
    void ShowAt(Platform::CellPosition cell, Platform::Vector3 world, Gesture gesture, int64_t nowMs);
    // Puts the hand at `from` and moves it to `to` at `speed` world units a second, over and over.
    // A speed of zero or less, or no distance, keeps it standing at `to`.
    void Move(Platform::CellPosition fromCell, Platform::Vector3 from, Platform::CellPosition toCell,
              Platform::Vector3 to, float speed, int64_t nowMs);
    void Hide() { _visible = false; }

    bool IsVisible() const { return _visible; }
    bool IsMoving() const { return _durationMs > 0; }
    Gesture CurrentGesture() const { return _gesture; }
    Platform::CellPosition FromCell() const { return _fromCell; }
    Platform::CellPosition ToCell() const { return _toCell; }
    Platform::Vector3 From() const { return _from; }
    Platform::Vector3 To() const { return _to; }
    // Milliseconds one pass from start to target takes; 0 while standing.
    int64_t PassMs() const { return _durationMs; }
    // Where the hand is at this time.
    Platform::Vector3 PositionAt(int64_t nowMs) const;

    static std::string_view GestureName(Gesture gesture);

private:
    bool _visible = false;
    Gesture _gesture = Gesture::DoubleTap;
    Platform::CellPosition _fromCell{};
    Platform::CellPosition _toCell{};
    Platform::Vector3 _from{};
    Platform::Vector3 _to{};
    int64_t _startMs = 0;
    int64_t _durationMs = 0;
};

} // namespace Hearthly::Merge
