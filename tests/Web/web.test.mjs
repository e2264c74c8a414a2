// End-to-end tests of the browser build in headless Chromium (Debian's chromium, driven by npm's
// playwright-core), on a page served from build/web on 127.0.0.1. They check the game's state
// through hearthly.dump(), not pixels. Run by ./scripts/web.sh --test (and so by scripts/test.sh).
//   HEARTHLY_WEB_DIR       the built page (build/web)
//   HEARTHLY_NODE_MODULES  where playwright-core is installed
//   HEARTHLY_CHROMIUM      the browser (default: chromium on PATH)
//   HEARTHLY_SERVER        a hearthly-server binary (scripts/test.sh gives its own); its case is skipped,
//                          saying why, without one
//   HEARTHLY_SCREENSHOTS   where the 360x640 and 1080x1920 screenshots go (default build/web-screenshots;
//                          docs/screenshots refreshes the README's)
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import { execFileSync, spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { startServer } from './static-server.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '../..');
const webDir = process.env.HEARTHLY_WEB_DIR || path.join(root, 'build/web');
const require = createRequire(path.join(process.env.HEARTHLY_NODE_MODULES || path.join(root, 'node_modules'), 'x.js'));
const { chromium } = require('playwright-core');

function findChromium() {
  if (process.env.HEARTHLY_CHROMIUM) return process.env.HEARTHLY_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', 'command -v ' + name]).toString().trim();
    } catch (e) { /* next */ }
  }
  throw new Error('no chromium on PATH (set HEARTHLY_CHROMIUM)');
}
const executablePath = findChromium();
// The closed network here refuses Chromium's own connections: keep them off. WebGL through SwiftShader.
const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', '--enable-unsafe-swiftshader', '--use-angle=swiftshader'];

const server = await startServer(webDir);
const base = server.url;
const profiles = [];
process.on('exit', () => { for (const dir of profiles) fs.rmSync(dir, { recursive: true, force: true }); });

// A fresh browser profile, removed when its browser closes (a profile is some 20 MB), unless it is
// kept for a restart on it (then at the end).
async function profile(options = {}) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'hearthly-web-'));
  profiles.push(dir);
  const context = await open(dir, options);
  if (!options.keep) {
    const close = context.close.bind(context);
    context.close = async (...rest) => {
      await close(...rest);
      fs.rmSync(dir, { recursive: true, force: true });
    };
  }
  return context;
}
async function open(dir, options = {}) {
  const context = await chromium.launchPersistentContext(dir, {
    executablePath, headless: true, args: args.concat(options.args || []),
    viewport: options.viewport || { width: 360, height: 640 },
    deviceScaleFactor: options.scale || 1, hasTouch: true, isMobile: !!options.mobile,
  });
  context.dir = dir;
  return context;
}

async function load(context, query = 'seed=1&no-spawners') {
  const page = context.pages()[0] || await context.newPage();
  page.on('pageerror', (e) => console.warn('page error: ' + e.message));
  await page.goto(base + '/?' + query);
  await page.waitForFunction(() => window.hearthly && (window.hearthly.state >= 1 || window.hearthly.problem),
    null, { timeout: 60000 });
  const problem = await page.evaluate(() => window.hearthly.problem);
  assert.equal(problem, undefined, 'the page started: ' + problem);
  return page;
}

const dump = (page) => page.evaluate(() => window.hearthly.dump());
const press = (page, name) => page.evaluate((n) => window.hearthly.press(n), name);
// Waits on the page's real clock for the game to reach a state the dump shows.
async function until(page, what, check, timeout = 30000) {
  const end = Date.now() + timeout;
  let last;
  while (Date.now() < end) {
    last = await dump(page);
    if (check(last)) return last;
    await page.waitForTimeout(100);
  }
  assert.fail('timed out waiting for ' + what + '; last dump: ' + JSON.stringify(last).slice(0, 2000));
}

