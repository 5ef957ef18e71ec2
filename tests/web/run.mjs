// The browser build in headless Chromium, played by touch: node tests/web/run.mjs [BUILD_DIR] [SHOT]
// Serves BUILD_DIR (default build/web), waits for the main menu, and with its first tap checks
// that the page asked for full screen and landscape and that the sound started; in the shop it
// browses to the next weapon (the player data file is saved), then taps PLAY and LEVEL 1, reads
// the game's own frame times of level 1, moves with the joystick and looks with a second finger
// at the same time, fires, checks through the game's own state dump that the player moved and
// turned, clicks the mouse (the pointer is locked); then reloads the page and finds every file of
// the data folder (IndexedDB) with the same bytes. Last, a page without WebGL 2 must say so.
// SHOT: where the screenshot goes.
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
    '--window-size=1280,720'],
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
  const pause = (ms) => new Promise((ok) => setTimeout(ok, ms));
  const audioState = () => page.evaluate(() => (Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'));

  await page.goto(url);
  let d = await waitFor('the main menu', (x) => inScene('MainMenu')(x) && object(x, 'Canvas/ButtonGroup/MainMenuPanel/PlayButton'), 120);
  const exit = object(d, 'Canvas/ButtonGroup/MainMenuPanel/ExitButton');
  if (exit && exit.shown) fail('the main menu offers EXIT in a page');
  await pause(1500);  // the menu's fade in
  d = await dump();

  // The browser keeps the sound off until a gesture; the first tap starts it and takes the screen.
  // Headless Chromium lets sound play without one: the context is suspended here as a browser's
  // autoplay rule leaves it.
  if (await audioState() === 'none') fail('the game opened no sound in the page');
  await page.evaluate(() => Module.SDL2.audioContext.suspend());
  const soundBefore = await audioState();
  await tap(object(d, 'Canvas/ButtonGroup/MainMenuPanel/ShopButton'));
  await page.waitForFunction(() => Module.SDL2.audioContext.state === 'running', { timeout: 5000 })
    .catch(() => fail('the first tap did not start the sound'));
  await page.waitForFunction(() => !/^(|asked)$/.test(Module.sauriaAsked.fullscreen) && !/^(|asked)$/.test(Module.sauriaAsked.landscape),
    { timeout: 5000 }).catch(() => fail('the first tap did not ask for full screen and landscape'));
  const asked = await page.evaluate(() => ({ ...Module.sauriaAsked, element: !!document.fullscreenElement }));
  if (asked.fullscreen !== 'granted' || !asked.element) fail(`full screen not taken on the first tap: ${JSON.stringify(asked)}`);
  console.log(`web: the first tap started the sound (${soundBefore} before), took the full screen and asked for landscape (${asked.landscape})`);

  // The shop saves the player data file as it browses: on to the next weapon (the rifle, not
  // owned), which the file then names as the one browsed.
  d = await waitFor('the shop', (x) => { const o = object(x, 'Canvas/ButtonGroup/ShopPanel/NextButton'); return o && o.shown; }, 10);
  await pause(500);
  d = await dump();
  await tap(object(d, 'Canvas/ButtonGroup/ShopPanel/NextButton'));
  await pause(300);
  const shopFiles = await page.evaluate(() => FS.readdir('/data'));
  if (!shopFiles.includes('playerInfo.dat')) fail(`the shop saved no player data file: ${shopFiles}`);
  await tap(object(await dump(), 'Canvas/ButtonGroup/ShopPanel/BackButton'));
  d = await waitFor('the main menu again', (x) => { const o = object(x, 'Canvas/ButtonGroup/MainMenuPanel/PlayButton'); return o && o.shown; }, 10);
  await pause(800);
  d = await dump();
  await tap(object(d, 'Canvas/ButtonGroup/MainMenuPanel/PlayButton'));
  d = await waitFor('the level choice', (x) => inScene('LevelSelect')(x) && object(x, 'Canvas/LevelSlide01/Level01Button'), 60);
  await pause(1500);
  d = await dump();
  await tap(object(d, 'Canvas/LevelSlide01/Level01Button'));
  d = await waitFor('level 1', (x) => inScene('Level01')(x) && withComponent(x, 'FixedJoystick'), 120);

  // The game's own work a frame (its world's frame times, drawing included), standing still in
  // level 1 after its first 60 frames; beside it the browser's pace between animation frames.
  const pace = page.evaluate(() => new Promise((ok) => {
    const gaps = []; let last = performance.now();
    const step = (t) => { gaps.push(t - last); last = t; if (gaps.length === 360) ok(gaps); else requestAnimationFrame(step); };
    requestAnimationFrame(step);
  }));
  const times = await (async () => {
    const end = Date.now() + 60000;
    for (;;) {
      const t = JSON.parse(await page.evaluate(() => Module.sauriaFrameTimes()) || 'null');
      if (t && t.scene === 'Level01' && t.frames >= 300) return t;
      if (Date.now() > end) fail(`level 1's frame times: not 300 frames within 60 s (${JSON.stringify(t)})`);
      await pause(250);
    }
  })();
  const gaps = (await pace).slice(60).sort((a, b) => a - b);
  console.log(`web: level 1, the game's own work a frame (median of ${times.frames}): ${times.total.toFixed(2)} ms ` +
    `(drawing ${times.drawing.toFixed(2)}, logic ${times.logic.toFixed(2)}, physics ${times.physics.toFixed(2)}, ` +
    `navigation ${times.navigation.toFixed(2)}); ${gaps[gaps.length >> 1].toFixed(1)} ms between animation frames`);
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
  await pause(500);
  d = await dump();
  const after = player(d);
  const moved = Math.hypot(after.position[0] - before.position[0], after.position[2] - before.position[2]);
  const turned = Math.abs(((after.rotation[1] - before.rotation[1] + 540) % 360) - 180);
  console.log(`web: the player moved ${moved.toFixed(2)} units and turned ${turned.toFixed(1)} degrees`);
  if (!(moved > 0.5)) fail('the joystick did not move the player');
  if (!(turned > 2)) fail('the look area did not turn the player');
  await page.screenshot({ path: shot });
  console.log(`web: screenshot ${shot}`);

  // A mouse click in play locks the pointer for looking.
  await page.mouse.click(640, 300);
  await page.waitForFunction(() => document.pointerLockElement === document.getElementById('canvas'), { timeout: 5000 })
    .catch(() => fail('a mouse click in play did not lock the pointer'));
  console.log('web: a mouse click locked the pointer');

  // The data folder (IndexedDB) holds the shop's player data file and the preferences: a reload
  // must find every file of it again, byte for byte.
  await page.waitForFunction(() => !Module.savesPending, { timeout: 10000 });
  const files = async () => page.evaluate(() => {
    const all = {};
    for (const n of FS.readdir('/data').sort()) {
      if (n === '.' || n === '..' || !FS.isFile(FS.stat('/data/' + n).mode)) continue;
      all[n] = Array.from(FS.readFile('/data/' + n), (b) => b.toString(16).padStart(2, '0')).join('');
    }
    return all;
  });
  const saved = await files();
  if (!saved['playerInfo.dat'] || !saved['prefs.txt']) fail(`the data folder lacks a file: ${Object.keys(saved)}`);
  await page.reload();
  await waitFor('the splash after the reload', (x) => !!x.scene, 120);
  const back = await files();
  for (const [name, bytes] of Object.entries(saved))
    if (back[name] !== bytes) fail(`the reload ${name in back ? 'changed' : 'lost'} ${name}`);
  if (Object.keys(back).length !== Object.keys(saved).length) fail(`the reload found other files: ${Object.keys(back)}`);
  console.log(`web: the reload kept every file of the data folder with its bytes (${Object.entries(saved)
    .map(([n, b]) => `${n} ${b.length / 2} B`).join(', ')})`);

  // Without WebGL 2 the page says so plainly and loads nothing.
  const bare = await browser.newPage();
  await bare.evaluateOnNewDocument(() => {
    const get = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (type, ...rest) {
      return type === 'webgl2' ? null : get.call(this, type, ...rest);
    };
  });
  await bare.goto(url);
  const said = await bare.evaluate(() => document.getElementById('text').textContent);
  if (!/needs WebGL 2/.test(said)) fail(`a page without WebGL 2 said: ${said}`);
  if (await bare.evaluate(() => !!document.querySelector('script[src="sauria.js"]'))) fail('a page without WebGL 2 loaded the game');
  console.log(`web: without WebGL 2 the page says "${said}"`);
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
