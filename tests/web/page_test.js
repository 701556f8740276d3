// The game's page in headless Chromium: the splash gives way to the main menu with the first
// launch's 200 coins, real clicks (and one tap) buy a vehicle, a reload keeps the balance and the
// purchase, the sound stops while hidden, the page starts offline and updates itself to a new
// build; a phone measures the screens' sizes both ways round and plays with two fingers. The page
// publishes what it drew in Module.fdState (scene, pointer targets and texts in page pixels,
// shown labels, the player's place, the view's turn).
//   node page_test.js URL OUTPUT_DIR SITE_DIR    exit code 0 when every check holds
// SITE_DIR is the folder the server serves; the test rewrites it into a new build.
const puppeteer = require('puppeteer-core');
const fs = require('fs');
const os = require('os');
const path = require('path');

const [url, outDir, site] = process.argv.slice(2);
const checks = [];
function check(ok, what) {
  checks.push({ ok, what });
  console.log((ok ? 'ok   ' : 'FAIL ') + what);
  return ok;
}

async function state(page) {
  return page.evaluate(() => (typeof Module !== 'undefined' && Module.fdState) || null);
}
async function waitFor(page, what, fn, arg, timeout = 30000) {
  try {
    await page.waitForFunction(fn, { timeout, polling: 50 }, arg);
    return true;
  } catch (e) {
    const s = await state(page);
    console.log('timed out waiting for ' + what + '; scene ' + (s && s.scene) + ', labels ' +
                JSON.stringify(s && s.labels));
    return false;
  }
}
const inScene = (name) => (n) => Module.fdState && Module.fdState.scene === n;
const labelIs = ([p, t]) => Module.fdState && Module.fdState.labels[p] === t;
const hasWidget = (p) => Module.fdState && Module.fdState.widgets.some((w) => w.path === p);

// Clicks (or taps) the middle of a pointer target the page drew.
async function press(page, target, how = 'click') {
  if (!(await waitFor(page, target, hasWidget, target, 10000))) return check(false, 'found ' + target);
  const w = (await state(page)).widgets.filter((w) => w.path === target).pop();
  const x = w.x + w.w / 2, y = w.y + w.h / 2;
  if (how === 'tap') await page.touchscreen.tap(x, y);
  else await page.mouse.click(x, y);
  await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
  return true;
}

// Colour statistics of a screenshot, decoded by the page itself: distinct colours, and the share
// of pixels that differ from another screenshot.
async function compare(page, a, b) {
  return page.evaluate(async (a, b) => {
    async function pixels(png) {
      const img = new Image();
      img.src = 'data:image/png;base64,' + png;
      await img.decode();
      const c = document.createElement('canvas');
      c.width = img.width; c.height = img.height;
      const g = c.getContext('2d');
      g.drawImage(img, 0, 0);
      return g.getImageData(0, 0, c.width, c.height).data;
    }
    const pa = await pixels(a), pb = await pixels(b);
    const colours = new Set();
    let differ = 0;
    for (let i = 0; i < pa.length; i += 4) {
      colours.add((pa[i] >> 3) << 10 | (pa[i + 1] >> 3) << 5 | (pa[i + 2] >> 3));
      if (Math.abs(pa[i] - pb[i]) + Math.abs(pa[i + 1] - pb[i + 1]) + Math.abs(pa[i + 2] - pb[i + 2]) > 24) ++differ;
    }
    return { colours: colours.size, differ: differ / (pa.length / 4) };
  }, a, b);
}

const LANDSCAPE = { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: true };
const PORTRAIT = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: false };
const frames = (page, n = 2) => page.evaluate((n) => new Promise((r) => {
  const next = () => (--n > 0 ? requestAnimationFrame(next) : r());
  requestAnimationFrame(next);
}), n);
const listed = (items, show) => (items.length ? ' (' + items.map(show).join(', ') + ')' : '');