// Every cell of the board file's JSON with its column and row.
function cells(d) {
  const out = [];
  const walk = (node) => {
    if (Array.isArray(node)) node.forEach(walk);
    else if (node && typeof node === 'object') {
      if ('Column' in node && 'Row' in node) out.push(node);
      else Object.values(node).forEach(walk);
    }
  };
  walk(d.grid);
  return out;
}
const itemAt = (d, [c, r]) => (cells(d).find((x) => x.Column === c && x.Row === r) || {}).CellItem || null;
// An item's kind: its id with its merge level.
const levelOf = (item) => ((item.Attributes || []).find((a) => 'Level' in a) || {}).Level;
const kindOf = (item) => item ? item.Id + '@' + levelOf(item) : null;
const countOf = (d, kind) => cells(d).filter((x) => kindOf(x.CellItem) === kind).length;
const board = (d) => cells(d).map((c) => kindOf(c.CellItem));

// Title up: a tap on Play, in the middle of the screen a little below the centre. With the page's
// size given, the page is not asked for it (an evaluation would count as a gesture).
async function tapPlay(page, size) {
  const { w, h } = size || await page.evaluate(() => ({ w: innerWidth, h: innerHeight }));
  const scale = Math.min(w / 540, h / 960);
  await page.touchscreen.tap(w / 2, h / 2 + 40 * scale);
}

// The first step's hand, once the camera has settled (the board zooms in as it opens).
async function firstMerge(page) {
  let previous = null;
  return until(page, 'the tutorial hand at rest', (x) => {
    const hand = x.tutorial && x.tutorial.hand;
    if (!hand || !hand.visible || hand.action !== 'merge' || !hand.from || !hand.to) return false;
    const at = JSON.stringify([hand.from.screen, hand.to.screen]);
    const still = at === previous;
    previous = at;
    return still;
  });
}

// The dialog is read through to the board's first tutorial step.
async function toFirstStep(page) {
  await tapPlay(page);
  await page.waitForFunction(() => window.hearthly.state === 2, null, { timeout: 30000 });
  await until(page, 'the first dialog', (x) => x.dialog);
  for (let i = 0; i < 40; i++) {
    const d = await dump(page);
    if (!d.dialog) break;
    try { await press(page, 'dialog.next'); } catch (e) { /* between phrases */ }
    await page.waitForTimeout(300);
  }
  return firstMerge(page);
}

async function touchDrag(page, from, to) {
  const cdp = await page.context().newCDPSession(page);
  const point = ([x, y]) => [{ x, y, id: 1, radiusX: 4, radiusY: 4, force: 1 }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point(from) });
  for (let i = 1; i <= 12; i++) {
    const t = i / 12;
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove',
      touchPoints: point([from[0] + (to[0] - from[0]) * t, from[1] + (to[1] - from[1]) * t]) });
    await page.waitForTimeout(16);
  }
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.detach();
}

async function mouseDrag(page, from, to) {
  await page.mouse.move(from[0], from[1]);
  await page.mouse.down();
  await page.mouse.move(to[0], to[1], { steps: 12 });
  await page.mouse.up();
}

async function mergeBy(page, drag) {
  const d = await toFirstStep(page);
  const { from, to } = d.tutorial.hand;
  const dragged = itemAt(d, from.cell);
  assert.ok(dragged, 'the hand starts on an item: ' + JSON.stringify(d.tutorial.hand));
  const kind = kindOf(dragged);
  const before = countOf(d, kind);
  await drag(page, from.screen, to.screen);
  const after = await until(page, 'the merged item', (x) => countOf(x, kind) < before);
  const merged = itemAt(after, to.cell);
  assert.ok(merged && merged.Id === dragged.Id && levelOf(merged) === levelOf(dragged) + 1,
    'the next level lies where the hand pointed: ' + JSON.stringify(merged));
  return { after, merged, dragged };
}

test('a fresh page shows the title, and a tap on Play the first dialog', async () => {
  const context = await profile();
  try {
    const page = await load(context);
    assert.equal(await page.evaluate(() => window.hearthly.state), 1, 'the title with Play is up');
    await tapPlay(page);
    await page.waitForFunction(() => window.hearthly.state === 2, null, { timeout: 30000 });
    const shown = await until(page, 'the first dialog', (x) => x.dialog && x.ui && x.ui.window === 'dialog');
    assert.equal(shown.dialog.phrase, 0, 'the first dialog shows from its first phrase');
  } finally {
    await context.close();
  }
});

