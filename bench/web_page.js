// The web build in headless Chromium at 1280x720 (WebGL 2 on SwiftShader), served from this
// machine: how soon after navigation the first frame is drawn (the title screen), and the
// game's own work per frame (the step the browser calls, without the browser's compositing)
// while the bot plays, at render scale 0.5 and 1. Prints the figures; no pass or fail.
//   NODE_PATH=build/web-tests/node_modules node bench/web_page.js     (bench/web.sh runs it)
'use strict';
const h = require('../tests/web/harness.js');

const median = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];
const quantile = (v, q) => [...v].sort((a, b) => a - b)[Math.min(v.length - 1, Math.floor(v.length * q))];

(async () => {
  const server = await h.serve();
  const browser = await h.launch(1280, 720);
  try {
    const firsts = [];
    for (let i = 0; i < 5; ++i) {
      const { tab } = await h.open(browser, server.url);
      await h.framesDrawn(tab, 1);
      firsts.push(await tab.evaluate(() => window.ostwick.firstFrame));
      await tab.close();
    }
    console.log(`first frame after navigation: median ${median(firsts).toFixed(0)} ms, ` +
                `best ${Math.min(...firsts).toFixed(0)} ms (runs: ${firsts.map((f) => f.toFixed(0)).join(', ')})`);
    for (const scale of [0.5, 1]) {
      const tab = await browser.newPage();
      await tab.setViewport({ width: 1280, height: 720, deviceScaleFactor: 1 });
      await tab.evaluateOnNewDocument((s) => {
        window.ostwickSetup = (FS) => {
          FS.mkdirTree('/home/web_user/.config/ostwick');
          FS.writeFile('/home/web_user/.config/ostwick/settings.json', JSON.stringify({ renderScale: s }));
        };
      }, scale);
      await tab.goto(`${server.url}?args=${encodeURIComponent('--autoplay perfect --seconds 40')}`);
      await h.framesDrawn(tab, 400);
      const work = (await tab.evaluate(() => window.ostwick.work)).slice(100);  // past the first loads
      const frames = await tab.evaluate(() => window.ostwick.frames);
      console.log(`render scale ${scale}: the game's work per frame over ${work.length} frames: median ` +
                  `${median(work).toFixed(1)} ms, 90th percentile ${quantile(work, 0.9).toFixed(1)} ms ` +
                  `(${frames} frames drawn)`);
      await tab.close();
    }
  } finally {
    await browser.close();
    server.stop();
  }
})();
