// What the browser tests share: the web build served on 127.0.0.1 (scripts/serve-web), the
// machine's own Chromium driven through puppeteer-core (no browser is downloaded), in a fresh
// profile, headless, WebGL 2 on SwiftShader; pictures of the page and what they show.
'use strict';
const { spawn } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const readline = require('node:readline');
const puppeteer = require('puppeteer-core');

const root = path.resolve(__dirname, '..', '..');
const page = process.env.OSTWICK_WEB_DIR || path.join(root, 'build', 'web');
const chromium = process.env.OSTWICK_CHROMIUM || '/usr/bin/chromium';

// The title's Start button, as a fraction of the page's height: the first of the rows Start and
// Settings (a page offers no Quit).
const startY = 0.66;

// Serves the page; resolves to { url, stop() }.
function serve() {
  return new Promise((resolve, reject) => {
    const server = spawn(path.join(root, 'scripts', 'serve-web'), [page], { stdio: ['ignore', 'pipe', 'inherit'] });
    server.on('error', reject);
    server.on('exit', (code) => reject(new Error(`scripts/serve-web exited ${code}`)));
    readline.createInterface({ input: server.stdout }).once('line', (url) =>
      resolve({ url, stop: () => server.kill() }));
  });
}

async function launch(width = 1280, height = 720) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'ostwick-chromium-'));
  const args = [
    '--headless', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--no-first-run', `--user-data-dir=${profile}`,
    `--window-size=${width},${height}`,
    // The screen as big as the window: full screen puts the page on the whole screen, and a
    // screen smaller than the page it emulates (headless has 800x600) leaves the page's far
    // parts outside the window, where touches reach no listener and cannot be cancelled.
    `--screen-info={${width}x${height}}`,
  ];
  // Chromium's sandbox refuses to run as root; anyone else keeps it.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: chromium, headless: true, args,
                                           defaultViewport: null, protocolTimeout: 300000 });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}

// Runs `use(browser, server)` with a server and a browser (a fresh profile) of its own, and
// closes both however it ends.
async function withBrowser(use, width, height) {
  const server = await serve();
  const browser = await launch(width, height);
  try {
    return await use(browser, server);
  } finally {
    await browser.close();
    server.stop();
  }
}

// A page of the given size in CSS pixels (touch: as a phone, with touch events; `scale` device
// pixels to the CSS pixel; `insets`: the screen's safe-area insets, as a notch leaves them) that
// records its console; `setup` runs in the page before any of its scripts.
async function open(browser, url, { width = 1280, height = 720, touch = false, scale = 1, insets, args = '',
                                    setup } = {}) {
  const tab = await browser.newPage();
  if (setup) await tab.evaluateOnNewDocument(setup);
  await tab.setViewport({ width, height, hasTouch: touch, isMobile: touch, deviceScaleFactor: scale });
  if (insets) await (await tab.createCDPSession()).send('Emulation.setSafeAreaInsetsOverride', { insets });
  const consoleLines = [];
  tab.on('console', (m) => consoleLines.push({ type: m.type(), text: m.text() }));
  tab.on('pageerror', (e) => consoleLines.push({ type: 'error', text: String(e.stack || e) }));
  const started = Date.now();
  await tab.goto(url + (args ? `?args=${encodeURIComponent(args)}` : ''), { waitUntil: 'load' });
  return { tab, consoleLines, started };
}

// For `open`'s setup: every audio context the page makes, kept in window.audioContexts where the
// test can see it.
function keepAudioContexts() {
  const Made = window.AudioContext;
  window.audioContexts = [];
  window.AudioContext = function (...args) {
    const context = new Made(...args);
    window.audioContexts.push(context);
    return context;
  };
}

// Waits until the page has drawn `frames` frames since it opened (or the run ended).
async function framesDrawn(tab, frames, timeout = 120000) {
  await tab.waitForFunction((n) => window.ostwick && (window.ostwick.frames >= n || window.ostwick.exitCode !== null),
                            { timeout, polling: 50 }, frames);
}

// Waits for `count` more frames.
async function moreFrames(tab, count) {
  const now = await tab.evaluate(() => window.ostwick.frames);
  await framesDrawn(tab, now + count);
}

// On a phone: the "tap to play" over the title, tapped; resolves once it is gone, to whether the
// page went full screen.
async function tapToPlay(tab, width, height) {
  await tab.waitForFunction(() => !document.getElementById('tap').hidden, { timeout: 120000, polling: 50 });
  await tab.touchscreen.tap(width * 0.5, height * 0.5);
  await tab.waitForFunction(() => document.getElementById('tap').hidden, { timeout: 10000, polling: 50 });
  return tab.evaluate(() => new Promise((resolve) => setTimeout(() => resolve(!!document.fullscreenElement), 200)));
}

// The page's picture as RGBA bytes with its size.
async function picture(tab, file) {
  const png = await tab.screenshot({ type: 'png' });
  if (file) fs.writeFileSync(file, png);
  return tab.evaluate(async (b64) => {
    const blob = await (await fetch(`data:image/png;base64,${b64}`)).blob();
    const bitmap = await createImageBitmap(blob);
    const c = new OffscreenCanvas(bitmap.width, bitmap.height);
    const g = c.getContext('2d');
    g.drawImage(bitmap, 0, 0);
    return { width: bitmap.width, height: bitmap.height,
             data: Array.from(g.getImageData(0, 0, bitmap.width, bitmap.height).data) };
  }, png.toString('base64'));
}

// Mean brightness (0 to 1) and its spread over the picture, in a region (fractions of the size).
function brightness(p, region = { x: 0, y: 0, w: 1, h: 1 }) {
  const x0 = Math.floor(region.x * p.width), y0 = Math.floor(region.y * p.height);
  const x1 = Math.floor((region.x + region.w) * p.width), y1 = Math.floor((region.y + region.h) * p.height);
  let sum = 0, sq = 0, n = 0;
  for (let y = y0; y < y1; ++y)
    for (let x = x0; x < x1; ++x) {
      const i = (y * p.width + x) * 4;
      const l = (0.2126 * p.data[i] + 0.7152 * p.data[i + 1] + 0.0722 * p.data[i + 2]) / 255;
      sum += l;
      sq += l * l;
      ++n;
    }
  const mean = sum / n;
  return { mean, spread: Math.sqrt(Math.max(0, sq / n - mean * mean)) };
}

// How far two pictures of one size are apart: the mean of every channel's difference, 0 to 1.
function difference(a, b, region = { x: 0, y: 0, w: 1, h: 1 }) {
  const x0 = Math.floor(region.x * a.width), y0 = Math.floor(region.y * a.height);
  const x1 = Math.floor((region.x + region.w) * a.width), y1 = Math.floor((region.y + region.h) * a.height);
  let sum = 0, n = 0;
  for (let y = y0; y < y1; ++y)
    for (let x = x0; x < x1; ++x) {
      const i = (y * a.width + x) * 4;
      for (let k = 0; k < 3; ++k) sum += Math.abs(a.data[i + k] - b.data[i + k]);
      n += 3;
    }
  return sum / n / 255;
}

module.exports = { root, startY, serve, launch, withBrowser, open, keepAudioContexts, framesDrawn, moreFrames, tapToPlay, picture,
                   brightness, difference };
