#pragma once

#include "Platform/Event.h"

#include <nlohmann/json.hpp>

#include <string>

namespace Hearthly::Platform
{
class IKeyValueStore;
class IRenderer;
class LanguageSwitch;
class Tweener;
} // namespace Hearthly::Platform

namespace Hearthly::Merge::Ui
{
class Button;
class LanguageWindow;
class UiController;
class Widget;
} // namespace Hearthly::Merge::Ui

namespace Hearthly::Merge::App
{

// The choice of language in the interface: the settings menu's language button opens the
// language window; a new language redraws every text on screen at once (each label or button
// that shows a table's text takes the same key's text in the new language; texts the windows
// compose follow at their next refresh). Adds the dump's "language" and "labels".
class LanguageInterface
{
public:
    // The settings menu's entry that opens the language window.
    static constexpr const char* LanguageButtonName = "menu.language";

    struct Services
    {
        Ui::UiController& Ui;
        Platform::LanguageSwitch& Languages;
        Platform::Tweener& Tweens;
        // Where the choice is saved.
        Platform::IKeyValueStore& Store;
        Platform::IRenderer& Renderer;
    };

    explicit LanguageInterface(Services services);
    ~LanguageInterface();
    LanguageInterface(const LanguageInterface&) = delete;
    LanguageInterface& operator=(const LanguageInterface&) = delete;

    Ui::LanguageWindow& Window() { return *_window; }
    // dump["ui"]["language"] (the code) and dump["ui"]["labels"].
    void AddToDump(nlohmann::ordered_json& ui) const;

private:
    void OnLanguageChanged();

    Services _s;
    Ui::LanguageWindow* _window;
    Ui::Button* _languageButton;
    // The language the texts on screen are in.
    std::string _shown;
    Platform::Subscriptions _subscriptions;
};

} // namespace Hearthly::Merge::App