test('the first tutorial merge by a touch drag, then by a mouse drag', async () => {
  for (const [how, drag] of [['touch', touchDrag], ['mouse', mouseDrag]]) {
    const context = await profile();
    try {
      const page = await load(context);
      const { merged } = await mergeBy(page, drag);
      assert.ok(merged, how + ': merged');
    } finally {
      await context.close();
    }
  }
});

test('a reload and a restarted browser keep the board and counters; a second profile starts fresh', async () => {
  const context = await profile({ keep: true });
  const dir = context.dir;
  let kept;
  try {
    const page = await load(context);
    await mergeBy(page, mouseDrag);
    kept = await dump(page);
    // The last save point is in IndexedDB once the page says it synced after it.
    await page.evaluate(() => new Promise((resolve) => {
      const h = window.hearthly;
      const seen = h.savesSynced || 0;
      const wait = () => ((h.savesSynced || 0) > seen ? resolve() : setTimeout(wait, 50));
      h.sync();
      wait();
    }));
    await page.reload();
    await page.waitForFunction(() => window.hearthly && window.hearthly.state >= 1, null, { timeout: 60000 });
    const again = await dump(page);
    assert.deepEqual(board(again), board(kept),
      'the board after the reload');
    for (const counter of ['Coins', 'Gems', 'Energy', 'XP', 'Level']) {
      if (counter in kept.player) assert.deepEqual(again.player[counter], kept.player[counter], counter + ' after the reload');
    }
  } finally {
    await context.close();
  }
  // The browser closed and started again on the same profile.
  const reopened = await open(dir);
  try {
    const page = await load(reopened);
    const again = await dump(page);
    assert.deepEqual(board(again), board(kept),
      'the board after the browser restarted');
  } finally {
    await reopened.close();
  }
  const other = await profile();
  try {
    const page = await load(other);
    const fresh = await dump(page);
    assert.notDeepEqual(board(fresh), board(kept),
      'another profile has its own, fresh game');
  } finally {
    await other.close();
  }
});

test('a second tab says the game is open elsewhere', async () => {
  const context = await profile();
  try {
    await load(context);
    const second = await context.newPage();
    await second.goto(base + '/?seed=1');
    await second.waitForFunction(() => window.hearthly && window.hearthly.problem, null, { timeout: 30000 });
    assert.match(await second.evaluate(() => window.hearthly.problem), /open elsewhere/);
  } finally {
    await context.close();
  }
});

test('without WebGL or IndexedDB the page says what is missing', async () => {
  const cases = [
    ['WebGL', () => {
      const real = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return /webgl/.test(kind) ? null : real.call(this, kind, ...rest);
      };
    }],
    ['IndexedDB', () => { Object.defineProperty(window, 'indexedDB', { value: undefined }); }],
  ];
  for (const [missing, takeAway] of cases) {
    const context = await profile();
    try {
      const page = context.pages()[0] || await context.newPage();
      await page.addInitScript(takeAway);
      await page.goto(base + '/');
      await page.waitForFunction(() => window.hearthly && window.hearthly.problem, null, { timeout: 30000 });
      const text = await page.evaluate(() => document.getElementById('problem').textContent);
      assert.match(text, new RegExp(missing), missing + ' is named');
      assert.equal(await page.locator('#problem').isVisible(), true, 'the page shows it, not a blank canvas');
    } finally {
      await context.close();
    }
  }
});

test('storage that refuses writes: the game goes on, says so once, and tries again', async () => {
  const context = await profile();
  try {
    const page = context.pages()[0] || await context.newPage();
    // IndexedDB opens, but every write fails as on a full disk.
    await page.addInitScript(() => {
      const put = IDBObjectStore.prototype.put;
      window.__refuse = true;
      IDBObjectStore.prototype.put = function (...a) {
        if (window.__refuse) throw new DOMException('full', 'QuotaExceededError');
        return put.apply(this, a);
      };
    });
    await page.goto(base + '/?seed=1&no-spawners');
    await page.waitForFunction(() => window.hearthly && window.hearthly.state >= 1, null, { timeout: 60000 });
    await page.evaluate(() => window.hearthly.sync());
    await page.waitForFunction(() => window.hearthly.storageError, null, { timeout: 30000 });
    assert.equal(await page.locator('#notice').isVisible(), true, 'the page says progress cannot be saved');
    await page.evaluate(() => { document.getElementById('notice').hidden = true; window.hearthly.sync(); });
    await page.waitForTimeout(500);
    assert.equal(await page.locator('#notice').isVisible(), false, 'it says so once');
    await tapPlay(page);
    await until(page, 'the first dialog while saving fails', (x) => x.dialog);
    await page.evaluate(() => { window.__refuse = false; });
    await page.waitForFunction(() => window.hearthly.storageError === null, null, { timeout: 30000 });
  } finally {
    await context.close();
  }
});

