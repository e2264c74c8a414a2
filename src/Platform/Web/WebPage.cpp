#include "Platform/Web/WebPage.h"

#include <emscripten.h>

// Defined by web/library.js.
extern "C"
{
void hearthly_js_sync();
void hearthly_js_state(int state);
void hearthly_js_frame(double milliseconds);
void hearthly_js_fail(const char* message);
}

namespace Hearthly::Platform
{

void WebPage::RunFrames(Frame frame, void* argument)
{
    // fps 0: the browser's animation frames. No simulated infinite loop: main() returns normally,
    // so the callers' stacks unwind as usual (what the frames use must live on the heap).
    emscripten_set_main_loop_arg(frame, argument, 0, false);
}

void WebPage::SyncSaves()
{
    hearthly_js_sync();
}

void WebPage::ReportState(int state)
{
    hearthly_js_state(state);
}

void WebPage::ReportFrame(double milliseconds)
{
    hearthly_js_frame(milliseconds);
}

void WebPage::Fail(const std::string& message)
{
    hearthly_js_fail(message.c_str());
}

double WebPage::NowMs()
{
    return emscripten_get_now();
}

} // namespace Hearthly::Platform