// What a thumb presses and an eye reads on the screen shown now, turned both ways: every control
// (button, slider, the joystick) at least 44 CSS px across, every text drawn at 16 CSS px or more.
async function sizes(page, screen) {
  for (const [name, viewport] of [['844x390', LANDSCAPE], ['390x844', PORTRAIT]]) {
    await page.setViewport(viewport);
    await waitFor(page, 'the page at ' + name, ([w, h]) => innerWidth === w && innerHeight === h, [viewport.width, viewport.height], 5000);
    await frames(page, 4);
    const s = await state(page);
    const controls = s.widgets.filter((w) => w.kind === 'button' || w.kind === 'slider');
    if (s.joystick) controls.push({ path: 'joystick', ...s.joystick });
    const small = controls.filter((w) => Math.min(w.w, w.h) < 44);
    check(controls.length > 0 && small.length === 0,
          `${screen}, ${name}: its ${controls.length} controls are at least 44 CSS px` +
          listed(small, (w) => `${w.path} ${w.w.toFixed(0)}x${w.h.toFixed(0)}`));
    const tiny = s.texts.filter((t) => t.size < 16);
    check(s.texts.length > 0 && tiny.length === 0,
          `${screen}, ${name}: its ${s.texts.length} texts are at least 16 CSS px` +
          listed(tiny, (t) => `${t.path} "${t.text}" ${t.size}`));
    await page.screenshot({ path: path.join(outDir, `phone-${screen.replace(/\W+/g, '-')}-${name}.png`) });
  }
  await page.setViewport(LANDSCAPE);
  await frames(page, 4);
}

// A phone at a density of 3, in a browser context of its own (its own storage, no service worker
// of the other page's): game time against the wall clock at a 4x slower CPU; every screen on the
// way into a level measured in both orientations; then two fingers at once.
async function phoneChecks(browser, figures) {
  const phone = await (await browser.createBrowserContext()).newPage();
  phone.on('pageerror', (e) => check(false, 'phone page error: ' + e.message));
  await phone.emulate({ userAgent: 'Mozilla/5.0 (Linux; Android 13) Mobile', viewport: LANDSCAPE });
  await phone.goto(url, { waitUntil: 'load' });
  check(await waitFor(phone, 'the phone menu', inScene(), 'MainMenu'), 'the phone reaches the main menu');
  const cdp = await phone.target().createCDPSession();
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
  const clock = () => phone.evaluate(() => Module.fdClock);
  const [gameFrom, wallFrom] = await clock();
  await phone.evaluate(() => new Promise((r) => setTimeout(r, 4000)));
  const [gameTo, wallTo] = await clock();
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
  const ratio = (gameTo - gameFrom) / ((wallTo - wallFrom) / 1000);
  figures.gameTimeAt4x = Math.round(ratio * 1000) / 1000;
  check(Math.abs(ratio - 1) <= 0.05, `at 4x throttle game time keeps to wall time (${ratio.toFixed(3)})`);

  const touch = (type, touchPoints) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints });
  const centre = (w, id) => ({ x: w.x + w.w / 2, y: w.y + w.h / 2, id });
  const widget = async (p) => (await state(phone)).widgets.find((w) => w.path === p);
  if (await widget('Canvas/RewardPanel/Close')) await press(phone, 'Canvas/RewardPanel/Close', 'tap');
  await sizes(phone, 'the main menu');

  // One finger rests on the world while another taps Play: the tap is its own.
  const play = await widget('Canvas/MainPanel/PlayButton');
  if (check(!!play, 'the phone menu shows Play')) {
    const rest = { x: 20, y: 20, id: 1 };
    await touch('touchStart', [rest]);
    await frames(phone);
    await touch('touchStart', [rest, centre(play, 2)]);
    await frames(phone);
    await touch('touchEnd', [centre(play, 2)]);  // lifts the points it lists: the first stays
    await frames(phone);
    check(await waitFor(phone, 'the character screen by the second finger', hasWidget, 'Canvas/PlayerPanel/Select', 5000),
          'a second finger taps Play while the first rests on the screen');
    await touch('touchEnd', [rest]);
  }
  await sizes(phone, 'the character screen');
  // Each tap leads to the next screen, which is measured once it shows.
  const onward = async (steps) => {
    for (const [tap, shows, screen] of steps) {
      if (tap) await press(phone, tap, 'tap');
      await waitFor(phone, screen, hasWidget, shows, 10000);
      await sizes(phone, screen);
    }
  };
  await onward([['Canvas/PlayerPanel/Select', 'Canvas/VehiclePanel/Select', 'the vehicle screen'],
                ['Canvas/VehiclePanel/Select', 'Canvas/LevelPanel/List/Level0', 'the level screen']]);
  await press(phone, 'Canvas/LevelPanel/List/Level0', 'tap');
  await press(phone, 'Canvas/LevelPanel/Play', 'tap');
  await frames(phone, 10);
  await sizes(phone, 'the loading screen');
  if (check(await waitFor(phone, 'the level', inScene(), 'GamePlay', 40000), 'the phone reaches the level')) {
    await onward([[null, 'Levels/Level0/Cutscene/Skip', 'the cutscene'],
                  ['Levels/Level0/Cutscene/Skip', 'UI/ObjectivePanel/Start', 'the objective panel']]);
    await press(phone, 'UI/ObjectivePanel/Start', 'tap');
    await waitFor(phone, 'the joystick', () => !!Module.fdState.joystick, null, 10000);
    await sizes(phone, 'walking');
    await fingers(phone, touch, centre);
  }
  await phone.screenshot({ path: path.join(outDir, 'phone.png') });
  await phone.close();
}

