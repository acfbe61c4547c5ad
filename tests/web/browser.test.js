// The browser build in Debian's chromium, driven through playwright-core: the page a player
// opens (build-web/site, made by scripts/web.sh --build), served on localhost.
//
//   node --test tests/web/        (scripts/test.sh runs it when emscripten and chromium are there)
//
// The native build's kestrel-run (build/bin) runs the same scripts headless for the frame
// comparisons. Pictures of the page are written to build-web/test-output/ to be looked at.
"use strict";
const assert = require("node:assert/strict");
const {after, before, describe, it} = require("node:test");
const {spawnSync} = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const {chromium} = require("playwright-core");
const {serve} = require("../../scripts/web-serve.js");
const {decodePng} = require("./png.js");

const root = path.resolve(__dirname, "../..");
const site = path.join(root, "build-web/site");
const nativeBin = path.join(root, process.env.KESTREL_NATIVE_BUILD || "build", "bin");
const output = path.join(root, "build-web/test-output");
const scripts = path.join(__dirname, "scripts");

const examplePack = path.join(root, process.env.KESTREL_NATIVE_BUILD || "build", "examples/gannet-isle.bin");

let server;
let browser;
let origin;
let packSite;  // the site again, with packs.json naming the example pack and a pack not there

before(async () => {
  fs.mkdirSync(output, {recursive: true});
  packSite = fs.mkdtempSync(path.join(os.tmpdir(), "kestrel-site-"));
  for (const name of fs.readdirSync(site)) {
    if (name !== "packs.json") fs.symlinkSync(path.join(site, name), path.join(packSite, name));
  }
  fs.copyFileSync(examplePack, path.join(packSite, "gannet-isle.bin"));
  fs.writeFileSync(path.join(packSite, "packs.json"), JSON.stringify({packs: ["gannet-isle.bin", "missing.bin"]}));
  server = await serve({"/": site, "/scripts/": scripts, "/with-packs/": packSite}, 0);
  origin = `http://127.0.0.1:${server.address().port}`;
  browser = await chromium.launch({executablePath: process.env.CHROMIUM || "/usr/bin/chromium", args: ["--no-sandbox"]});
});

after(async () => {
  await browser?.close();
  server?.close();
  if (packSite) fs.rmSync(packSite, {recursive: true, force: true});
});

// A new visitor's page (its own local storage) at `query`, with every console error and
// uncaught exception collected in page.problems.
async function openPage(query = "", folder = "/", options = {}) {
  const context = await browser.newContext({viewport: {width: 800, height: 760}, acceptDownloads: true, ...options});
  const page = await context.newPage();
  page.problems = [];
  page.on("console", (message) => {
    if (message.type() === "error") page.problems.push(message.text() + " " + (message.location().url || ""));
  });
  page.on("pageerror", (error) => page.problems.push(error.message));
  await page.goto(origin + folder + query);
  return page;
}

// The game's state line, or null before the game runs.
function stateOf(page) {
  return page.evaluate(() => (Module.calledRun && Module._kestrel_describe_state ? Module.kestrelDescribeState() : null));
}

// Polls the state until `wanted` holds; every state seen goes to `seen` when given.
async function waitForState(page, wanted, what, timeout = 30000, seen = null) {
  const end = Date.now() + timeout;
  for (;;) {
    const state = await stateOf(page);
    if (state && seen) seen.push(state);
    if (state && wanted(state)) return state;
    if (Date.now() > end) throw new Error(`no ${what} within ${timeout} ms; last state ${JSON.stringify(state)}`);
    await page.waitForTimeout(50);
  }
}

// A tap of the stylus on the picture's pixel (x, y), the canvas scaled as the page shows it.
async function tap(page, x, y) {
  const box = await page.locator("#canvas").boundingBox();
  const scale = box.width / (await page.evaluate(() => Module.canvas.width));
  await page.mouse.move(box.x + (x + 0.5) * scale, box.y + (y + 0.5) * scale);
  await page.mouse.down();
  await page.waitForTimeout(60);
  await page.mouse.up();
}

// A key held for a moment, as a player presses it: the game looks at the keys held in a tick.
async function press(page, key) {
  await page.keyboard.down(key);
  await page.waitForTimeout(100);
  await page.keyboard.up(key);
}

