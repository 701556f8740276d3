// The game's page in headless Chromium: the splash gives way to the main menu with the first
// launch's 200 coins, real clicks (and one tap) buy a vehicle, and a reload keeps the balance
// and the purchase. The page publishes what it drew in Module.fdState (scene, pointer targets
// in page pixels, shown labels).
//   node page_test.js URL OUTPUT_DIR        exit code 0 when every check holds
const puppeteer = require('puppeteer-core');
const fs = require('fs');
const os = require('os');
const path = require('path');

const [url, outDir] = process.argv.slice(2);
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

    // A phone, landscape: two fingers at once, game time against the wall clock at a 4x slower
    // CPU, and controls a thumb can press.
    const phone = await browser.newPage();
    phone.on('pageerror', (e) => check(false, 'phone page error: ' + e.message));
    await phone.emulate({ userAgent: 'Mozilla/5.0 (Linux; Android 13) Mobile',
                          viewport: { width: 844, height: 390, deviceScaleFactor: 2, isMobile: true,
                                      hasTouch: true, isLandscape: true } });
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

    const widgets = (await state(phone)).widgets.filter((w) => w.kind === 'button');
    const small = widgets.filter((w) => Math.min(w.w, w.h) < 44);
    check(widgets.length > 0 && small.length === 0,
          `the menu's ${widgets.length} buttons are at least 44 CSS px` +
          (small.length ? ` (${small.map((w) => w.path + ' ' + w.w.toFixed(0) + 'x' + w.h.toFixed(0)).join(', ')})` : ''));

    // One finger rests on the world while another taps Play: the tap is its own.
    if ((await state(phone)).widgets.some((w) => w.path === 'Canvas/RewardPanel/Close')) {
      const c = (await state(phone)).widgets.find((w) => w.path === 'Canvas/RewardPanel/Close');
      await phone.touchscreen.tap(c.x + c.w / 2, c.y + c.h / 2);
      await waitFor(phone, 'the reward panel to close', (p) => !Module.fdState.widgets.some((w) => w.path === p),
                    'Canvas/RewardPanel/Close', 5000);
    }
    const play = (await state(phone)).widgets.find((w) => w.path === 'Canvas/MainPanel/PlayButton');
    if (check(!!play, 'the phone menu shows Play')) {
      const rest = { x: 20, y: 20, id: 1 }, tap = { x: play.x + play.w / 2, y: play.y + play.h / 2, id: 2 };
      const frame = () => phone.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [rest] });
      await frame();
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [rest, tap] });
      await frame();
      // A touchEnd lifts the points it lists: the second finger, the first stays down.
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [tap] });
      await frame();
      check(await waitFor(phone, 'the character screen by the second finger', hasWidget, 'Canvas/PlayerPanel/Select', 5000),
            'a second finger taps Play while the first rests on the screen');
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [rest] });
    }
    await phone.screenshot({ path: path.join(outDir, 'phone.png') });
    await phone.close();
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
