// The page as an app a player keeps: its manifest and icons, the settings kept in the browser
// across visits, and a second visit that plays with the server gone (the service worker's cache).
//   NODE_PATH=build/web-tests/node_modules node --test tests/web/   (scripts/web-test does it)
'use strict';
const { test } = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const path = require('node:path');
const h = require('./harness.js');

const page = process.env.OSTWICK_WEB_DIR || path.join(h.root, 'build', 'web');

// A PNG's size from its header.
function pngSize(file) {
  const b = fs.readFileSync(file);
  assert.strictEqual(b.subarray(1, 4).toString(), 'PNG', `${file} is not a PNG`);
  return `${b.readUInt32BE(16)}x${b.readUInt32BE(20)}`;
}

test('the manifest names the app, landscape, full screen, and icons that exist at their sizes', () => {
  const manifest = JSON.parse(fs.readFileSync(path.join(page, 'manifest.webmanifest'), 'utf8'));
  for (const key of ['name', 'short_name', 'start_url', 'theme_color', 'background_color'])
    assert.ok(typeof manifest[key] === 'string' && manifest[key], `no ${key}`);
  assert.ok(['fullscreen', 'standalone'].includes(manifest.display));
  assert.strictEqual(manifest.orientation, 'landscape');
  const sizes = new Set();
  for (const icon of manifest.icons) {
    assert.strictEqual(pngSize(path.join(page, icon.src)), icon.sizes, icon.src);
    sizes.add(`${icon.sizes} ${icon.purpose}`);
  }
  for (const wanted of ['192x192 any', '512x512 any', '512x512 maskable']) assert.ok(sizes.has(wanted), wanted);
  const html = fs.readFileSync(path.join(page, 'index.html'), 'utf8');
  assert.match(html, /<link rel="manifest" href="manifest.webmanifest">/);
});

// Lines of the game's log about the settings file.
const settingsLines = (lines) => lines.filter((l) => /settings at/i.test(l.text)).map((l) => l.text);

// A visit to the page; `settings` (text) is saved first, as the game saves (whole into a
// temporary, renamed over the file), before the game reads it. Resolves once the game draws.
async function visit(browser, url, settings) {
  const tab = await browser.newPage();
  const consoleLines = [];
  tab.on('console', (m) => consoleLines.push({ type: m.type(), text: m.text() }));
  if (settings !== undefined)
    await tab.evaluateOnNewDocument((text) => {
      window.ostwickSetup = (FS) => {
        const file = `${window.ostwick.preferences}/settings.json`;
        FS.writeFile(`${file}.tmp`, text);
        FS.rename(`${file}.tmp`, file);
      };
    }, settings);
  await tab.goto(url, { waitUntil: 'load' });
  await h.framesDrawn(tab, 5);
  return { tab, consoleLines };
}

// The settings file as the page holds it now.
const settingsFile = (tab) => tab.evaluate(() => JSON.parse(new TextDecoder().decode(
  Module.FS.readFile(`${window.ostwick.preferences}/settings.json`))));

test('a setting saved in one visit is read in the next; bad contents give a warning and the defaults', async () => {
  await h.withBrowser(async (browser, server) => {
    const first = await visit(browser, server.url, JSON.stringify({ fieldOfView: 95, invertLook: true }));
    assert.deepStrictEqual(settingsLines(first.consoleLines), []);
    // Leaving the page: the game saves what it holds (the pause on a lost focus).
    await first.tab.close();

    const second = await visit(browser, server.url);
    assert.deepStrictEqual(settingsLines(second.consoleLines), [], 'the second visit found no settings');
    const kept = await settingsFile(second.tab);
    assert.deepStrictEqual([kept.fieldOfView, kept.invertLook], [95, true]);
    await second.tab.close();

    const broken = await visit(browser, server.url, '{"fieldOfView": ');
    assert.ok(settingsLines(broken.consoleLines).some((t) => /cannot be read; using the defaults/.test(t)),
              JSON.stringify(settingsLines(broken.consoleLines)));
    assert.deepStrictEqual(broken.consoleLines.filter((l) => l.type === 'error'), []);
  });
});

