// The page on a phone: the first drawn frame over a slow network, cold and from the service
// worker's cache, with the bytes it took; then the frame rate while riding with the CPU
// throttled 4x and 6x. bench/page.sh starts the servers and runs this.
//   node page_bench.js SLOW_URL FAST_URL KBITS RTT_MS [RUNS]
// Prints one line per figure and a JSON line of them all; exits 1 when a goal is missed.
const puppeteer = require('puppeteer-core');
const fs = require('fs');
const os = require('os');
const path = require('path');

const [slowUrl, fastUrl, kbits, rtt, runsArg] = process.argv.slice(2);
const runs = Number(runsArg || 3);
const PHONE = { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: true };
const args = ['--disable-gpu', '--use-gl=swiftshader', '--enable-unsafe-swiftshader',
              '--autoplay-policy=no-user-gesture-required'];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');

async function browserAt(profile) {
  return puppeteer.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true,
                            userDataDir: profile, args });
}
async function phonePage(browser) {
  const page = await browser.newPage();
  await page.emulate({ userAgent: 'Mozilla/5.0 (Linux; Android 13) Mobile', viewport: PHONE });
  return page;
}
const state = (page) => page.evaluate(() => (typeof Module !== 'undefined' && Module.fdState) || null);
const has = (p) => Module.fdState && Module.fdState.widgets.some((w) => w.path === p);
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const range = (xs, digits = 0) => `${Math.min(...xs).toFixed(digits)} – ${Math.max(...xs).toFixed(digits)}`;

// Navigation to the first drawn frame, and the bytes that came over the network meanwhile (the
// page's own requests and its service worker's).
async function firstFrame(browser, page, url) {
  let bytes = 0;
  const counted = new Set();
  const count = async (target) => {
    if (counted.has(target)) return;
    counted.add(target);
    const session = await target.createCDPSession().catch(() => null);
    if (!session) return;
    session.on('Network.loadingFinished', (e) => { bytes += e.encodedDataLength; });
    await session.send('Network.enable').catch(() => {});
  };
  await count(page.target());
  for (const t of browser.targets()) if (t.type() === 'service_worker') await count(t);
  const onTarget = (t) => { if (t.type() === 'service_worker') count(t); };
  browser.on('targetcreated', onTarget);
  await page.goto(url, { waitUntil: 'load', timeout: 120000 });
  await page.waitForFunction(() => typeof Module !== 'undefined' && Module.fdFirstFrameMs > 0,
                             { timeout: 120000, polling: 20 });
  const ms = await page.evaluate(() => Module.fdFirstFrameMs);
  browser.off('targetcreated', onTarget);
  return { ms, bytes };
}

// Waits until the service worker controls the page and holds every file.
async function kept(page) {
  await page.waitForFunction(async () => {
    const r = await navigator.serviceWorker.getRegistration();
    return !!(navigator.serviceWorker.controller && r && r.active && r.active.state === 'activated' && !r.installing);
  }, { timeout: 180000, polling: 250 });
}

async function tap(page, target) {
  await page.waitForFunction(has, { timeout: 20000, polling: 50 }, target);
  const w = (await state(page)).widgets.filter((w) => w.path === target).pop();
  await page.touchscreen.tap(w.x + w.w / 2, w.y + w.h / 2);
}

// Frames the browser showed in `ms` milliseconds, per second.
const fps = (page, ms) => page.evaluate((ms) => new Promise((done) => {
  let n = 0;
  const t0 = performance.now();
  const tick = (t) => { ++n; if (t - t0 < ms) requestAnimationFrame(tick); else done(n / ((t - t0) / 1000)); };
  requestAnimationFrame(tick);
}), ms);

// Into the first level on the bike: the menus, the cutscene skipped, the joystick pushed forward
// to the ride spot, the ride taken; the joystick stays forward.
async function ride(page, cdp) {
  await page.goto(fastUrl, { waitUntil: 'load' });
  await page.waitForFunction(() => Module.fdState && Module.fdState.scene === 'MainMenu', { timeout: 30000 });
  if ((await state(page)).widgets.some((w) => w.path === 'Canvas/RewardPanel/Close')) await tap(page, 'Canvas/RewardPanel/Close');
  for (const p of ['Canvas/MainPanel/PlayButton', 'Canvas/PlayerPanel/Select', 'Canvas/VehiclePanel/Select',
                   'Canvas/LevelPanel/List/Level0', 'Canvas/LevelPanel/Play', 'Levels/Level0/Cutscene/Skip',
                   'UI/ObjectivePanel/Start'])
    await tap(page, p);
  await page.waitForFunction(() => Module.fdState.joystick, { timeout: 20000 });
  const j = (await state(page)).joystick;
  const stick = { x: j.x + j.w / 2, y: j.y + j.h / 2, id: 1 };
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [stick] });
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ ...stick, y: j.y + j.h * 0.1 }] });
  await page.waitForFunction(has, { timeout: 60000, polling: 50 }, 'UI/Controls/WalkControls/Ride');
  const r = (await state(page)).widgets.find((w) => w.path === 'UI/Controls/WalkControls/Ride');
  const finger = { x: r.x + r.w / 2, y: r.y + r.h / 2, id: 2 };
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ ...stick, y: j.y + j.h * 0.1 }, finger] });
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [finger] });
  await page.waitForFunction(() => !Module.fdState.widgets.some((w) => w.path === 'UI/Controls/WalkControls/Ride'), { timeout: 10000 });
}