// Makes the served page a new build: another service worker version and a page that says so.
function nextBuild(dir) {
  const html = path.join(dir, 'index.html'), sw = path.join(dir, 'sw.js');
  fs.writeFileSync(html, fs.readFileSync(html, 'utf8').replace('<head>', '<head>\n<meta name="fd-build" content="next">'));
  fs.writeFileSync(sw, fs.readFileSync(sw, 'utf8').replace(/'familydays-[^']*'/, "'familydays-next'"));
  for (const f of [html, sw])
    for (const z of ['.gz', '.br']) fs.rmSync(f + z, { force: true });
}

// Two fingers in a level: a thumb walks with the joystick while another finger turns the view,
// then taps Pause while the thumb still walks.
async function fingers(page, touch, centre) {
  const at = async () => (await state(page));
  const moved = (a, b) => Math.hypot(b.player[0] - a.player[0], b.player[2] - a.player[2]);
  const pause = (s) => s.widgets.find((w) => w.path === 'UI/HUD/Pause');
  const hold = (ms) => page.evaluate((ms) => new Promise((r) => setTimeout(r, ms)), ms);
  const s0 = await at();
  const j = s0.joystick;
  if (!check(!!(j && s0.player && pause(s0)), 'walking shows the joystick and Pause')) return;
  const thumb = { x: j.x + j.w / 2, y: j.y + j.h * 0.15, id: 1 };
  await touch('touchStart', [centre(j, 1)]);
  await touch('touchMove', [thumb]);
  await hold(300);
  const s1 = await at();
  await hold(700);
  const s2 = await at();
  check(moved(s1, s2) > 0.5 && s2.view[0] === s0.view[0],
        `the joystick walks, the view stays (${moved(s1, s2).toFixed(2)} m, view ${s2.view[0]})`);
  // The second finger starts on the world, away from every control, and drags sideways.
  const look = { x: LANDSCAPE.width * 0.55, y: LANDSCAPE.height * 0.55, id: 2 };
  const hit = s2.widgets.find((w) => look.x >= w.x && look.x <= w.x + w.w && look.y >= w.y && look.y <= w.y + w.h);
  check(!hit, 'the look finger starts on the world' + (hit ? ' (on ' + hit.path + ')' : ''));
  await touch('touchStart', [thumb, look]);
  for (let i = 1; i <= 8; ++i) {
    await touch('touchMove', [thumb, { ...look, x: look.x + i * 12 }]);
    await frames(page, 1);
  }
  const s3 = await at();
  check(Math.abs(s3.view[0] - s2.view[0]) > 5 && moved(s2, s3) > 0.2,
        `a second finger turns the view while the thumb walks (view ${s2.view[0]} -> ${s3.view[0]}, ` +
        `${moved(s2, s3).toFixed(2)} m)`);
  await touch('touchEnd', [{ ...look, x: look.x + 96 }]);
  const p = centre(pause(s3), 3);
  await touch('touchStart', [thumb, p]);
  await frames(page);
  await touch('touchEnd', [p]);
  check(await waitFor(page, 'the pause panel', () => Module.fdState.widgets.some((w) => w.path.startsWith('UI/PausePanel/')), null, 5000),
        'a second finger presses Pause while the thumb walks');
  await touch('touchEnd', [thumb]);
}

(async () => {
  fs.mkdirSync(outDir, { recursive: true });
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'familydays-web-'));
  const args = ['--disable-gpu', '--use-gl=swiftshader', '--enable-unsafe-swiftshader',
                '--autoplay-policy=no-user-gesture-required', '--window-size=1280,720'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');  // root has no sandbox
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true, userDataDir: profile, args,
    defaultViewport: { width: 1280, height: 720, hasTouch: true },
  });
  const page = await browser.newPage();
  page.on('console', (m) => { if (!/ScriptProcessor|GPU stall/.test(m.text())) console.log('page: ' + m.text()); });
  page.on('pageerror', (e) => check(false, 'page error: ' + e.message));
  const figures = {};
  try {
    const t0 = Date.now();
    await page.goto(url, { waitUntil: 'load' });
    if (check(await waitFor(page, 'the splash', inScene(), 'Splash'), 'the splash shows')) {
      figures.firstFrameMs = Math.round(await page.evaluate(() => Module.fdFirstFrameMs));
      figures.splashWallMs = Date.now() - t0;
    }
    // The page preloads the code and the first pack; a preload the runtime's fetch does not take
    // (another name, another request mode) brings the file twice over a phone's link.
    const preloads = await page.evaluate(() => {
      const links = [...document.querySelectorAll('link[rel=preload]')].map((l) => l.href);
      const got = performance.getEntriesByType('resource').map((e) => e.name);
      return ['index.wasm', Module['fdPacks']['packs'][0]['file']].map((f) => {
        const at = new URL(f, location.href).href;
        return [f, links.includes(at), got.filter((g) => g === at).length];
      });
    });
    check(preloads.every(([, linked, fetched]) => linked && fetched === 1),
          'the code and the first pack are preloaded and fetched once: ' + JSON.stringify(preloads));
    await page.evaluate(() => new Promise((r) => setTimeout(r, 300)));
    const splash = await page.screenshot({ encoding: 'base64' });
    fs.writeFileSync(path.join(outDir, 'splash.png'), Buffer.from(splash, 'base64'));

    check(await waitFor(page, 'the main menu', inScene(), 'MainMenu'), 'the splash gives way to the main menu');
    check(await waitFor(page, '200 coins', labelIs, ['Canvas/MainPanel/Coins', '200'], 5000),
          'the main menu shows 200 coins');
    await page.evaluate(() => new Promise((r) => setTimeout(r, 300)));
    const menu = await page.screenshot({ encoding: 'base64' });
    fs.writeFileSync(path.join(outDir, 'main-menu.png'), Buffer.from(menu, 'base64'));
    const looks = await compare(page, menu, splash);
    check(looks.colours > 20, `the main menu is not blank (${looks.colours} colours)`);
    check(looks.differ > 0.05, `the main menu is not the splash (${(looks.differ * 100).toFixed(1)}% differs)`);

    // The first launch's reward panel, then the character screen by a tap.
    if ((await state(page)).widgets.some((w) => w.path === 'Canvas/RewardPanel/Close'))
      await press(page, 'Canvas/RewardPanel/Close');
    await press(page, 'Canvas/MainPanel/PlayButton', 'tap');
    check(await waitFor(page, 'the character screen', hasWidget, 'Canvas/PlayerPanel/Select', 10000),
          'a tap opens the character screen');
    await press(page, 'Canvas/PlayerPanel/Select');
    await press(page, 'Canvas/VehiclePanel/Next');
    check(await waitFor(page, 'the price', labelIs, ['Canvas/VehiclePanel/Price', '300'], 5000),
          'the next vehicle costs 300');
    // 200 coins are not enough: a rewarded video pays 500 once it has played through.
    await press(page, 'Canvas/VehiclePanel/Buy');
    await press(page, 'Canvas/VehiclePanel/WatchVideo/Watch');
    check(await waitFor(page, '700 coins', labelIs, ['Canvas/VehiclePanel/Cash', '700'], 20000),
          'the watched video pays 500 coins');
    await press(page, 'Canvas/VehiclePanel/WatchVideo/Close');
    await press(page, 'Canvas/VehiclePanel/Buy');
    await press(page, 'Canvas/VehiclePanel/Alert/Yes');
    check(await waitFor(page, '400 coins', labelIs, ['Canvas/VehiclePanel/Cash', '400'], 5000),
          'the purchase leaves 400 coins');
    check(await waitFor(page, 'the select button', hasWidget, 'Canvas/VehiclePanel/Select', 5000),
          'the bought vehicle can be selected');
    await page.screenshot({ path: path.join(outDir, 'bought.png') });

    // What the player saw reaches the browser's storage; then the page goes and comes back.
    check(await waitFor(page, 'the store sync', () => Module.fdSyncs > 0 && Module.fdStoreIdle(), null, 10000),
          'the store is synced');
    await page.reload({ waitUntil: 'load' });
    check(await waitFor(page, 'the main menu again', inScene(), 'MainMenu'), 'the reloaded page reaches the main menu');
    check(await waitFor(page, '400 coins after the reload', labelIs, ['Canvas/MainPanel/Coins', '400'], 5000),
          'the balance survives the reload');
    if ((await state(page)).widgets.some((w) => w.path === 'Canvas/RewardPanel/Close'))
      await press(page, 'Canvas/RewardPanel/Close');
    await press(page, 'Canvas/MainPanel/PlayButton');
    await press(page, 'Canvas/PlayerPanel/Select');
    await press(page, 'Canvas/VehiclePanel/Next');
    check(await waitFor(page, 'the bought vehicle', labelIs, ['Canvas/VehiclePanel/Price', ''], 5000) &&
          (await state(page)).widgets.some((w) => w.path === 'Canvas/VehiclePanel/Select'),
          'the purchase survives the reload');

    // Another tab in front hides the page: the sound stops, and starts again on return.
    const running = await page.evaluate(() => Module.fdAudioState());
    const other = await browser.newPage();
    await other.bringToFront();
    const hidden = await page.evaluate(async () => {
      for (let i = 0; i < 100 && document.visibilityState !== 'hidden'; ++i)
        await new Promise((r) => setTimeout(r, 20));
      for (let i = 0; i < 100 && Module.fdAudioState() === 'running'; ++i)
        await new Promise((r) => setTimeout(r, 20));
      return document.visibilityState + ' ' + Module.fdAudioState();
    });
    check(running === 'running' && hidden === 'hidden suspended',
          `the sound is suspended while the page is hidden (${running}, then ${hidden})`);
    await other.close();
    await page.bringToFront();
    const back = await page.evaluate(async () => {
      for (let i = 0; i < 100 && Module.fdAudioState() !== 'running'; ++i)
        await new Promise((r) => setTimeout(r, 20));
      return document.visibilityState + ' ' + Module.fdAudioState();
    });
    check(back === 'visible running', `the sound resumes when the page shows again (${back})`);

    // The service worker has kept the game: offline, a reload starts it, with the saves.
    const kept = await page.evaluate(async () => {
      await navigator.serviceWorker.ready;
      for (let i = 0; i < 200 && !navigator.serviceWorker.controller; ++i)
        await new Promise((r) => setTimeout(r, 25));
      return !!navigator.serviceWorker.controller;
    });
    check(kept, 'a service worker controls the page');
    await page.setOfflineMode(true);
    await page.reload({ waitUntil: 'load' }).catch((e) => check(false, 'offline reload: ' + e.message));
    check(await waitFor(page, 'the main menu offline', inScene(), 'MainMenu'), 'offline, a reload starts the game');
    check(await waitFor(page, '400 coins offline', labelIs, ['Canvas/MainPanel/Coins', '400'], 5000),
          'offline, the saves are there');
    await page.setOfflineMode(false);

    // A new build is served: the worker that kept the old one gives way at the menu, the page
    // reloads into the new build by itself, the old build's files go, and the saves stay. The
    // browser looks for the new worker in its own time (up to a minute or so after the first
    // one came), so the phone's checks run meanwhile.
    nextBuild(site);
    await page.reload({ waitUntil: 'load' });

    await phoneChecks(browser, figures);

    check(await waitFor(page, 'the new build', () => !!document.querySelector('meta[name="fd-build"]'), null, 60000),
          'a new build served takes over from the kept one');
    const kept2 = await page.evaluate(() => caches.keys());
    check(kept2.length === 1 && kept2[0] === 'familydays-next', 'only the new build is kept: ' + kept2.join(', '));
    check(await waitFor(page, '400 coins in the new build', labelIs, ['Canvas/MainPanel/Coins', '400'], 10000),
          'the saves survive the new build');
  } catch (e) {
    check(false, 'the driver failed: ' + e.message);
  }
  await browser.close();
  fs.rmSync(profile, { recursive: true, force: true });
  console.log('figures ' + JSON.stringify(figures));
  const failed = checks.filter((c) => !c.ok).length;
  console.log(failed ? `${failed} of ${checks.length} checks failed` : `all ${checks.length} checks hold`);
  process.exit(failed ? 1 : 0);
})();