test('the back key acts as Esc: on the board it opens the settings menu', async () => {
  const context = await profile();
  try {
    const page = await load(context);
    await toFirstStep(page);
    const before = await dump(page);
    await page.goBack();
    const after = await until(page, 'the back key taken', (x) => JSON.stringify(x.ui) !== JSON.stringify(before.ui));
    assert.notDeepEqual(after.ui, before.ui);
  } finally {
    await context.close();
  }
});

test('two fingers spread apart zoom the board in', async () => {
  const context = await profile();
  try {
    const page = await load(context);
    await toFirstStep(page);
    const centre = [180, 300];
    const spread = (d) => {
      const [x, y] = d.houses[0].view.screen;
      return Math.hypot(x - centre[0], y - centre[1]);
    };
    const before = spread(await dump(page));
    const cdp = await context.newCDPSession(page);
    const fingers = (s) => [{ x: centre[0] - s, y: centre[1], id: 1 }, { x: centre[0] + s, y: centre[1], id: 2 }];
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: fingers(30) });
    for (let s = 40; s <= 130; s += 10) {
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: fingers(s) });
      await page.waitForTimeout(16);
    }
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await cdp.detach();
    await until(page, 'the board zoomed in', (x) => spread(x) > before * 1.05);
  } finally {
    await context.close();
  }
});

test('it draws at the device pixel ratio and follows a rotation', async () => {
  const context = await profile({ viewport: { width: 360, height: 640 }, scale: 2 });
  try {
    const page = await load(context);
    const backing = () => page.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height]);
    assert.deepEqual(await backing(), [720, 1280], 'twice the page size on a screen of pixel ratio 2');
    await page.setViewportSize({ width: 640, height: 360 });
    await page.waitForFunction(() => document.getElementById('canvas').width === 1280, null, { timeout: 10000 });
    assert.deepEqual(await backing(), [1280, 720], 'turned on its side');
    const scrolled = await page.evaluate(() => [document.scrollingElement.scrollHeight <= innerHeight, getComputedStyle(document.body).touchAction]);
    assert.deepEqual(scrolled, [true, 'none'], 'the page itself never scrolls or zooms under a finger');
  } finally {
    await context.close();
  }
});

test('after the first load it starts offline', async () => {
  const context = await profile();
  try {
    const page = await load(context);
    await page.evaluate(() => navigator.serviceWorker.ready);
    // The worker has every file once its install is done.
    await page.waitForFunction(async () => {
      const keys = await caches.keys();
      if (!keys.length) return false;
      const cache = await caches.open(keys[0]);
      return (await cache.keys()).length >= 10;
    }, null, { timeout: 60000, polling: 200 });
    await context.setOffline(true);
    await page.reload();
    await page.waitForFunction(() => window.hearthly && (window.hearthly.state >= 1 || window.hearthly.problem), null, { timeout: 60000 });
    assert.equal(await page.evaluate(() => window.hearthly.problem), undefined);
    assert.equal(await page.evaluate(() => window.hearthly.state), 1, 'the title is up without a network');
  } finally {
    await context.close();
  }
});