(async () => {
  const figures = {};
  const lines = [];
  let failed = false;
  const goal = (ok, text) => { lines.push((ok ? 'met    ' : 'MISSED ') + text); failed ||= !ok; };

  // Cold: a fresh profile each time; then, in the same profile once its worker keeps the game,
  // a start from the worker's cache.
  const cold = [], warm = [], coldBytes = [], warmBytes = [];
  for (let i = 0; i < runs; ++i) {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'familydays-bench-'));
    const browser = await browserAt(profile);
    try {
      let page = await phonePage(browser);
      const c = await firstFrame(browser, page, slowUrl);
      cold.push(c.ms); coldBytes.push(c.bytes);
      await kept(page);
      await page.close();
      page = await phonePage(browser);
      const w = await firstFrame(browser, page, slowUrl);
      warm.push(w.ms); warmBytes.push(w.bytes);
    } finally {
      await browser.close();
      fs.rmSync(profile, { recursive: true, force: true });
    }
  }
  // The floor: the cold start's bytes over the link alone, after one round trip.
  const floor = coldBytes.map((b) => (b * 8) / (kbits * 1000) * 1000 + Number(rtt));
  figures.coldFirstFrameMs = cold; figures.coldBytes = coldBytes; figures.coldFloorMs = floor.map(Math.round);
  figures.warmFirstFrameMs = warm; figures.warmBytes = warmBytes;
  goal(median(cold) <= 6000, `first frame, cold, ${kbits} kbit/s ${rtt} ms: ${range(cold)} ms (median ${Math.round(median(cold))}), ` +
       `${range(coldBytes)} B; the bytes alone over the link take ${range(floor)} ms; goal ≤ 6000 ms`);
  goal(median(warm) <= 1000, `first frame from the worker's cache: ${range(warm)} ms (median ${Math.round(median(warm))}), ` +
       `${range(warmBytes)} B over the network; goal ≤ 1000 ms`);

  // Riding at 1x, 4x and 6x CPU throttling, each after the page has had time to adapt.
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'familydays-bench-'));
  const browser = await browserAt(profile);
  try {
    const page = await phonePage(browser);
    const cdp = await page.target().createCDPSession();
    await ride(page, cdp);
    for (const rate of [1, 4, 6]) {
      await cdp.send('Emulation.setCPUThrottlingRate', { rate });
      await fps(page, 4000);  // the render scale settles
      const f = [];
      for (let i = 0; i < runs; ++i) f.push(await fps(page, 3000));
      figures['ridingFps' + rate + 'x'] = f.map((x) => Math.round(x * 10) / 10);
      const text = `riding at ${rate}x CPU throttling, 844x390 at DPR 3: ${range(f, 1)} fps`;
      if (rate === 4) goal(median(f) >= 50, text + '; goal ≥ 50 fps');
      else lines.push('       ' + text);
    }
    // Where the time goes: the same ride at 4x with fewer device pixels (the world is drawn at
    // the same capped resolution; the canvas, the UI and the browser's compositing shrink).
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
    for (const ratio of [2, 1]) {
      await page.setViewport({ ...PHONE, deviceScaleFactor: ratio });
      await fps(page, 4000);
      const f = [];
      for (let i = 0; i < runs; ++i) f.push(await fps(page, 3000));
      figures['ridingFps4xDpr' + ratio] = f.map((x) => Math.round(x * 10) / 10);
      lines.push(`       riding at 4x CPU throttling, 844x390 at DPR ${ratio}: ${range(f, 1)} fps`);
    }
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
  } finally {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  for (const l of lines) console.log(l);
  console.log('figures ' + JSON.stringify(figures));
  process.exit(failed ? 1 : 0);
})().catch((e) => { console.error('page_bench: ' + e.message); process.exit(2); });
