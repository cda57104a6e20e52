// The web build in a real Chromium (the machine's own, headless, WebGL 2 on SwiftShader),
// served on 127.0.0.1 and driven as a player drives it: by touch on a phone-sized page, by key
// and mouse on a desktop-sized one. A minute of bot play keeps the console free of errors, and
// a run in the page writes the native game's trace. Pictures go to build/web-tests/pictures.
//   NODE_PATH=build/web-tests/node_modules node --test tests/web/   (scripts/web-test does it)
'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const h = require('./harness.js');

const pictures = path.join(h.root, 'build', 'web-tests', 'pictures');
const native = process.env.OSTWICK_NATIVE || path.join(h.root, 'build', 'dev', 'ostwick');
let server;

before(async () => {
  fs.mkdirSync(pictures, { recursive: true });
  server = await h.serve();
});
after(() => server && server.stop());

// The page's picture `frames` frames from now (kept under `name` when given).
async function pictureAfter(tab, frames, name) {
  await h.moreFrames(tab, frames);
  return h.picture(tab, name && path.join(pictures, name));
}

// Lines a page must never show: errors of the page or the game, and WebGL's complaints.
function faults(lines) {
  return lines.filter((l) => l.type === 'error' || /error|GL_INVALID|WebGL:/i.test(l.text));
}

test('on a phone: the title shows, a tap starts, the stick walks, a drag turns, the button pauses', async () => {
  const W = 960, H = 540;
  const browser = await h.launch(W, H);
  try {
    const { tab, consoleLines } = await h.open(browser, server.url, { width: W, height: H, touch: true });
    await h.framesDrawn(tab, 30);
    await h.tapToPlay(tab, W, H);
    await h.moreFrames(tab, 5);
    const title = await h.picture(tab, path.join(pictures, 'title.png'));
    // The station under the title, and the title's texts and buttons over it: not a blank canvas.
    const whole = h.brightness(title);
    assert.ok(whole.mean > 0.04 && whole.spread > 0.05, `the title is blank: ${JSON.stringify(whole)}`);
    const startButton = { x: 0.35, y: h.startY - 0.05, w: 0.3, h: 0.1 };
    assert.ok(h.brightness(title, startButton).spread > 0.05, 'no Start button under the title');

    await tab.touchscreen.tap(W * 0.5, H * h.startY);
    const playing = await pictureAfter(tab, 30, 'touch-controls.png');
    assert.ok(h.difference(title, playing) > 0.03, 'the tap on Start left the title up');
    const still = await pictureAfter(tab, 20);
    const resting = h.difference(playing, still);

    // The stick (lower left): pressed and pushed up, the player walks ahead.
    await tab.touchscreen.touchStart(W * 0.28, H * 0.8);
    await tab.touchscreen.touchMove(W * 0.28, H * 0.68);
    await h.moreFrames(tab, 60);
    await tab.touchscreen.touchEnd();
    const walked = await pictureAfter(tab, 10, 'touch-walked.png');
    const view = { x: 0.3, y: 0.1, w: 0.4, h: 0.5 };  // the middle of the view, clear of the controls
    assert.ok(h.difference(still, walked, view) > resting + 0.02, 'the stick did not walk');

    // A drag on the right half turns the view.
    await tab.touchscreen.touchStart(W * 0.6, H * 0.5);
    for (let i = 1; i <= 10; ++i) {
      await tab.touchscreen.touchMove(W * 0.6 + i * 15, H * 0.5);
      await h.moreFrames(tab, 2);
    }
    await tab.touchscreen.touchEnd();
    const turned = await pictureAfter(tab, 10, 'touch-turned.png');
    assert.ok(h.difference(walked, turned, view) > resting + 0.02, 'the drag did not turn the view');

    // The pause button (upper right, where the game says it is) brings the pause menu over a
    // darkened view.
    const button = await tab.evaluate(() => window.ostwick.touchControls.pauseButton);
    await tab.touchscreen.tap(W * (button.x + button.w / 2), H * (button.y + button.h / 2));
    const paused = await pictureAfter(tab, 20, 'pause.png');
    assert.ok(h.difference(turned, paused) > 0.03, 'the pause button did not pause');
    const stillPaused = await pictureAfter(tab, 20);
    assert.ok(h.difference(paused, stillPaused) < 0.01, 'the game ran on under the pause menu');
    assert.deepStrictEqual(faults(consoleLines), []);
  } finally {
    await browser.close();
  }
});

test('on a desktop: a click on Start starts, a held key walks, the sound plays through Web Audio', async () => {
  const W = 1280, H = 720;
  const browser = await h.launch(W, H);
  try {
    const { tab, consoleLines } = await h.open(browser, server.url, { width: W, height: H, setup: h.keepAudioContexts });
    await h.framesDrawn(tab, 30);
    const title = await h.picture(tab, path.join(pictures, 'desktop-title.png'));
    await tab.mouse.click(W * 0.5, H * h.startY);
    const playing = await pictureAfter(tab, 30, 'desktop-playing.png');
    assert.ok(h.difference(title, playing) > 0.03, 'the click on Start left the title up');
    await tab.keyboard.down('w');
    await h.moreFrames(tab, 60);
    await tab.keyboard.up('w');
    const walked = await pictureAfter(tab, 5, 'desktop-walked.png');
    assert.ok(h.difference(playing, walked, { x: 0.3, y: 0.1, w: 0.4, h: 0.5 }) > 0.02, 'the W key did not walk');
    const sound = await tab.evaluate(() => window.audioContexts.map((c) => ({ state: c.state, time: c.currentTime })));
    assert.strictEqual(sound.length, 1, 'the game opened no Web Audio context, or more than one');
    assert.ok(sound[0].state === 'running' && sound[0].time > 1, `the sound is not playing: ${JSON.stringify(sound)}`);
    assert.deepStrictEqual(faults(consoleLines), []);
  } finally {
    await browser.close();
  }
});

test('a minute of bot play shows no error and no WebGL error', async () => {
  const browser = await h.launch();
  try {
    const { tab, consoleLines } = await h.open(browser, server.url, { args: '--autoplay perfect --seconds 60' });
    await tab.waitForFunction(() => window.ostwick.exitCode !== null, { timeout: 240000, polling: 500 });
    const state = await tab.evaluate(() => window.ostwick);
    assert.ok(state.frames > 600, `only ${state.frames} frames in a minute`);
    assert.ok([0, 3].includes(state.exitCode), `the run ended with ${state.exitCode}`);
    assert.deepStrictEqual(faults(consoleLines), []);
  } finally {
    await browser.close();
  }
});

test("a bot's run in the page writes the native game's trace", async () => {
  const run = '--headless --autoplay perfect --seed 42 --until-exit --seconds 1200 --quiet';
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'ostwick-trace-'));
  const nativeTrace = path.join(dir, 'native.jsonl');
  try {
    execFileSync(native, [...run.split(' '), '--trace', nativeTrace]);
    const browser = await h.launch();
    try {
      const { tab } = await h.open(browser, server.url, { args: `${run} --trace /trace.jsonl` });
      await tab.waitForFunction(() => window.ostwick.exitCode !== null, { timeout: 240000, polling: 200 });
      assert.strictEqual(await tab.evaluate(() => window.ostwick.exitCode), 0);
      const pageTrace = await tab.evaluate(() => new TextDecoder().decode(Module.FS.readFile('/trace.jsonl')));
      assert.ok(pageTrace.length > 0);
      assert.ok(pageTrace === fs.readFileSync(nativeTrace, 'utf8'), 'the page wrote another trace');
    } finally {
      await browser.close();
    }
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
});
