// The browser build in headless Chromium, played by touch: node tests/web/run.mjs [BUILD_DIR] [SHOT]
// Serves BUILD_DIR (default build/web), waits for the main menu, taps PLAY and LEVEL 1, moves
// with the joystick and looks with a second finger at the same time, fires, and checks through
// the game's own state dump that the player moved and turned; then reloads the page and finds
// the progress the level left in the data folder (IndexedDB). SHOT: where the screenshot goes.
import { createServer } from 'node:http';
import { readFile, mkdtemp, rm } from 'node:fs/promises';
import { extname, join, resolve } from 'node:path';
import { tmpdir } from 'node:os';
import puppeteer from 'puppeteer-core';

const root = resolve(process.argv[2] || 'build/web');
const shot = process.argv[3] || join(root, 'web-test.png');
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream' };
const server = createServer(async (req, res) => {
  try {
    const path = new URL(req.url, 'http://x').pathname;
    if (path === '/favicon.ico') return res.writeHead(204).end();
    const body = await readFile(join(root, path === '/' ? 'index.html' : path));
    res.writeHead(200, { 'Content-Type': types[extname(path) || '.html'] || 'application/octet-stream' });
    res.end(body);
  } catch {
    res.writeHead(404).end();
  }
});
await new Promise((ok) => server.listen(0, '127.0.0.1', ok));
const url = `http://127.0.0.1:${server.address().port}/`;
const profile = await mkdtemp(join(tmpdir(), 'sauria-web-'));
const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  headless: true,
  userDataDir: profile,
  args: ['--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-sandbox',
    '--autoplay-policy=no-user-gesture-required', '--window-size=1280,720'],
});

function fail(why) {
  throw new Error(why);
}

