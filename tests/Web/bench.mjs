// Launch and frame-time figures of the browser build in headless Chromium (WebGL through
// SwiftShader): page start to the first frame, to the title with Play, to the first board frame
// (Play pressed at once), and each frame's update and drawing time on the board, with the
// browser's own frame intervals. ./scripts/web.sh --bench prints them.
import { createRequire } from 'node:module';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { startServer } from './static-server.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '../..');
const require = createRequire(path.join(process.env.HEARTHLY_NODE_MODULES || path.join(root, 'node_modules'), 'x.js'));
const { chromium } = require('playwright-core');
const executablePath = process.env.HEARTHLY_CHROMIUM || execFileSync('sh', ['-c', 'command -v chromium']).toString().trim();
const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', '--enable-unsafe-swiftshader', '--use-angle=swiftshader'];
const server = await startServer(process.env.HEARTHLY_WEB_DIR || path.join(root, 'build/web'));
const rounds = Number(process.env.HEARTHLY_BENCH_ROUNDS || 3);
const stats = (values) => {
  const s = values.slice().sort((a, b) => a - b);
  const at = (q) => s[Math.min(s.length - 1, Math.floor(q * s.length))];
  return { n: s.length, median: +at(0.5).toFixed(2), p95: +at(0.95).toFixed(2), max: +s[s.length - 1].toFixed(2) };
};
const results = [];
for (const [w, h] of [[360, 640], [1080, 1920]]) {
  const launches = [];
  let frames = [];
  let intervals = [];
  for (let round = 0; round < rounds; round++) {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'hearthly-bench-'));
    const context = await chromium.launchPersistentContext(dir, { executablePath, headless: true, args,
      viewport: { width: w, height: h } });
    try {
      const page = context.pages()[0] || await context.newPage();
      await page.goto(server.url + '/?seed=1&no-spawners');
      await page.waitForFunction(() => window.hearthly && window.hearthly.state >= 1, null, { timeout: 120000 });
      await page.evaluate(() => window.hearthly.press('loader.play'));
      await page.waitForFunction(() => window.hearthly.state >= 2, null, { timeout: 120000 });
      launches.push(await page.evaluate(() => window.hearthly.timings));
      // Five seconds of play on the board (the dialog and the tutorial's hand move).
      await page.evaluate(() => { window.hearthly.frames.length = 0; });
      const measured = await page.evaluate(() => new Promise((resolve) => {
        const gaps = [];
        let last = performance.now();
        const end = last + 5000;
        const tick = (now) => {
          gaps.push(now - last);
          last = now;
          if (now < end) requestAnimationFrame(tick);
          else resolve({ gaps, frames: window.hearthly.frames.slice() });
        };
        requestAnimationFrame(tick);
      }));
      frames = frames.concat(measured.frames);
      intervals = intervals.concat(measured.gaps.slice(1));
    } finally {
      await context.close();
      fs.rmSync(dir, { recursive: true, force: true });
    }
  }
  const field = (name) => stats(launches.map((t) => t[name]));
  results.push({ size: w + 'x' + h, rounds, module: field('module'), firstFrame: field('firstFrame'),
    title: field('title'), board: field('board'), frameWork: stats(frames), frameInterval: stats(intervals) });
}
server.close();
console.log(JSON.stringify(results, null, 2));