const atTitle = (state) => state.screen === "Title" && state.popupDepth === 1 && state.menuState === "Active";

// The title's menu, slid in and ready for taps.
async function waitForTitleMenu(page, seen = null) {
  await waitForState(page, atTitle, "title menu", 30000, seen);
  await page.waitForTimeout(1000);
}

// A popup `depth` deep, slid in and ready for taps (a popup takes up to 1.8 s to slide out and
// the next one in).
async function waitForPopup(page, depth, what) {
  await waitForState(page, (state) => state.popupDepth === depth, what);
  await page.waitForTimeout(1800);
}

describe("the page", () => {
  it("loads without a console error and the intro runs to the title", async () => {
    const page = await openPage();
    const seen = [];
    await waitForTitleMenu(page, seen);
    assert.ok(seen.some((state) => state.screen === "Intro"), "the intro was shown first");
    await page.screenshot({path: path.join(output, "title.png")});
    assert.deepEqual(page.problems, []);
    await page.context().close();
  });

  it("plays sound through Web Audio once the player has tapped", async () => {
    const page = await openPage();
    await waitForTitleMenu(page);
    await tap(page, 10, 10);
    await page.waitForFunction(() => Module.kestrelAudio && Module.kestrelAudio.context.state === "running", null,
                               {timeout: 10000});
    const scheduled = await page.evaluate(() => Module.kestrelAudio.scheduled);
    assert.ok(scheduled > 0, "buffers were scheduled");
    assert.deepEqual(page.problems, []);
    await page.context().close();
  });

  it("takes a finger on a touch screen as the stylus", async () => {
    const page = await openPage("", "/", {hasTouch: true});
    await waitForTitleMenu(page);
    const box = await page.locator("#canvas").boundingBox();
    const scale = box.width / 240;
    // A tap starts and ends between two frames: the game still sees the stylus down for one.
    await page.touchscreen.tap(box.x + 120.5 * scale, box.y + 175.5 * scale);  // OPTIONS
    await waitForState(page, (state) => state.popupDepth === 2, "options popup");
    assert.deepEqual(page.problems, []);
    await page.context().close();
  });

  it("keeps a setting changed in the options popup across a reload", async () => {
    const page = await openPage();
    await waitForTitleMenu(page);
    await tap(page, 120, 175);  // OPTIONS
    await waitForPopup(page, 2, "options popup");
    await tap(page, 120, 199);  // INTRO
    await waitForPopup(page, 3, "intro popup");
    await tap(page, 120, 151);  // skip the intro: on
    await page.waitForTimeout(200);
    await tap(page, 120, 178);  // BACK: the popup closes and the settings are saved
    await waitForPopup(page, 2, "options popup again");
    assert.equal(await page.evaluate(() => localStorage.getItem("SkipIntro")), "1");
    assert.equal(await page.evaluate(() => localStorage.getItem("DrawDistance")), "2");

    await page.reload();
    const seen = [];
    await waitForState(page, atTitle, "title menu after the reload", 30000, seen);
    // The title art (the intro's phase 4) is skipped now.
    const phases = [...new Set(seen.filter((state) => state.screen === "Intro").map((state) => state.phase))];
    assert.ok(!phases.includes(4), `the intro went through its phases ${phases}`);
    assert.deepEqual(page.problems, []);
    await page.context().close();
  });
});

describe("a mission from the address", () => {
  it("flies with the arrow keys and offers a screenshot as a download", async () => {
    const page = await openPage("?mission=Island%20Patrol");
    const start = await waitForState(page, (state) => state.chopper !== undefined, "the mission");
    assert.equal(start.chopper.onGround, 1);
    await tap(page, 233, 235);  // the altitude gauge: up to 35 m
    const airborne = await waitForState(page, (state) => state.chopper.pos[1] > start.chopper.pos[1] + 10, "a climb");
    await page.keyboard.down("ArrowLeft");
    await page.waitForTimeout(800);
    await page.keyboard.up("ArrowLeft");
    await press(page, "ArrowUp");
    await press(page, "ArrowUp");
    const flying = await waitForState(page, (state) => state.chopper.speed > 0, "speed");
    assert.notEqual(flying.chopper.heading, airborne.chopper.heading, "the left arrow turned the helicopter");
    await page.waitForTimeout(1500);
    await page.screenshot({path: path.join(output, "flight.png")});

    const download = page.waitForEvent("download");
    await press(page, "F12");
    assert.equal((await download).suggestedFilename(), "KestrelRun0.jpg");
    assert.deepEqual(page.problems, []);
    await page.context().close();
  });
});