test('after one visit the game loads and plays with the server gone', async () => {
  await h.withBrowser(async (browser, server) => {
    const first = await h.open(browser, server.url);
    await h.framesDrawn(first.tab, 5);
    // The worker is installed, its cache full, and it answers for the page.
    await first.tab.evaluate(() => navigator.serviceWorker.ready.then(() => true));
    server.stop();
    const cdp = await first.tab.target().createCDPSession();
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions', { offline: true, latency: 0, downloadThroughput: -1,
                                                         uploadThroughput: -1 });
    await first.tab.reload({ waitUntil: 'load' });
    await first.tab.waitForFunction(() => window.ostwick && window.ostwick.frames >= 30, { timeout: 120000, polling: 100 });
    const state = await first.tab.evaluate(() => ({ errors: window.ostwick.errors,
                                                    controlled: !!navigator.serviceWorker.controller }));
    assert.deepStrictEqual(state, { errors: [], controlled: true });
    const picture = h.brightness(await h.picture(first.tab));
    assert.ok(picture.mean > 0.04 && picture.spread > 0.05, `offline, the title is blank: ${JSON.stringify(picture)}`);
  });
});

test('without WebGL 2 the page says so and downloads nothing of the game', async () => {
  await h.withBrowser(async (browser, server) => {
    const setup = () => {
      const given = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return kind === 'webgl2' ? null : given.call(this, kind, ...rest);
      };
    };
    const { tab } = await h.open(browser, server.url, { setup });
    const shown = await tab.evaluate(() => ({
      status: document.getElementById('status').textContent,
      fetched: performance.getEntriesByType('resource').map((e) => new URL(e.name).pathname)
        .filter((p) => p.startsWith('/ostwick')),
    }));
    assert.match(shown.status, /needs WebGL 2/);
    assert.deepStrictEqual(shown.fetched, []);
  });
});

// Clicks Start on the title (a desktop page) and waits until the game plays.
async function startPlaying(tab, width, height) {
  await h.framesDrawn(tab, 30);
  await tab.mouse.click(width * 0.5, height * h.startY);
  await h.moreFrames(tab, 30);
}

// Whether the picture holds still over `frames` frames (the game's time stopped) after being
// `apart` from `before` (a menu came up).
async function heldApartFrom(tab, before, frames = 20) {
  const now = await h.picture(tab);
  await h.moreFrames(tab, frames);
  const later = await h.picture(tab);
  return { apart: h.difference(before, now), moving: h.difference(now, later), now };
}

test('a hidden page pauses the game and its sound; back, the pause screen shows', async () => {
  await h.withBrowser(async (browser, server) => {
    const { tab, consoleLines } = await h.open(browser, server.url, { setup: h.keepAudioContexts });
    await startPlaying(tab, 1280, 720);
    const playing = await h.picture(tab);
    // Another tab in front: this one is hidden and gets no frames, the sound is suspended.
    const other = await browser.newPage();
    await other.bringToFront();
    await tab.waitForFunction(() => document.visibilityState === 'hidden', { timeout: 10000 });
    const hidden = await tab.evaluate(() => new Promise((resolve) => setTimeout(() => resolve(
      { sound: window.audioContexts.map((c) => c.state), frames: window.ostwick.frames }), 300)));
    assert.deepStrictEqual(hidden.sound, ['suspended']);
    await tab.bringToFront();
    await tab.waitForFunction(() => document.visibilityState === 'visible', { timeout: 10000 });
    await h.moreFrames(tab, 20);
    const back = await heldApartFrom(tab, playing);
    fs.writeFileSync(path.join(h.root, 'build', 'web-tests', 'hidden-then-back.png'), await tab.screenshot());
    assert.ok(back.apart > 0.03 && back.moving < 0.01, `no pause screen after the return: ${JSON.stringify(back)}`);
    assert.deepStrictEqual(await tab.evaluate(() => window.audioContexts.map((c) => c.state)), ['running']);
    assert.deepStrictEqual(consoleLines.filter((l) => l.type === 'error'), []);
  });
});

