#pragma once

#include "Core/ItemId.h"
#include "Platform/Event.h"

#include <cstdint>
#include <vector>

namespace Hearthly::Merge
{

class ICellItem;

// What the board asks the tutorial: whether an item may be touched, what the current step is
// about, and which items it shows. The tutorial itself comes later; NullTutorialGate answers
// "no tutorial".
class ITutorialGate
{
  public:
    // An item of the current step.
    struct Element
    {
        ItemId Id = ItemId::Log;
        int32_t Level = 0;
    };

    // The current tutorial task.
    struct Step
    {
        std::vector<Element> TutorialElements;
        // Items may not be sent to the storehouse during this step.
        bool DontSendToStorage = false;
    };

    virtual ~ITutorialGate() = default;

    // False while the tutorial hides that item.
    virtual bool ProcessPointerDown(const ICellItem& cellItem) = 0;
    virtual bool ProcessPointerUp(const ICellItem& cellItem) = 0;
    // The current tutorial task, or nullptr.
    virtual const Step* CurrentTutorialTask() const = 0;
    virtual bool IsActive() const = 0;
    // Whether the item takes part in the current step (the others are drawn transparent).
    virtual bool IsElementActiveInTutorialStep(const ICellItem& cellItem) const = 0;
    virtual Platform::Event<>& Changed() = 0;
};

} // namespace Hearthly::Merge