let failed = false;
try {
  const page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 720, hasTouch: true });
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  // Chromium's note on touches it could not cancel (the synthetic ones) is no fault of the game.
  page.on('console', (m) => {
    if (m.type() === 'error' && !/Ignored attempt to cancel/.test(m.text())) errors.push(m.text());
  });
  const cdp = await page.createCDPSession();

  const dump = async () => {
    const text = await page.evaluate(() => (window.Module && Module.calledRun ? Module.sauriaDump() : ''));
    return text ? JSON.parse(text) : null;
  };
  const waitFor = async (what, test, seconds) => {
    const end = Date.now() + seconds * 1000;
    for (;;) {
      const d = await dump().catch(() => null);
      if (d && test(d)) return d;
      if (errors.length) fail(`${what}: the page reported ${errors.join('; ')}`);
      if (Date.now() > end) fail(`${what}: not within ${seconds} s (scene ${d && d.scene && d.scene.name})`);
      await new Promise((ok) => setTimeout(ok, 250));
    }
  };
  const object = (d, path) => d.objects.find((o) => o.path === path);
  const withComponent = (d, type) => d.objects.find((o) => o.components.some((c) => c.type === type));
  const centre = (o) => ({ x: o.rect[0] + o.rect[2] / 2, y: o.rect[1] + o.rect[3] / 2 });
  const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
  const tap = async (o) => {
    const p = { ...centre(o), id: 1 };
    await touch('touchStart', [p]);
    await new Promise((ok) => setTimeout(ok, 120));
    await touch('touchEnd', []);
  };
  const inScene = (name) => (d) => d.scene && d.scene.name === name;

  await page.goto(url);
  let d = await waitFor('the main menu', (x) => inScene('MainMenu')(x) && object(x, 'Canvas/ButtonGroup/MainMenuPanel/PlayButton'), 120);
  const exit = object(d, 'Canvas/ButtonGroup/MainMenuPanel/ExitButton');
  if (exit && exit.shown) fail('the main menu offers EXIT in a page');
  await new Promise((ok) => setTimeout(ok, 1500));  // the menu's fade in
  d = await dump();
  await tap(object(d, 'Canvas/ButtonGroup/MainMenuPanel/PlayButton'));
  d = await waitFor('the level choice', (x) => inScene('LevelSelect')(x) && object(x, 'Canvas/LevelSlide01/Level01Button'), 60);
  await new Promise((ok) => setTimeout(ok, 1500));
  d = await dump();
  await tap(object(d, 'Canvas/LevelSlide01/Level01Button'));
  d = await waitFor('level 1', (x) => inScene('Level01')(x) && withComponent(x, 'FixedJoystick'), 120);
  await new Promise((ok) => setTimeout(ok, 2000));
  d = await dump();

  const player = (x) => withComponent(x, 'CharacterController');
  const before = player(d);
  if (!before) fail('level 1 has no player in the dump');
  const stick = centre(withComponent(d, 'FixedJoystick'));
  const look = withComponent(d, 'FixedTouchField');
  const lookAt = { x: look.rect[0] + look.rect[2] * 0.6, y: look.rect[1] + look.rect[3] * 0.5 };
  // Two fingers at once: the left one pushes the stick forward, the right one drags to look.
  await touch('touchStart', [{ ...stick, id: 1 }]);
  await touch('touchStart', [{ ...stick, id: 1 }, { ...lookAt, id: 2 }]);
  for (let i = 1; i <= 30; ++i) {
    await touch('touchMove', [{ x: stick.x, y: stick.y - 60, id: 1 }, { x: lookAt.x + i * 8, y: lookAt.y, id: 2 }]);
    await new Promise((ok) => setTimeout(ok, 50));
  }
  await touch('touchEnd', [{ x: stick.x, y: stick.y - 60, id: 1 }]);
  await touch('touchEnd', []);
  const fire = object(await dump(), 'Canvas/HUD/FireButton');
  if (fire) await tap(fire);
  await new Promise((ok) => setTimeout(ok, 500));
  d = await dump();
  const after = player(d);
  const moved = Math.hypot(after.position[0] - before.position[0], after.position[2] - before.position[2]);
  const turned = Math.abs(((after.rotation[1] - before.rotation[1] + 540) % 360) - 180);
  console.log(`web: the player moved ${moved.toFixed(2)} units and turned ${turned.toFixed(1)} degrees`);
  if (!(moved > 0.5)) fail('the joystick did not move the player');
  if (!(turned > 2)) fail('the look area did not turn the player');
  await page.screenshot({ path: shot });
  console.log(`web: screenshot ${shot}`);

  // Progress is in the data folder: the level's start was saved (PlayerData's save file and the
  // preferences). A reload must find every file of the folder again.
  await page.waitForFunction(() => !Module.savesPending, { timeout: 10000 });
  const files = async () => page.evaluate(() => FS.readdir('/data').filter((n) => n !== '.' && n !== '..').sort()
    .map((n) => n + ':' + FS.stat('/data/' + n).size));
  const saved = await files();
  if (saved.length === 0) fail('the data folder is empty after playing');
  await page.reload();
  await waitFor('the splash after the reload', (x) => !!x.scene, 120);
  const back = await files();
  if (JSON.stringify(back) !== JSON.stringify(saved)) fail(`the reload lost files: ${saved} became ${back}`);
  console.log(`web: the reload kept ${saved.length} files of the data folder (${saved.join(', ')})`);
  const frameMs = await page.evaluate(() => new Promise((ok) => {
    let n = 0; const t0 = performance.now();
    const step = () => (++n === 120 ? ok((performance.now() - t0) / n) : requestAnimationFrame(step));
    requestAnimationFrame(step);
  }));
  console.log(`web: ${frameMs.toFixed(1)} ms a frame after the reload (headless Chromium, SwiftShader)`);
  console.log('web: passed');
} catch (e) {
  failed = true;
  console.error('web: FAILED: ' + e.message);
} finally {
  await browser.close();
  server.close();
  await rm(profile, { recursive: true, force: true });
}
process.exit(failed ? 1 : 0);
