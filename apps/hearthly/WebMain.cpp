// The browser's entry point. The page's script passes the harness's options from its address
// (?seed=N&size=WxH&level=...) as arguments, and calls the functions below.
#include "CommandLine.h"
#include "WebGame.h"
#include "Platform/Web/WebPage.h"

#include <emscripten.h>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace
{
using namespace Hearthly::Merge::App;

// The page's one game, alive until the page goes away (main returns long before).
std::unique_ptr<WebGame>& Game()
{
    static auto* game = new std::unique_ptr<WebGame>();
    return *game;
}

// The last answer handed to the page's script, kept until the next call.
std::string& Answer()
{
    static auto* answer = new std::string();
    return *answer;
}

} // namespace

extern "C"
{

EMSCRIPTEN_KEEPALIVE const char* hearthly_dump()
{
    Answer() = Game() ? Game()->Dump() : std::string("null");
    return Answer().c_str();
}

EMSCRIPTEN_KEEPALIVE const char* hearthly_press(const char* name)
{
    Answer() = Game() ? Game()->Press(name ? name : "") : std::string("the game has not started");
    return Answer().c_str();
}

EMSCRIPTEN_KEEPALIVE const char* hearthly_server()
{
    Answer() = Game() ? Game()->ServerState() : std::string("null");
    return Answer().c_str();
}

EMSCRIPTEN_KEEPALIVE const char* hearthly_audio()
{
    Answer() = Game() ? Game()->AudioState() : std::string("null");
    return Answer().c_str();
}

EMSCRIPTEN_KEEPALIVE void hearthly_key(const char* name)
{
    if (Game() && name && std::string(name) == "back")
    {
        Game()->Back();
    }
}

EMSCRIPTEN_KEEPALIVE void hearthly_resize(int cssWidth, int cssHeight)
{
    if (Game())
    {
        Game()->Resize(cssWidth, cssHeight);
    }
}

EMSCRIPTEN_KEEPALIVE void hearthly_hidden(int hidden)
{
    if (Game())
    {
        Game()->SetHidden(hidden != 0);
    }
}

} // extern "C"

int main(int argc, char** argv)
{
    Options options;
    if (auto error = CommandLine::Parse(std::vector<std::string>(argv + 1, argv + argc), options))
    {
        Hearthly::Platform::WebPage::Fail("The address has an option the game does not take: " + *error);
        return 2;
    }
    std::cout << "Hearthly Merge " << HEARTHLY_VERSION << " in the browser\n";
    std::string error;
    // The save folder is the page's IndexedDB, mounted there before main runs.
    Game() = WebGame::Start(options, HEARTHLY_WEB_SAVE_DIR, error);
    if (!Game())
    {
        Hearthly::Platform::WebPage::Fail(error);
        return 1;
    }
    Game()->Run();
    return 0;
}