test('on a desktop a click takes the mouse for looking; the browser letting it go pauses', async () => {
  await h.withBrowser(async (browser, server) => {
    const { tab } = await h.open(browser, server.url);
    await startPlaying(tab, 1280, 720);
    await tab.mouse.click(640, 300);
    await h.moreFrames(tab, 5);
    assert.strictEqual(await tab.evaluate(() => document.pointerLockElement && document.pointerLockElement.id), 'canvas');
    const playing = await h.picture(tab);
    // What the browser does on its Escape, which the page never sees.
    await tab.evaluate(() => document.exitPointerLock());
    await h.moreFrames(tab, 20);
    const released = await heldApartFrom(tab, playing);
    assert.ok(released.apart > 0.03 && released.moving < 0.01, `no pause screen: ${JSON.stringify(released)}`);
  });
});

test('a step back while playing opens the pause screen and stays on the page', async () => {
  await h.withBrowser(async (browser, server) => {
    const { tab } = await h.open(browser, server.url);
    await startPlaying(tab, 1280, 720);
    const playing = await h.picture(tab);
    const address = tab.url();
    await tab.evaluate(() => history.back());
    await h.moreFrames(tab, 20);
    const back = await heldApartFrom(tab, playing);
    assert.ok(back.apart > 0.03 && back.moving < 0.01, `no pause screen after the step back: ${JSON.stringify(back)}`);
    assert.strictEqual(tab.url(), address);
    assert.ok(await tab.evaluate(() => window.ostwick.exitCode === null));
  });
});

// A phone held sideways with its notch on the left and the home bar along the bottom, in CSS
// pixels, at three device pixels to the CSS pixel.
const phones = [
  { width: 844, height: 390, insets: { left: 47, top: 0, right: 47, bottom: 21 } },
  { width: 915, height: 412, insets: { left: 32, top: 0, right: 0, bottom: 16 } },
];

test('on phones with a notch the touch controls lie inside the safe area', async () => {
  for (const { width: W, height: H, insets } of phones) {
    await h.withBrowser(async (browser, server) => {
      const name = `phone-${W}x${H}`;
      const { tab, consoleLines } = await h.open(browser, server.url, { width: W, height: H, touch: true, scale: 3,
                                                                        insets });
      await h.framesDrawn(tab, 30);
      fs.writeFileSync(path.join(h.root, 'build', 'web-tests', `${name}-tap.png`), await tab.screenshot());
      await h.tapToPlay(tab, W, H);
      await h.moreFrames(tab, 5);
      fs.writeFileSync(path.join(h.root, 'build', 'web-tests', `${name}-title.png`), await tab.screenshot());
      await tab.touchscreen.tap(W * 0.5, H * h.startY);
      await h.moreFrames(tab, 30);
      fs.writeFileSync(path.join(h.root, 'build', 'web-tests', `${name}-playing.png`), await tab.screenshot());
      const c = await tab.evaluate(() => window.ostwick.touchControls);
      const canvas = await tab.evaluate(() => [window.devicePixelRatio, document.getElementById('canvas').width]);
      assert.deepStrictEqual(canvas, [3, W * 3], `${name}: the picture is not drawn at the device's pixels`);
      // The safe area in CSS pixels; half a pixel for rounding.
      const safe = { left: insets.left - 0.5, top: insets.top - 0.5, right: W - insets.right + 0.5,
                     bottom: H - insets.bottom + 0.5 };
      const inside = (what, left, top, right, bottom) =>
        assert.ok(left >= safe.left && top >= safe.top && right <= safe.right && bottom <= safe.bottom,
                  `${name}: the ${what} (${[left, top, right, bottom].map(Math.round)}) leaves the safe area`);
      const rect = (what, r) => inside(what, r.x * W, r.y * H, (r.x + r.w) * W, (r.y + r.h) * H);
      const r = c.stick.radius * H;
      inside('stick', c.stick.x * W - r, c.stick.y * H - r, c.stick.x * W + r, c.stick.y * H + r);
      rect('pause button', c.pauseButton);
      rect('run button', c.runButton);
      // The notch is really kept clear: the controls sit no nearer the left than it leaves.
      assert.ok(c.stick.x * W - r >= insets.left, `${name}: the stick is under the notch`);
      assert.deepStrictEqual(consoleLines.filter((l) => l.type === 'error'), []);
    }, W, H);
  }
});