test('sound starts after the first touch: silent before it, the music heard after, silent while hidden', async () => {
  // A phone's policy, Chrome's own: a page may start audio only after a gesture on it
  // ("user-gesture-required" holds back only cross-origin frames' Web Audio). Playwright's own
  // evaluations count as gestures, so the page is read through DevTools without one until the tap.
  const context = await profile({ args: ['--autoplay-policy=document-user-activation-required'] });
  try {
    const page = context.pages()[0] || await context.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
    const cdp = await context.newCDPSession(page);
    const read = async (expression) => {
      const { result, exceptionDetails } = await cdp.send('Runtime.evaluate',
        { expression, returnByValue: true, userGesture: false });
      if (exceptionDetails) throw new Error(expression + ': ' + JSON.stringify(exceptionDetails));
      return result.value;
    };
    // Polls an expression until check passes on its value.
    const poll = async (what, expression, check = (value) => value) => {
      const end = Date.now() + 30000;
      let last;
      while (Date.now() < end) {
        last = await read(expression);
        if (check(last)) return last;
        await new Promise((resolve) => setTimeout(resolve, 100));
      }
      assert.fail('timed out waiting for ' + what + '; last: ' + JSON.stringify(last));
    };
    const sound = () => read('window.hearthly.sound()');
    await page.goto(base + '/?seed=1&no-spawners');
    await poll('the title', 'window.hearthly && (window.hearthly.state >= 1 || !!window.hearthly.problem)');
    assert.equal(await read('window.hearthly.problem'), undefined, 'the page started');
    const before = await sound();
    // A new install: music on, sounds off.
    assert.equal(before.music_enabled, true, 'music is on in a new install: ' + JSON.stringify(before));
    assert.equal(before.sounds_enabled, false, 'sounds are off in a new install: ' + JSON.stringify(before));
    // The title keeps running for a while: nothing starts the audio without a gesture.
    const frames = await read('window.hearthly.frames.length');
    await poll('30 more frames', `window.hearthly.frames.length >= ${frames + 30}`);
    const waited = await sound();
    assert.ok(['suspended', 'none'].includes(waited.context), 'no audio before a touch: ' + JSON.stringify(waited));
    assert.equal(waited.loud, 0, 'nothing heard before a touch');
    assert.equal(await read('navigator.userActivation.hasBeenActive'), false, 'no gesture yet');
    await tapPlay(page, { w: 360, h: 640 });
    const after = await poll('the music heard', 'window.hearthly.sound()',
      (s) => s.context === 'running' && s.music_playing && s.loud > 0);
    assert.equal(after.music_enabled, true);
    // Hidden (another app in front), the page goes silent; back, the music plays on.
    const visibility = (hidden) => read(`Object.defineProperty(document, 'hidden', { value: ${hidden}, configurable: true });
      document.dispatchEvent(new Event('visibilitychange'))`);
    await visibility(true);
    await poll('silence while hidden', 'window.hearthly.sound()', (s) => s.context === 'suspended');
    await visibility(false);
    await poll('the music again', 'window.hearthly.sound()', (s) => s.context === 'running');
    await cdp.detach();
    assert.deepEqual(errors, [], 'no errors on the page');
  } finally {
    await context.close();
  }
});

// What the game's log may hold in the save folder: WebGame::LogBytes, in the file and the one before.
const logLimit = 64 * 1024;

test('the log in the save folder stays bounded: a long-played one keeps only its newest lines', async () => {
  const context = await profile();
  try {
    const page = await load(context);
    // A log as a long-played phone's, over a megabyte, written as the game runs on.
    const last = await page.evaluate(() => {
      const FS = window.hearthly.module.FS;
      let text = '';
      for (let i = 0; i < 30000; i++) text += 'INFO  a line from an earlier day, number ' + i + '\n';
      FS.writeFile('/save/hearthly.log', text);
      return 'number 29999';
    });
    await page.evaluate(() => new Promise((resolve) => {
      const h = window.hearthly;
      const seen = h.savesSynced || 0;
      const wait = () => ((h.savesSynced || 0) > seen ? resolve() : setTimeout(wait, 50));
      h.sync();
      wait();
    }));
    await page.reload();
    await page.waitForFunction(() => window.hearthly && window.hearthly.state >= 1, null, { timeout: 60000 });
    const files = await page.evaluate(() => {
      const FS = window.hearthly.module.FS;
      const read = (name) => FS.analyzePath(name).exists ? FS.readFile(name, { encoding: 'utf8' }) : null;
      return { log: read('/save/hearthly.log'), older: read('/save/hearthly.log.1') };
    });
    assert.ok(files.log !== null && files.log.length <= logLimit, 'the log is under its limit: ' + (files.log || '').length);
    assert.ok(files.older !== null && files.older.length <= logLimit && files.older.length > logLimit / 2,
      'the older file holds the newest lines up to the limit: ' + (files.older || '').length);
    assert.ok(files.older.includes(last), 'the newest of the old lines are kept');
    assert.match(files.older, /^INFO {2}/, 'from the start of a line');
    assert.match(files.log, /^INFO {2}Language /m, 'this run logs into a fresh file');
  } finally {
    await context.close();
  }
});

