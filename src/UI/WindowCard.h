#pragma once

#include "Platform/Vector.h"

#include <string>

namespace Hearthly::Merge::Ui
{

class Button;
class Label;
class Panel;
class Widget;

// The look the economy's windows share: a cream card with a border, its caption along the top and
// an orange close button at the top right.
class WindowCard
{
public:
    WindowCard() = delete;

    // Dresses the window's content as the card; it takes the pointers that land on it.
    static void Dress(Panel& content);
    // The caption across the top, between the offsets from the card's top left and top right.
    static Label& AddCaption(Widget& content, const std::string& name, const std::string& text,
                             Platform::Vector2 topLeft, Platform::Vector2 bottomRight);
    static Button& AddClose(Widget& content, const std::string& name);
};

} // namespace Hearthly::Merge::Ui
