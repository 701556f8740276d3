// The page's data packs in headless Chromium, each case in a fresh profile with the network
// tampered with: a scene load waits for its late pack and goes once it is in; a pack that fails,
// or whose fetch goes quiet, is an error naming its files and the game goes on without them;
// without the first pack the page says the game could not load rather than waiting for ever.
//   node packs_test.js URL        exit code 0 when every check holds
const puppeteer = require('puppeteer-core');

const [url] = process.argv.slice(2);
let failed = 0;
function check(ok, what) {
  if (!ok) ++failed;
  console.log((ok ? 'ok   ' : 'FAIL ') + what);
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const scene = (page) => page.evaluate(() => (window.Module && Module.fdState ? Module.fdState.scene : ''));
async function until(page, fn, arg, timeout) {
  return page.waitForFunction(fn, { timeout, polling: 50 }, arg).then(() => true, () => false);
}

// A page whose requests for the pack of `scene` are answered by `answer(request)`; the console
// is collected.
async function open(browser, scene, answer) {
  const pack = new RegExp('/data-' + scene + '-[0-9a-f]+[.]data$');
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const lines = [];
  page.on('console', (m) => lines.push(m.text()));
  await page.setRequestInterception(true);
  page.on('request', (r) => (pack.test(r.url()) ? answer(r) : r.continue()));
  await page.goto(url, { waitUntil: 'load' });
  return { page, lines, context };
}

(async () => {
  const args = ['--disable-gpu', '--use-gl=swiftshader', '--enable-unsafe-swiftshader',
                '--autoplay-policy=no-user-gesture-required'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true, args,
    defaultViewport: { width: 844, height: 390 },
  });
  try {
    // The main menu's pack held back past the splash's end: the splash stays until it is in.
    let release;
    const held = new Promise((r) => { release = r; });
    const late = await open(browser, 'MainMenu', (r) => held.then(() => r.continue()));
    await until(late.page, () => Module.fdClock && Module.fdClock[0] > 5.5, null, 30000);
    check(await scene(late.page) === 'Splash', 'a scene load waits for its pack (still the splash at 5.5 s of a 4.1 s splash)');
    const states = await late.page.evaluate(() => Module.fdPackStates().join(' '));
    check(/data-MainMenu-\w+.data:fetching/.test(states), `the waiting scene's pack is on its way (${states})`);
    release();
    check(await until(late.page, () => Module.fdState.scene === 'MainMenu', null, 10000),
          'the load goes once the pack is in');
    check(await until(late.page, () => Module.fdPackStates().every((s) => /:done$/.test(s)), null, 20000),
          'the other packs follow by themselves');
    check(!late.lines.some((l) => /No such file|could not fetch/.test(l)), 'nothing was missing');
    await late.context.close();

    // The pack fails, or comes short: named with its files, and the game goes on to the menu
    // without them.
    const failures = [
      { status: 404, body: 'no', label: 'a 404', why: 'HTTP 404' },
      { status: 200, body: 'short', label: 'a short one', why: '5 bytes where \\d+ were built' },
    ];
    for (const f of failures) {
      const gone = await open(browser, 'MainMenu', (r) => r.respond({ status: f.status, body: f.body }));
      check(await until(gone.page, () => Module.fdState && Module.fdState.scene === 'MainMenu', null, 30000),
            `a failed pack (${f.label}) does not hold the game`);
      await sleep(200);
      const named = new RegExp('could not fetch data-MainMenu-\\w+.data \\(' + f.why + '\\).*/assets/mum.glb');
      check(gone.lines.some((l) => named.test(l)), `the failed pack (${f.label}) is an error naming it and its files`);
      await gone.context.close();
    }

    // The pack's fetch goes quiet (never answered): given up after 10 s, named, and the game goes on.
    const quiet = await open(browser, 'MainMenu', () => {});
    check(await until(quiet.page, () => Module.fdState && Module.fdState.scene === 'MainMenu', null, 30000),
          'a pack whose fetch goes quiet does not hold the game for ever');
    check(quiet.lines.some((l) => /could not fetch data-MainMenu-\w+.data \(nothing came for 10 s\)/.test(l)),
          'the quiet pack is an error naming it');
    await quiet.context.close();

    // No first pack: the page says so.
    const none = await open(browser, 'Splash', (r) => r.respond({ status: 404, body: 'no' }));
    check(await until(none.page, () => /could not load its files \(data-Splash-\w+.data, HTTP 404\)/.test(
      (document.getElementById('status') || {}).textContent), null, 30000),
          'without the first pack the page says the game could not load');
    await none.context.close();
  } catch (e) {
    check(false, 'the driver failed: ' + e.message);
  }
  await browser.close();
  console.log(failed ? `${failed} pack checks failed` : 'all pack checks hold');
  process.exit(failed ? 1 : 0);
})();
