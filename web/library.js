// What the game's C++ calls in its page (src/Platform/Web/WebPage.cpp).
mergeInto(LibraryManager.library, {
  hearthly_js_sync: function () {
    Module.hearthlySyncSaves();
  },
  hearthly_js_state: function (state) {
    if (Module.onGameState) Module.onGameState(state);
  },
  hearthly_js_frame: function (milliseconds) {
    if (Module.onGameFrame) Module.onGameFrame(milliseconds);
  },
  hearthly_js_fail__deps: ['$UTF8ToString'],
  hearthly_js_fail: function (message) {
    if (Module.onGameFail) Module.onGameFail(UTF8ToString(message));
  },
});