// hearthly-server on a free loopback port, letting this page's origin call it; its start line names the port.
async function startGameServer(binary, key) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'hearthly-web-server-'));
  profiles.push(dir);
  const keyFile = path.join(dir, 'server.key');
  fs.writeFileSync(keyFile, key, { mode: 0o600 });
  const db = path.join(dir, 'server.sqlite');
  const child = spawn(binary, ['--port', '0', '--db', db, '--server-key-file', keyFile, '--allow-origin', base],
    { stdio: ['ignore', 'pipe', 'pipe'] });
  const url = await new Promise((resolve, reject) => {
    let seen = '';
    const look = (chunk) => {
      seen += chunk;
      const match = /listening on (http:\/\/127\.0\.0\.1:\d+)/.exec(seen);
      if (match) resolve(match[1]);
    };
    child.stdout.on('data', look);
    child.stderr.on('data', look);
    child.on('exit', (code) => reject(new Error('hearthly-server ended (' + code + '): ' + seen)));
  });
  return { url, db, close: () => child.kill('SIGTERM') };
}

test('with hearthly-server on loopback the board reaches the server from the browser', async (t) => {
  const binary = process.env.HEARTHLY_SERVER;
  if (!binary || !fs.existsSync(binary)) return t.skip('HEARTHLY_SERVER names no hearthly-server binary');
  const key = 'web-test-key-' + process.pid;
  const gameServer = await startGameServer(binary, key);
  const context = await profile();
  try {
    // The key comes from the setting file beside the page, never from the address.
    await context.route('**/hearthly-server.json', (route) => route.fulfill({ json: { key } }));
    const page = await load(context, 'seed=1&no-spawners&server=' + encodeURIComponent(gameServer.url));
    const { merged } = await mergeBy(page, mouseDrag);
    // Every upload taken by the server.
    const state = await (await page.waitForFunction(() => {
      const s = window.hearthly.server();
      return s && s.user_id && s.pending === 0 && s.uploaded > 0 ? s : null;
    }, null, { timeout: 30000, polling: 100 })).jsonValue();
    // What the server keeps for that account holds the merged item.
    const rows = JSON.parse(execFileSync('python3', ['-c',
      'import json, sqlite3, sys\n' +
      'db = sqlite3.connect(sys.argv[1])\n' +
      'print(json.dumps([{"object_key": k, "value": v} for k, v in db.execute(' +
      '"SELECT object_key, value FROM objects WHERE user_id = ?", (sys.argv[2],))]))',
      gameServer.db, state.user_id]).toString());
    assert.ok(rows.length > 0, 'the server holds objects of the browser\'s account');
    assert.ok(rows.some((row) => row.value.includes(String(merged.Id))),
      'one of them holds the merged item ' + JSON.stringify(merged) + ': ' + rows.map((r) => r.object_key).join(', '));
  } finally {
    await context.close();
    gameServer.close();
  }
});

test('screenshots at 360x640 and 1080x1920', async () => {
  const out = path.resolve(root, process.env.HEARTHLY_SCREENSHOTS || 'build/web-screenshots');
  fs.mkdirSync(out, { recursive: true });
  for (const [w, h] of [[360, 640], [1080, 1920]]) {
    const context = await profile({ viewport: { width: w, height: h } });
    try {
      const page = await load(context);
      await toFirstStep(page);
      await page.screenshot({ path: path.join(out, `web-${w}x${h}.png`) });
    } finally {
      await context.close();
    }
  }
});

test.after(() => server.close());
