// The game's page: checks what the browser must have, keeps to one tab, starts the game's module
// with the options of the address (?seed=N&size=WxH&level=FILE&no-spawners&frame-time), follows
// resizes and rotation, maps the back gesture to Esc, and gives the page's script `hearthly`:
//   hearthly.dump()      the harness's dump, as an object
//   hearthly.press(NAME) presses a button by its stable name; true, or throws with the reason
//   hearthly.key('back') the phone's back key
//   hearthly.sound()     the sound: the page's audio context ('none', 'suspended', 'running'), how
//                        many blocks of samples it played since the first call and how many were
//                        not silent, and the game's switches (music_enabled, music_playing, ...)
//   hearthly.ready       a promise, settled when the game runs (or cannot)
//   hearthly.timings     milliseconds from the page's start: module, firstFrame, title, board
//   hearthly.frames      each frame's update and drawing time in milliseconds (the last 3600)
'use strict';
(function () {
  const started = performance.now();
  const since = () => performance.now() - started;
  const canvas = document.getElementById('canvas');
  const loading = document.getElementById('loading');
  const notice = document.getElementById('notice');
  let resolveReady;
  let rejectReady;
  const hearthly = window.hearthly = {
    timings: {},
    frames: [],
    state: 0,
    ready: new Promise((resolve, reject) => { resolveReady = resolve; rejectReady = reject; }),
  };
  hearthly.ready.catch(() => {});

  function problem(text) {
    loading.hidden = true;
    canvas.hidden = true;
    document.getElementById('problem-text').textContent = text;
    document.getElementById('problem').hidden = false;
    hearthly.problem = text;
    rejectReady(new Error(text));
  }

  let noticeTimer = null;
  function say(text, ms) {
    notice.textContent = text;
    notice.hidden = false;
    clearTimeout(noticeTimer);
    noticeTimer = setTimeout(() => { notice.hidden = true; }, ms || 8000);
  }
  notice.addEventListener('pointerdown', () => { notice.hidden = true; });

  function hasWebGL() {
    try {
      const probe = document.createElement('canvas');
      return !!(probe.getContext('webgl') || probe.getContext('experimental-webgl'));
    } catch (e) {
      return false;
    }
  }

  function openIndexedDB() {
    return new Promise((resolve) => {
      try {
        if (!window.indexedDB) return resolve(false);
        const request = indexedDB.open('hearthly-probe');
        request.onsuccess = () => { request.result.close(); resolve(true); };
        request.onerror = () => resolve(false);
        request.onblocked = () => resolve(true);
      } catch (e) {
        resolve(false);
      }
    });
  }

  // One tab plays: a second one would write over the first one's saves.
  function holdTheGame() {
    if (!navigator.locks) return Promise.resolve(true);
    return new Promise((resolve) => {
      navigator.locks.request('hearthly-game', { ifAvailable: true }, (lock) => {
        resolve(!!lock);
        return lock ? new Promise(() => {}) : undefined; // held while the page lives
      }).catch(() => resolve(true));
    });
  }

  function argumentsOf(search) {
    const params = new URLSearchParams(search);
    const args = [];
    if (params.has('seed')) args.push('--seed', params.get('seed'));
    if (params.has('level')) {
      const level = params.get('level');
      args.push('--level', level.startsWith('/') ? level : '/hearthly/' + level);
    }
    if (params.has('no-spawners')) args.push('--no-spawners');
    if (params.has('frame-time')) args.push('--frame-time');
    let server = null;
    if (params.has('server')) {
      server = params.get('server');
      if (!/^https?:\/\/[^\s/?#]+$/.test(server)) return { error: 'server must be http(s)://HOST[:PORT], as http://127.0.0.1:7350' };
      args.push('--server', server);
    }
    let fixed = null;
    if (params.has('size')) {
      const match = /^(\d+)x(\d+)$/.exec(params.get('size'));
      if (!match) return { error: 'size must be WIDTHxHEIGHT, as 360x640' };
      fixed = [Number(match[1]), Number(match[2])];
    }
    return { args, fixed, server };
  }

  async function serverKeyOf(file) {
    try {
      const response = await fetch(file, { cache: 'no-store', credentials: 'same-origin' });
      if (!response.ok) return '';
      const setting = await response.json();
      return setting && typeof setting.key === 'string' ? setting.key : '';
    } catch (e) {
      return '';
    }
  }

  async function start() {
    const missing = [];
    if (!hasWebGL()) missing.push('WebGL (the game draws with it)');
    if (!(await openIndexedDB())) missing.push('IndexedDB (the game keeps its saves in it)');
    if (typeof WebAssembly !== 'object') missing.push('WebAssembly');
    if (missing.length) {
      problem('This browser lacks what the game needs:\n\n  • ' + missing.join('\n  • ') +
        '\n\nTry another browser, or turn these on in its settings (private windows often turn IndexedDB off).');
      return;
    }
    if (!(await holdTheGame())) {
      problem('The game is open elsewhere, in another tab or window of this browser.\n\n' +
        'Play it there, or close it there and reload this page.');
      return;
    }
    const { args, fixed, server, error } = argumentsOf(location.search);
    if (error) return problem('The address is wrong: ' + error);
    // The server key is a deployment setting beside the page, never in its address (addresses
    // end up in histories, logs and shared links). Without it the server refuses the login.
    const serverKey = server ? await serverKeyOf('hearthly-server.json') : '';
    const size = () => fixed || [window.innerWidth, window.innerHeight];
    if (fixed) {
      canvas.style.width = fixed[0] + 'px';
      canvas.style.height = fixed[1] + 'px';
    }
    args.push('--size', size().join('x'));
    if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(() => {});

    let storageSaid = false;
    const options = {
      canvas,
      arguments: args,
      serverKey,
      print: (text) => console.log(text),
      printErr: (text) => console.warn(text),
      onGameState: (state) => {
        hearthly.state = state;
        if (state >= 1 && hearthly.timings.title === undefined) hearthly.timings.title = since();
        if (state >= 2 && hearthly.timings.board === undefined) hearthly.timings.board = since();
      },
      onGameFrame: (ms) => {
        if (hearthly.timings.firstFrame === undefined) {
          hearthly.timings.firstFrame = since();
          loading.hidden = true;
          resolveReady(hearthly);
        }
        hearthly.frames.push(ms);
        if (hearthly.frames.length > 3600) hearthly.frames.shift();
      },
      onGameFail: (text) => problem(text),
      onStorageError: (error) => {
        hearthly.storageError = String(error && (error.message || error.name || error));
        if (!storageSaid) {
          storageSaid = true;
          say('Your progress cannot be saved on this device right now (its storage is full or not allowed). ' +
            'You can go on playing; the game keeps trying to save.', 10000);
        }
      },
      onStorageOk: () => { hearthly.storageError = null; },
      onSavesSynced: (ok) => { hearthly.savesSynced = (hearthly.savesSynced || 0) + (ok ? 1 : 0); },
    };
    let game;
    try {
      game = await createHearthly(options);
    } catch (e) {
      if (!hearthly.problem) problem('The game could not start: ' + (e && e.message ? e.message : e));
      return;
    }
    hearthly.timings.module = since();
    hearthly.module = game;
    hearthly.dump = () => JSON.parse(game.UTF8ToString(game._hearthly_dump()));
    hearthly.press = (name) => {
      const why = game.ccall('hearthly_press', 'string', ['string'], [String(name)]);
      if (why !== '') throw new Error('cannot press ' + name + ': ' + why);
      return true;
    };
    hearthly.server = () => JSON.parse(game.UTF8ToString(game._hearthly_server()));
    hearthly.key = (name) => game.ccall('hearthly_key', null, ['string'], [String(name)]);
    hearthly.sync = () => game.hearthlySyncSaves();

    // Sound starts after the first touch. SDL tries to resume its audio on the first touchstart,
    // keydown or mousedown, once; but a browser lets a page start audio only from a gesture's
    // touchend, pointerup, click or keydown, and the game's touch handling swallows the mouse
    // events a tap would bring: on a phone SDL's one try comes too early and the game stays
    // silent. So every gesture resumes it while it is not running (a phone call suspends it too).
    const audioContext = () => game.SDL2 && game.SDL2.audioContext;
    const wakeAudio = () => {
      const context = audioContext();
      if (context && context.state !== 'running' && context.state !== 'closed') context.resume().catch(() => {});
    };
    for (const type of ['touchend', 'pointerup', 'click', 'keydown']) {
      window.addEventListener(type, wakeAudio, { capture: true, passive: true });
    }
    // Nothing plays while the player is elsewhere: a phone keeps a hidden tab's audio going.
    document.addEventListener('visibilitychange', () => {
      const context = audioContext();
      if (document.hidden && context && context.state === 'running') context.suspend().catch(() => {});
      else if (!document.hidden) wakeAudio();
    });
    const heard = { node: null, blocks: 0, loud: 0 };
    hearthly.sound = () => {
      const output = game.SDL2 && game.SDL2.audio && game.SDL2.audio.scriptProcessorNode;
      if (output && heard.node !== output) {
        // Listens after SDL has filled each block (its handler is the node's first).
        heard.node = output;
        output.addEventListener('audioprocess', (e) => {
          heard.blocks++;
          const samples = e.outputBuffer.getChannelData(0);
          for (let i = 0; i < samples.length; i += 4) {
            if (samples[i] !== 0) { heard.loud++; break; }
          }
        });
      }
      const context = audioContext();
      return Object.assign({ context: context ? context.state : 'none', blocks: heard.blocks, loud: heard.loud },
        JSON.parse(game.UTF8ToString(game._hearthly_audio())));
    };

    // Resizes and rotation: the window follows the page (unless the address fixed its size).
    let resizeFrame = 0;
    const follow = () => {
      if (fixed || resizeFrame) return;
      resizeFrame = requestAnimationFrame(() => {
        resizeFrame = 0;
        const [w, h] = size();
        game._hearthly_resize(w, h);
      });
    };
    window.addEventListener('resize', follow);
    window.addEventListener('orientationchange', follow);
    if (window.visualViewport) window.visualViewport.addEventListener('resize', follow);

    // Hidden or left: a save point now, written to IndexedDB (a page is never quit).
    document.addEventListener('visibilitychange', () => game._hearthly_hidden(document.hidden ? 1 : 0));
    window.addEventListener('pagehide', () => game._hearthly_hidden(1));
    window.addEventListener('pageshow', () => { if (!document.hidden) game._hearthly_hidden(0); });

    // The back gesture or key: Esc, while the page keeps its place in the history.
    history.pushState({ hearthly: true }, '');
    window.addEventListener('popstate', () => {
      hearthly.key('back');
      history.pushState({ hearthly: true }, '');
    });
  }

  // Offline after the first load.
  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    navigator.serviceWorker.register('sw.js').catch((e) => console.warn('no offline copy: ' + e));
  }
  start().catch((e) => problem('The game could not start: ' + (e && e.message ? e.message : e)));
})();
