// The page's first visit over a slow connection: headless Chromium (WebGL 2 on SwiftShader) with
// its network held to 10 Mbit/s down, 5 Mbit/s up and 20 ms of latency (the DevTools protocol's
// network emulation), the build served from this machine (scripts/serve-web, which compresses
// nothing). Prints the bytes the page transferred, file by file, and when the first frame was
// drawn after navigation; no pass or fail.
//   NODE_PATH=build/web-tests/node_modules node bench/web_download.js [DIR]   (DIR: build/web)
'use strict';
const { spawn } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const readline = require('node:readline');
const puppeteer = require('puppeteer-core');

const root = path.resolve(__dirname, '..');
const dir = path.resolve(process.argv[2] || path.join(root, 'build', 'web'));

(async () => {
  const server = spawn(path.join(root, 'scripts', 'serve-web'), [dir], { stdio: ['ignore', 'pipe', 'inherit'] });
  const url = await new Promise((resolve) => readline.createInterface({ input: server.stdout }).once('line', resolve));
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'ostwick-download-'));
  const args = ['--headless', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-first-run',
                '--disable-background-networking', '--disable-component-update', `--user-data-dir=${profile}`];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: '/usr/bin/chromium', headless: true, args,
                                           protocolTimeout: 300000 });
  try {
    const tab = await browser.newPage();
    await tab.setViewport({ width: 1280, height: 720 });
    const cdp = await tab.target().createCDPSession();
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions', {
      offline: false, latency: 20, downloadThroughput: (10e6 / 8), uploadThroughput: (5e6 / 8) });
    await tab.goto(url, { waitUntil: 'load', timeout: 0 });
    await tab.waitForFunction(() => window.ostwick && (window.ostwick.firstFrame || window.ostwick.errors.length),
                              { timeout: 0, polling: 50 });
    const { firstFrame, errors } = await tab.evaluate(() => window.ostwick);
    // What the page fetched, as the page itself counts it (bytes over the wire, headers too).
    const fetched = await tab.evaluate(() => performance.getEntriesByType('navigation').concat(
      performance.getEntriesByType('resource')).map((e) => [new URL(e.name).pathname, e.transferSize]));
    let total = 0;
    for (const [name, size] of fetched) {
      total += size;
      console.log(`${name.padEnd(24)} ${String(size).padStart(9)} bytes`);
    }
    console.log(`in all: ${total} bytes (${(total / 1e6).toFixed(2)} MB) transferred up to the first frame`);
    console.log(errors.length ? `the page failed: ${errors.join('; ')}`
                              : `first frame ${(firstFrame / 1000).toFixed(2)} s after navigation at 10 Mbit/s`);
    // The service worker fills its cache afterwards, asking the server only whether the files
    // changed (its requests are its own, not counted here).
  } finally {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
    server.kill();
  }
})();
