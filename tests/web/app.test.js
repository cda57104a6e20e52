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
  const server = await h.serve();
  const browser = await h.launch();
  try {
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
  } finally {
    await browser.close();
    server.stop();
  }
});

test('after one visit the game loads and plays with the server gone', async () => {
  const server = await h.serve();
  const browser = await h.launch();
  try {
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
  } finally {
    await browser.close();
    server.stop();
  }
});