describe("content packs", () => {
  it("loads the packs packs.json lists and names the one that cannot be fetched", async () => {
    const page = await openPage("?mission=Smugglers'%20Light&chopper=Gannet", "/with-packs/");
    // The example pack's own mission starts: its helicopter, its goals.
    const state = await waitForState(page, (s) => s.chopper !== undefined, "the example pack's mission");
    assert.ok(state.goals.length > 0);
    const problems = await page.locator("#problems").textContent();
    assert.match(problems, /missing\.bin could not be loaded/);
    assert.doesNotMatch(problems, /gannet-isle/);
    // The browser's own report of the missing file is the only console error.
    assert.equal(page.problems.length, 1, page.problems.join("\n"));
    assert.match(page.problems[0], /404.*missing\.bin/);
    await page.context().close();
  });
});

describe("an unknown mission in the address", () => {
  it("is named on the page", async () => {
    const page = await openPage("?mission=Nowhere%20Bay");
    await page.waitForFunction(() => document.body.dataset.finished !== undefined, null, {timeout: 30000});
    assert.equal(await page.evaluate(() => document.body.dataset.finished), "2");
    assert.match(await page.locator("#problems").textContent(), /Nowhere Bay/);
    await page.context().close();
  });
});

// Runs `script` with the native program headless in a fresh home; the folder it ran in.
function runNative(script, mission) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "kestrel-web-"));
  const args = ["--headless", "--script", path.join(scripts, script)];
  if (mission) args.push("--mission", mission);
  const run = spawnSync(path.join(nativeBin, "kestrel-run"), args, {
    cwd: folder,
    env: {...process.env, HOME: folder, XDG_CONFIG_HOME: path.join(folder, "config"),
          XDG_DATA_HOME: path.join(folder, "data"), KESTREL_DATA_DIR: nativeBin},
    encoding: "utf8",
  });
  assert.equal(run.status, 0, run.stderr);
  return folder;
}

describe("scripts run in the browser as they run headless", () => {
  const runs = [
    {script: "menus.script", shots: ["title.png", "options.png"]},
    {script: "flight.script", mission: "Island Patrol", shots: ["flight.png", "map.png"]},
  ];
  for (const run of runs) {
    it(`${run.script} gives the same frames: ${run.shots.join(", ")}`, async () => {
      const folder = runNative(run.script, run.mission);
      const query = `?script=scripts/${run.script}` + (run.mission ? `&mission=${encodeURIComponent(run.mission)}` : "");
      const page = await openPage(query);
      await page.waitForFunction(() => document.body.dataset.finished !== undefined, null, {timeout: 120000});
      assert.equal(await page.evaluate(() => document.body.dataset.finished), "0");
      for (const shot of run.shots) {
        const native = decodePng(fs.readFileSync(path.join(folder, shot)));
        const inBrowser = decodePng(Buffer.from(await page.evaluate((name) => Array.from(Module.FS.readFile("/" + name)), shot)));
        assert.deepEqual([inBrowser.width, inBrowser.height], [native.width, native.height], shot);
        assert.ok(inBrowser.rgb.equals(native.rgb), `${shot}: the browser's frame differs from the headless one`);
        // What the canvas showed at that moment is the same picture.
        const canvas = await page.evaluate((name) => Module.kestrelCanvasShots[name], shot);
        assert.deepEqual([canvas.width, canvas.height], [native.width, native.height], shot);
        const canvasRgb = Buffer.from(canvas.rgba.filter((_, i) => i % 4 !== 3));
        assert.ok(canvasRgb.equals(native.rgb), `${shot}: the canvas differs from the frame`);
      }
      assert.deepEqual(page.problems, []);
      await page.context().close();
      fs.rmSync(folder, {recursive: true, force: true});
    });
  }
});
