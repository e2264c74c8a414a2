/*
 * Accepts each pointer press and release and reports no current step, so game code can follow the
 * same path with or without a tutorial.
 */
#pragma once

#include "GameController/ITutorialGate.h"

namespace Hearthly::Merge
{

// No tutorial: every item may be touched, nothing is hidden.
class NullTutorialGate final : public ITutorialGate
{
  public:
    bool ProcessPointerDown(const ICellItem&) override { return true; }
    bool ProcessPointerUp(const ICellItem&) override { return true; }
    const Step* CurrentTutorialTask() const override { return nullptr; }
    bool IsActive() const override { return false; }
    bool IsElementActiveInTutorialStep(const ICellItem&) const override { return true; }
    // Callers may subscribe, but nothing in this class raises the event.
    Platform::Event<>& Changed() override { return _changed; }

  private:
    Platform::Event<> _changed;
};

} // namespace Hearthly::Merge
