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
  // A POST to the game server (src/Platform/Web/FetchHttpTransport.cpp). The answer goes back
  // through hearthly_fetched(id, status, text); status 0 when none came (network, CORS, timeout,
  // an answer too large to be a game server's).
  hearthly_js_fetch__deps: ['$UTF8ToString', '$lengthBytesUTF8', '$stringToUTF8', 'malloc'],
  hearthly_js_fetch: function (id, url, authorization, body, timeoutMs, maxBytes) {
    const headers = { 'Content-Type': 'application/json' };
    const auth = UTF8ToString(authorization);
    if (auth) headers['Authorization'] = auth;
    const abort = new AbortController();
    const timer = setTimeout(() => abort.abort(), timeoutMs);
    const answer = (status, text) => {
      clearTimeout(timer);
      const size = lengthBytesUTF8(text) + 1;
      const pointer = _malloc(size);
      stringToUTF8(text, pointer, size);
      Module['_hearthly_fetched'](id, status, pointer);
    };
    fetch(UTF8ToString(url), {
      method: 'POST', headers, body: UTF8ToString(body), credentials: 'omit', cache: 'no-store',
      signal: abort.signal,
    }).then(async (response) => {
      const text = await response.text();
      if (text.length > maxBytes) answer(0, 'answer too large');
      else answer(response.status, text);
    }).catch((error) => answer(0, String(error && error.message || error)));
  },
});
