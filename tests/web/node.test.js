// The headless game built for node ends its error paths as the native game does: the same exit
// code, the same message, the same log and trace after a component's fault.
//   NODE_PATH=build/web-tests/node_modules node --test tests/web/   (scripts/web-test does it)
'use strict';
const { test, after } = require('node:test');
const assert = require('node:assert');
const { spawnSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const root = path.resolve(__dirname, '..', '..');

const nodeGame = path.join(root, 'build', 'web-node', 'ostwick');
const nativeGame = path.resolve(root, process.env.OSTWICK_NATIVE || path.join('build', 'dev', 'ostwick'));

// Runs a game with `args` (OUT in them stands for a folder of its own, which also holds the
// native game's preferences); its exit code, its standard error with that folder's name taken
// out, and the trace and the log it wrote there.
function run(game, args) {
  const out = fs.mkdtempSync(path.join(os.tmpdir(), 'ostwick-node-'));
  try {
    const r = spawnSync(game, args.map((a) => a.replaceAll('OUT', out)), {
      encoding: 'utf8', timeout: 120000, env: { ...process.env, OSTWICK_PREFS: path.join(out, 'prefs') },
    });
    const files = {};
    for (const f of ['trace.jsonl', 'run.log'])
      if (fs.existsSync(path.join(out, f))) files[f] = fs.readFileSync(path.join(out, f), 'utf8');
    return { status: r.status, stderr: r.stderr.replaceAll(out, 'OUT'), files };
  } finally {
    fs.rmSync(out, { recursive: true, force: true });
  }
}

// The station's scene with `change` made to it, written into a file of its own (removed after
// the tests).
const scenes = fs.mkdtempSync(path.join(os.tmpdir(), 'ostwick-scenes-'));
after(() => fs.rmSync(scenes, { recursive: true, force: true }));
function sceneWith(name, change) {
  const scene = JSON.parse(fs.readFileSync(path.join(root, 'build', 'web-node', 'assets', 'scenes', 'Ostwick.json')));
  const file = path.join(scenes, `${name}.json`);
  fs.writeFileSync(file, change(scene));
  return file;
}

// The first train's doors lose their manager's reference: the manager's routine faults each frame.
const doorless = sceneWith('doorless', (scene) => {
  const manager = scene.objects.flatMap((o) => o.components || []).find((c) => c.kind === 'metroManager');
  assert.ok(manager && 'rightDoor' in manager.fields, 'the scene has no door manager to break');
  delete manager.fields.rightDoor;
  return JSON.stringify(scene);
});
const malformed = sceneWith('malformed', (scene) => JSON.stringify(scene).slice(0, -40));
const headless = ['--headless', '--quiet', '--seconds', '3'];

for (const [what, args, status] of [
  ['a scene that cannot be read', [...headless, '--scene', malformed], 1],
  ['a trace that cannot be written', [...headless, '--trace', 'OUT/missing/trace.jsonl'], 4],
  ["a component's fault in its routine", [...headless, '--scene', doorless, '--trace', 'OUT/trace.jsonl', '--log', 'OUT/run.log'], 0],
]) {
  test(`under node, ${what} ends as native: exit code ${status}, the same words`, () => {
    const native = run(nativeGame, args);
    const web = run(nodeGame, args);
    assert.strictEqual(native.status, status, native.stderr);
    assert.strictEqual(web.status, native.status, web.stderr);
    assert.strictEqual(web.stderr, native.stderr);
    assert.deepStrictEqual(Object.keys(web.files).sort(), Object.keys(native.files).sort());
    if (native.files['run.log']) {
      const errors = (log) => log.split('\n').filter((l) => l.startsWith('error:'));
      assert.ok(errors(native.files['run.log']).length > 0, 'the broken scene faulted nowhere');
      assert.deepStrictEqual(errors(web.files['run.log']), errors(native.files['run.log']));
      assert.strictEqual(web.files['trace.jsonl'], native.files['trace.jsonl']);
    }
  });
}
