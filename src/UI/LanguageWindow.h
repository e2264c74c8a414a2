#pragma once

#include "Platform/Event.h"
#include "UI/Widgets/Window.h"

#include <string>
#include <vector>

namespace Hearthly::Platform
{
class IKeyValueStore;
class LanguageSwitch;
} // namespace Hearthly::Platform

namespace Hearthly::Merge::Ui
{

class Button;
class Label;

// The settings menu's choice of language: one button per language the game has, each named in
// its own language, the chosen one in green. A tap chooses that language, saves the choice and
// closes the window; the close button and the backdrop leave it as it was.
class LanguageWindow final : public Window
{
  public:
    static constexpr const char* WindowName = "language";
    static constexpr const char* CloseName = "language.close";
    // The button of a language: "language.de".
    static std::string ButtonName(const std::string& code);
    // Where the chosen language is saved.
    static constexpr const char* SavedKey = "Language";

    LanguageWindow(Platform::Tweener& tweener, Platform::LanguageSwitch& languages, Platform::IKeyValueStore& store);

    // Chooses the language (as its button does): saved at once, so it survives a restart.
    void Choose(const std::string& code);

  private:
    // The caption and the chosen button follow the language.
    void Refresh();

    Platform::LanguageSwitch& _languages;
    Platform::IKeyValueStore& _store;
    Label* _caption;
    std::vector<std::pair<std::string, Button*>> _buttons;
    Platform::Subscriptions _subscriptions;
};

} // namespace Hearthly::Merge::Ui
