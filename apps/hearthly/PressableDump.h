#pragma once

#include <nlohmann/json.hpp>

namespace Hearthly::Merge::Ui
{
class UiCanvas;
class UiController;
} // namespace Hearthly::Merge::Ui

namespace Hearthly::Merge::App
{

// The dump's "ui"."pressable": the names of every control that `press` would act on now, once each,
// in the interface's order.
class PressableDump
{
  public:
    PressableDump() = delete;

    static nlohmann::ordered_json Names(Ui::UiController& ui);
    // A canvas of its own (the loader's): no blocker.
    static nlohmann::ordered_json Names(const Ui::UiCanvas& canvas);
};

} // namespace Hearthly::Merge::App
