#pragma once

#include <nlohmann/json.hpp>

namespace Hearthly::Platform
{
class IRenderer;
}

namespace Hearthly::Merge::Ui
{
class Widget;
}

namespace Hearthly::Merge::App
{

// The dump's "labels": every text the player can see now (labels and button texts that are
// shown, not empty and not scrolled or clipped out of sight), each as {"name", "text", "fits"}:
// fits is false when the text overflows its box even at the smallest size it may shrink to.
class LabelsDump
{
public:
    LabelsDump() = delete;

    static nlohmann::ordered_json Describe(Ui::Widget& root, Platform::IRenderer& renderer);
};

} // namespace Hearthly::Merge::App
