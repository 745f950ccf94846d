// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// The built page in Debian's headless Chromium, against the desktop's tool:
// the same seven texts, the same German reasons, charts drawn, no page error.
// DF_WEB_PAGE: the built page's folder; DF_CLI: the tool; DF_CHROMIUM: the browser.
import { spawn, spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, readdirSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import puppeteer from 'puppeteer-core';

const pageDir = process.env.DF_WEB_PAGE;
const cli = process.env.DF_CLI;
const chromium = process.env.DF_CHROMIUM ?? '/usr/bin/chromium-headless-shell';

const inputIds = ['EdVol', 'EdMass', 'EdPress', 'EdDiaRak', 'EdDiaDü', 'EdCw'];
const resultIds = ['EdOptFill', 'EdHmax', 'EdVel', 'EdTtot', 'EdTasc', 'EdTdesc', 'EdVtouch'];
const options = ['volume', 'mass', 'pressure', 'rocket-diameter', 'nozzle-diameter', 'cw'];
// The page's field of each option, the model options' included.
const fieldOf = {
  ...Object.fromEntries(options.map((option, i) => [option, inputIds[i]])),
  model: 'EdModel', fill: 'EdFill', 'launch-tube-length': 'EdTubeLen',
  'launch-tube-diameter': 'EdTubeDia', 'discharge-coefficient': 'EdMu',
  'parachute-diameter': 'EdChuteDia', 'parachute-cw': 'EdChuteCw',
  'parachute-opens': 'EdChuteOpens', optimise: 'EdOptimise', contest: 'EdContest',
};

// The tool on the texts that differ from the defaults (by option name).
function runTool(changed) {
  const args = Object.entries(changed).map(([option, text]) => `--${option}=${text}`);
  const run = spawnSync(cli, args, { encoding: 'utf8' });
  const lines = run.stdout.split('\n').filter((line) => line !== '');
  return {
    status: run.status,
    texts: lines.length ? lines.map((line) => line.slice(line.indexOf('\t') + 1)) : null,
    message: run.stderr.replace(/^druckflieger-cli: /, '').trimEnd(),
  };
}

let server;
let origin;
let browser;
const pageErrors = [];

// A static server of the page on a port of its own: {server, origin}.
async function serve() {
  const process = spawn('python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1',
                                    '--directory', pageDir],
                        { stdio: ['ignore', 'pipe', 'ignore'] });
  const address = await new Promise((resolve, reject) => {
    process.stdout.on('data', (chunk) => {
      const port = /port (\d+)/.exec(String(chunk));
      if (port) resolve(`http://127.0.0.1:${port[1]}`);
    });
    process.on('exit', (code) => reject(new Error(`http.server ended: ${code}`)));
  });
  return { server: process, origin: address };
}

before(async () => {
  assert.ok(pageDir && cli, 'DF_WEB_PAGE und DF_CLI fehlen');
  ({ server, origin } = await serve());
  browser = await puppeteer.launch({ executablePath: chromium, headless: 'shell',
                                     args: ['--no-sandbox'] });
});

after(async () => {
  await browser?.close();
  server?.kill();
});

// A fresh page (the window after its start-up) at `viewport`; every uncaught
// error of the page or its worker is kept.
async function openPage(viewport = { width: 1024, height: 768, deviceScaleFactor: 1 },
                        query = '', at = origin) {
  const page = await browser.newPage();
  page.on('pageerror', (error) => pageErrors.push(error.message));
  page.on('console', (entry) => {
    if (entry.type() === 'error') pageErrors.push(entry.text());
  });
  await page.setViewport(viewport);
  await page.goto(`${at}/index.html${query}`, { waitUntil: 'load' });
  return page;
}

async function setText(page, id, text) {
  await page.$eval(`[id="${id}"]`, (input, value) => {
    input.value = value;
    input.dispatchEvent(new Event('input', { bubbles: true }));
    input.dispatchEvent(new Event('change', { bubbles: true }));
  }, text);
}

// Clicks `selector` and returns the file it offers to save: {name, bytes}.
// The browser's own download is left out (it takes seconds): the file is the
// one the link to be clicked points at.
async function download(page, selector) {
  await page.evaluate(() => {
    window.savedFile = null;
    HTMLAnchorElement.prototype.click = async function keep() {
      const bytes = new Uint8Array(await (await fetch(this.href)).arrayBuffer());
      let binary = '';
      for (const byte of bytes) binary += String.fromCharCode(byte);
      window.savedFile = { name: this.download, base64: btoa(binary) };
    };
  });
  await page.click(selector);
  const saved = await (await page.waitForFunction(() => window.savedFile)).jsonValue();
  return { name: saved.name, bytes: Buffer.from(saved.base64, 'base64') };
}

// Enters the changed texts, presses Enter in the last field and waits for the answer.
async function start(page, changed) {
  for (const [option, text] of Object.entries(changed)) {
    await setText(page, fieldOf[option], text);
  }
  await page.focus('#EdCw');
  await page.keyboard.press('Enter');
  return answerOf(page);
}

// What the page shows once its newest Start is answered.
async function answerOf(page) {
  await page.waitForFunction(() => !document.getElementById('BtnStart').hasAttribute('aria-busy')
                                   && document.body.dataset.startMilliseconds !== undefined);
  return page.evaluate((ids) => ({
    texts: ids.map((id) => document.getElementById(id).textContent),
    stale: document.getElementById('results').classList.contains('stale'),
    message: document.getElementById('message').textContent,
    reasons: Object.fromEntries([...document.querySelectorAll('[role="alert"].reason')]
      .filter((alert) => alert.textContent !== '')
      .map((alert) => [alert.id.replace(/-reason$/, ''), alert.textContent])),
  }), resultIds);
}

// Starts `rocket` on a fresh page, which the tool refuses at `option`: the
// page shows the tool's reason under that field alone and focuses it.
// Returns what the page shows.
async function assertRefused(rocket, option) {
  const tool = runTool(rocket);
  assert.equal(tool.status, 2, tool.message);
  const page = await openPage();
  const shown = await start(page, rocket);
  const focused = await page.evaluate(() => document.activeElement.id);
  await page.close();
  const field = fieldOf[option];
  assert.deepEqual(Object.keys(shown.reasons), [field]);
  assert.ok(tool.message.endsWith(`): ${shown.reasons[field]}`),
            `page: ${shown.reasons[field]}, tool: ${tool.message}`);
  assert.equal(focused, field);
  return shown;
}

// The page's field of each tool option in "Modell und Messung", and of the measurement.
const compareFieldOf = {
  ...Object.fromEntries(options.map((option, i) => [option, inputIds[i]])),
  fill: 'MwEdFill', 'launch-tube-length': 'MwEdTubeLength',
  'launch-tube-diameter': 'MwEdTubeDiameter', 'discharge-coefficient': 'MwEdDischarge',
  times: 'MwEdTimes', 'base-line': 'MwEdBaseLine', elevation: 'MwEdElevation',
  'eye-height': 'MwEdEyeHeight',
};

// Enters `rocket` (by option name) into the fields, presses "Berechnen" and
// waits for the comparison (the stopwatch fits may still be searched).
async function compareOn(page, rocket) {
  for (const [option, text] of Object.entries(rocket)) {
    await setText(page, compareFieldOf[option], text);
  }
  await page.click('#BtnCompute');
  await page.waitForFunction(() => !document.getElementById('BtnCompute').hasAttribute('aria-busy'));
  return page.evaluate(() => ({
    table: [...document.querySelectorAll('#TblComparison tbody tr')]
      .map((row) => [...row.cells].slice(1).map((cell) => cell.textContent)),
    fit: document.getElementById('LblCwFit').textContent,
    mean: document.getElementById('LblMeanTime').textContent,
    sighted: document.getElementById('LblSightedHeight').textContent,
    message: document.getElementById('mm-message').textContent,
    reasons: Object.fromEntries([...document.querySelectorAll('[role="alert"].reason')]
      .filter((alert) => alert.textContent !== '')
      .map((alert) => [alert.id.replace(/-reason$/, ''), alert.textContent])),
    focused: document.activeElement.id,
  }));
}

describe('the page gives the tool’s results', () => {
  // Changed texts (by the tool's option names) of rockets; {} is the default.
  const rockets = [
    {},
    { volume: '2,0', mass: '150', pressure: '4,5', cw: '0,5' },
    { 'rocket-diameter': '11,0', 'nozzle-diameter': '0,9' },
    { mass: '20000' },
    { volume: '0,5', pressure: '0,1', cw: '1,2' },
    // no fill lifts off: the texts stand beside the message
    { mass: '100000' },
    // an error on the road: only the message
    { volume: '1E30' },
  ];
  for (const rocket of rockets) {
    test(JSON.stringify(rocket), async () => {
      const tool = runTool(rocket);
      const page = await openPage();
      const shown = await start(page, rocket);
      await page.close();
      if (tool.texts) {
        assert.deepEqual(shown.texts, tool.texts);
        assert.equal(shown.stale, false);
      } else {
        assert.deepEqual(shown.texts, Array(7).fill(''));
      }
      assert.equal(shown.message, tool.status === 0 ? '' : tool.message);
      assert.deepEqual(shown.reasons, {});
    });
  }
});

describe('a refused input shows the tool’s reason under its field', () => {
  const refused = [
    { mass: 'abc' },
    { volume: '1.5' },
    { 'nozzle-diameter': '0' },
    { pressure: '1E38' },
    { cw: '' },
  ];
  for (const rocket of refused) {
    test(JSON.stringify(rocket), async () => {
      await assertRefused(rocket, Object.keys(rocket)[0]);
    });
  }
});

describe('a link’s model options give the tool’s results for that model', () => {
  // Tool options of rockets, the model options among them.
  const rockets = [
    { model: 'extended' },
    { model: 'extended', 'launch-tube-length': '20', 'launch-tube-diameter': '2,0',
      'discharge-coefficient': '0,9' },
    { fill: '0,5' },
    { model: 'extended', fill: '0,3', volume: '2,0', mass: '150' },
    { model: 'basic', fill: '1,2', pressure: '4,5', cw: '0,5' },
    // the fuller model does not lift off: the texts stand beside the message
    { model: 'extended', fill: '0,3', mass: '100000' },
  ];
  for (const rocket of rockets) {
    test(JSON.stringify(rocket), async () => {
      const tool = runTool(rocket);
      const page = await openPage(undefined, `?${new URLSearchParams(rocket)}`);
      const shown = await answerOf(page);
      const note = await page.$eval('#charts-note', (p) => !p.hidden);
      await page.close();
      assert.deepEqual(shown.texts, tool.texts);
      assert.equal(shown.message, tool.status === 0 ? '' : tool.message);
      assert.deepEqual(shown.reasons, {});
      assert.ok(note, 'the charts of the basic model stand beside another model');
    });
  }
});

describe('a link’s canopy, criterion and contest give the tool’s seven results', () => {
  // Tool options of rockets; the contest's broken limits stand on the tool's
  // standard error, one line each, and beside the page's results.
  const rockets = [
    { 'parachute-diameter': '60' },
    { 'parachute-diameter': '60', 'parachute-opens': '2', model: 'extended' },
    { 'parachute-diameter': '45', 'parachute-cw': '1,2', optimise: 'time' },
    { 'parachute-diameter': '60', 'parachute-opens': 'apex', fill: '0,4' },
    { optimise: 'height', model: 'extended' },
    { contest: 'flugzeit', 'parachute-diameter': '60', optimise: 'time' },
    { contest: 'flugzeit', pressure: '5,0', volume: '1,5', model: 'extended' },
  ];
  for (const rocket of rockets) {
    test(JSON.stringify(rocket), async () => {
      const tool = runTool(rocket);
      assert.equal(tool.status, 0, tool.message);
      const page = await openPage(undefined, `?${new URLSearchParams(rocket)}`);
      const shown = await answerOf(page);
      const limits = await page.$eval('#limits', (p) => p.textContent);
      const note = await page.$eval('#charts-note', (p) => !p.hidden);
      await page.close();
      // The tool's lines after the seven are the canopy's.
      assert.deepEqual(shown.texts, tool.texts.slice(0, 7));
      assert.equal(limits, tool.message);
      assert.equal(shown.message, '');
      assert.deepEqual(shown.reasons, {});
      assert.ok(note, 'the charts of the window’s model stand beside a canopy');
    });
  }

  test('a canopy opening at the apex reads “Gipfel” in its field and “apex” in the link', async () => {
    const page = await openPage(undefined, '?parachute-diameter=60&parachute-opens=apex');
    await answerOf(page);
    const opening = await page.$eval('#EdChuteOpens', (input) => input.value);
    await start(page, { 'parachute-opens': '3', contest: 'flugzeit' });
    const link = new URLSearchParams(await page.evaluate(() => window.location.search));
    await start(page, { 'parachute-opens': 'gipfel' });
    const apexLink = new URLSearchParams(await page.evaluate(() => window.location.search));
    await page.close();
    assert.equal(opening, 'Gipfel');
    assert.equal(link.get('parachute-diameter'), '60');
    assert.equal(link.get('parachute-opens'), '3');
    assert.equal(link.get('contest'), 'flugzeit');
    assert.equal(link.has('optimise'), false);
    assert.equal(apexLink.get('parachute-opens'), 'apex');
  });
});

describe('a refused model option shows the tool’s reason under its field', () => {
  const refused = [
    [{ model: 'extended', 'discharge-coefficient': '1,5' }, 'discharge-coefficient'],
    [{ fill: '5' }, 'fill'],
    [{ model: 'extended', 'launch-tube-length': '20', 'launch-tube-diameter': '3' },
     'launch-tube-diameter'],
    [{ model: 'extended', 'launch-tube-length': '-1' }, 'launch-tube-length'],
    [{ 'parachute-diameter': '-5' }, 'parachute-diameter'],
    [{ 'parachute-diameter': '60', 'parachute-cw': '0' }, 'parachute-cw'],
    [{ 'parachute-diameter': '60', 'parachute-opens': 'bald', model: 'extended' },
     'parachute-opens'],
  ];
  for (const [rocket, option] of refused) {
    test(JSON.stringify(rocket), async () => {
      const shown = await assertRefused(rocket, option);
      assert.deepEqual(shown.texts, Array(7).fill(''));
    });
  }
});

// A phyphox-like export (semicolons, decimal commas, quoted header) of a
// flight at 20 Hz: a second on the ground, a throw at 30 m/s without air,
// the landing; a small fixed ripple stands for the sensor's noise.
const ripple = (i) => 0.04 * Math.sin(i * 1.7);
const rows = [];
for (let i = 0; i <= 180; i += 1) {
  const t = i / 20 - 1;
  const h = t <= 0 ? 0 : Math.max(0, 30 * t - 4.905 * t * t);
  rows.push(`${t.toFixed(2)};${(h + ripple(i)).toFixed(3)}`.replaceAll('.', ','));
}
const folder = mkdtempSync(join(tmpdir(), 'df-trace-'));
const traceFile = join(folder, 'flug.csv');
writeFileSync(traceFile, `"Time (s)";"Height (m)"\n${rows.join('\n')}\n`);

describe('at each size nothing overlaps, nothing is cut, every target takes a finger', () => {
  const sizes = [
    { width: 1024, height: 768, deviceScaleFactor: 1 },
    { width: 1180, height: 820, deviceScaleFactor: 2, hasTouch: true, isMobile: true },
    { width: 820, height: 1180, deviceScaleFactor: 2, hasTouch: true, isMobile: true },
    { width: 390, height: 844, deviceScaleFactor: 3, hasTouch: true, isMobile: true },
    { width: 1024, height: 768, deviceScaleFactor: 1, projector: true },
  ];
  for (const { projector, ...size } of sizes) {
    test(`${size.width} × ${size.height}${projector ? ', projector mode' : ''}`, async () => {
      const page = await openPage(size);
      if (projector) {
        await page.click('#BtnProjector');
      }
      // The fuller model's fields enabled, results and a reason shown: the longest texts.
      await start(page, { model: 'extended' });
      await start(page, { fill: '5' });
      // "Modell und Messung" with its table, sighted apex and a kept rocket.
      await page.evaluate(() => localStorage.clear());
      await compareOn(page, { fill: '0,5', 'base-line': '30', elevation: '55' });
      await setText(page, 'EdKeptName', 'Rakete mit langem Startrohr');
      await page.click('#BtnKeep');
      await page.waitForFunction(() => document.querySelector('.kept-numbers')?.textContent);
      await page.evaluate(() => localStorage.clear());
      // A measured trace's lines, fitted, and the contest's broken limits.
      await (await page.$('#EdTraceFile')).uploadFile(traceFile);
      await page.waitForFunction(() => document.querySelectorAll('#LblTrace dd').length > 0
        && [...document.querySelectorAll('#LblTrace dd')]
          .every((value) => value.textContent !== 'wird gesucht …'), { timeout: 20000 });
      await start(page, { fill: '', contest: 'flugzeit', 'parachute-diameter': '60' });
      const layout = await page.evaluate(() => {
        const visible = (element) => element.getClientRects().length > 0;
        const boxOf = (element) => {
          const { left, top, right, bottom } = element.getBoundingClientRect();
          return { id: element.id || element.textContent.slice(0, 20), left, top, right, bottom };
        };
        const controls = [...document.querySelectorAll('input, select, button, output, canvas')]
          .filter(visible);
        const texts = [...document.querySelectorAll('h1, h2, p, label, dt, dd, figcaption')]
          .filter(visible);
        return {
          pageWidth: document.documentElement.scrollWidth,
          controls: controls.map(boxOf),
          targets: controls.filter((c) => c.matches('input, select, button')).map(boxOf),
          cut: texts.filter((t) => t.scrollWidth > t.clientWidth || t.scrollHeight > t.clientHeight)
            .map((t) => `${t.textContent}: ${t.scrollWidth} > ${t.clientWidth}`),
        };
      });
      await page.close();
      assert.ok(layout.pageWidth <= size.width, `page width: ${layout.pageWidth}`);
      assert.deepEqual(layout.cut, []);
      const overlaps = [];
      layout.controls.forEach((a, i) => {
        for (const b of layout.controls.slice(i + 1)) {
          if (a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom) {
            overlaps.push(`${a.id} / ${b.id}`);
          }
        }
      });
      assert.deepEqual(overlaps, []);
      const empty = layout.controls.filter((c) => c.right - c.left < 1 || c.bottom - c.top < 1);
      assert.deepEqual(empty, []);
      for (const target of layout.targets) {
        assert.ok(target.bottom - target.top >= 44 && target.right - target.left >= 44
                  && target.right <= size.width, JSON.stringify(target));
      }
    });
  }
});

describe('the sweep saved as CSV has the bytes of the tool’s --csv', () => {
  const rockets = [
    {},
    { volume: '2,0', mass: '150', cw: '0,45' },
    { model: 'extended' },
    { model: 'extended', 'discharge-coefficient': '0,8', mass: '150' },
    { model: 'extended', 'launch-tube-length': '20' },
  ];
  // The fuller model's numbers agree with the desktop's to its integration
  // tolerance only (the C libraries' exp and pow differ in their last bits):
  // its table is compared cell by cell.
  const cells = (bytes) => bytes.toString('utf8').split('\r\n').map((row) => row.split(';'));
  const number = (cell) => Number(cell.replace(',', '.'));
  for (const rocket of rockets) {
    test(JSON.stringify(rocket), async () => {
      const args = Object.entries(rocket).map(([option, text]) => `--${option}=${text}`);
      const tool = spawnSync(cli, [...args, '--csv=-']);
      assert.equal(tool.status, 0, String(tool.stderr));
      const page = await openPage();
      await start(page, rocket);
      const saved = await download(page, '#BtnCsv');
      await page.close();
      assert.equal(saved.name, 'Fuellungsreihe.csv');
      if (rocket.model !== 'extended') {
        assert.ok(saved.bytes.equals(tool.stdout),
                  `page: ${saved.bytes.subarray(0, 80)}…, tool: ${tool.stdout.subarray(0, 80)}…`);
        return;
      }
      const [pageRows, toolRows] = [cells(saved.bytes), cells(tool.stdout)];
      assert.deepEqual(pageRows.map((row) => row.length), toolRows.map((row) => row.length));
      assert.deepEqual(pageRows[0], toolRows[0]);
      toolRows.slice(1).forEach((row, r) => row.forEach((cell, c) => {
        const shown = pageRows[r + 1][c];
        assert.ok(shown === cell || (/^-?\d+(,\d+)?$/.test(shown)
                  && Math.abs(number(shown) - number(cell)) <= 1e-9 * Math.max(1, Math.abs(number(cell)))),
                  `row ${r + 1}: page ${shown}, tool ${cell}`);
      }));
    });
  }

  test('a chosen fill has no sweep to save, nor charts', async () => {
    const page = await openPage();
    await start(page, {});
    await start(page, { fill: '0,5' });
    const disabled = await page.$$eval('.download', (buttons) => buttons.map((b) => b.disabled));
    await page.close();
    assert.deepEqual(disabled, [true, true, true, true, true]);
  });
});

describe('a chart saved', () => {
  // A picture file drawn by the page over its chart `chartId`: its width in
  // px, the bytes of its pixels that differ from the chart's, the chart's
  // inked pixels and the inked pixels of either with no ink near them in the
  // other (anti-aliasing and the fonts' baselines may shift a pixel, a
  // misplaced line or text more).
  async function compared(page, file, type, chartId) {
    return page.evaluate(async (base64, mime, id) => {
      const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
      const image = new Image();
      image.src = URL.createObjectURL(new Blob([bytes], { type: mime }));
      await image.decode();
      const chart = document.getElementById(id);
      const { width, height } = chart;
      const canvas = new OffscreenCanvas(width, height);
      canvas.getContext('2d').drawImage(image, 0, 0, width, height);
      const drawn = canvas.getContext('2d').getImageData(0, 0, width, height).data;
      const shown = chart.getContext('2d').getImageData(0, 0, width, height).data;
      const ink = (p, x, y) => x >= 0 && y >= 0 && x < width && y < height
        && p[4 * (y * width + x)] + p[4 * (y * width + x) + 1] + p[4 * (y * width + x) + 2] < 600;
      const near = (p, x, y) => [-1, 0, 1].some((dx) => [-1, 0, 1].some((dy) => ink(p, x + dx, y + dy)));
      const result = { width: image.naturalWidth, differentBytes: 0, inked: 0, strayInk: 0 };
      for (let i = 0; i < drawn.length; i += 1) {
        if (drawn[i] !== shown[i]) result.differentBytes += 1;
      }
      for (let y = 0; y < height; y += 1) {
        for (let x = 0; x < width; x += 1) {
          if (ink(shown, x, y)) result.inked += 1;
          if ((ink(shown, x, y) && !near(drawn, x, y)) || (ink(drawn, x, y) && !near(shown, x, y))) {
            result.strayInk += 1;
          }
        }
      }
      return result;
    }, file.toString('base64'), type, chartId);
  }

  test('as PNG has the canvas\'s pixels at the device pixel ratio', async () => {
    const page = await openPage({ width: 1024, height: 768, deviceScaleFactor: 2 });
    await start(page, { mass: '180' });
    const saved = await download(page, '[data-chart="optimum"][data-format="png"]');
    const shown = await compared(page, saved.bytes, 'image/png', 'ImageO');
    await page.close();
    assert.equal(saved.name, 'Optimale-Fuellung.png');
    assert.equal(shown.width, 984);
    assert.equal(shown.differentBytes, 0);
  });

  test('as SVG draws the canvas\'s picture', async () => {
    const page = await openPage();
    await start(page, { mass: '180' });
    const saved = await download(page, '[data-chart="flight"][data-format="svg"]');
    const shown = await compared(page, saved.bytes, 'image/svg+xml', 'ImageF');
    await page.close();
    assert.equal(saved.name, 'Flugcharakteristik.svg');
    assert.ok(shown.inked > 5000 && shown.strayInk < shown.inked / 40, JSON.stringify(shown));
  });
});

// The number in a German text such as "40,72".
const numberOf = (text) => Number(text.trim().split(' ')[0].replace(',', '.'));

describe('the crosshair readout', () => {
  // Where the topmost pixel of `colour` lies on `id`'s canvas, in the
  // viewport's CSS px: the middle of its run in the topmost row.
  async function topOf(page, id, colour) {
    return page.evaluate((canvasId, [low, high]) => {
      const canvas = document.getElementById(canvasId);
      canvas.scrollIntoView({ block: 'center' });
      const { width, height } = canvas;
      const pixels = canvas.getContext('2d').getImageData(0, 0, width, height).data;
      for (let row = 0; row < height; row += 1) {
        const columns = [];
        for (let column = 0; column < width; column += 1) {
          const at = (row * width + column) * 4;
          if ([0, 1, 2].every((c) => pixels[at + c] >= low[c] && pixels[at + c] <= high[c])) {
            columns.push(column);
          }
        }
        if (columns.length) {
          const box = canvas.getBoundingClientRect();
          const scale = box.width / width;
          return { x: box.left + (columns[0] + columns.at(-1) + 1) / 2 * scale,
                   y: box.top + (row + 0.5) * scale, left: box.left + 1, top: box.top + 1 };
        }
      }
      return null;
    }, id, colour);
  }
  async function readoutAfter(page, id, act) {
    await page.$eval(`#${id}-readout`, (readout) => { readout.textContent = ''; });
    await act();
    return (await page.waitForFunction((readoutId) => {
      const readout = document.getElementById(readoutId);
      return readout.hidden ? null : readout.textContent || null;
    }, {}, `${id}-readout`)).jsonValue();
  }

  // The apex of the flight curve (blue: the coasting ascent) and the top of
  // the optimisation chart's navy apex-height curve both read the rocket's
  // Höhe-max; a pointer in the corner, outside the curves, reads nothing.
  for (const [device, viewport] of [
    ['by mouse at 1024 × 768', { width: 1024, height: 768, deviceScaleFactor: 1 }],
    ['by touch on a phone', { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true,
                              hasTouch: true }],
  ]) {
    test(device, async () => {
      const page = await openPage(viewport);
      const tool = runTool({});
      await start(page, {});
      const point = async (x, y) => {
        if (viewport.hasTouch) await page.touchscreen.tap(x, y);
        else await page.mouse.move(x, y);
      };
      const apex = numberOf(tool.texts[1]);

      const flightTop = await topOf(page, 'ImageF', [[0, 0, 200], [60, 60, 255]]);
      const flight = await readoutAfter(page, 'ImageF', () => point(flightTop.x, flightTop.y));
      const read = /^t = (\d+,\d\d) s {3}h = (\d+,\d\d) m {3}v = (-?\d+,\d\d) m\/s$/.exec(flight);
      assert.ok(read, `readout: ${flight}`);
      const [t, h, v] = read.slice(1).map(numberOf);
      assert.ok(Math.abs(t - numberOf(tool.texts[4])) <= 0.1, `t at the apex: ${flight}`);
      assert.ok(Math.abs(h - apex) <= 0.3, `h at the apex: ${flight}`);
      assert.ok(Math.abs(v) <= 1.5, `v at the apex: ${flight}`);

      const optimumTop = await topOf(page, 'ImageO', [[0, 0, 90], [40, 40, 170]]);
      const optimum = await readoutAfter(page, 'ImageO', () => point(optimumTop.x, optimumTop.y));
      const best = /^W = (\d+,\d\d) l {3}H = (\d+,\d\d) m {3}V = (\d+,\d\d) m\/s$/.exec(optimum);
      assert.ok(best, `readout: ${optimum}`);
      assert.ok(Math.abs(numberOf(best[1]) - numberOf(tool.texts[0])) <= 0.05, optimum);
      assert.ok(Math.abs(numberOf(best[2]) - apex) <= 0.3, optimum);

      await point(optimumTop.left, optimumTop.top);
      await page.waitForFunction(() => document.getElementById('ImageO-readout').hidden);
      await page.close();
    });
  }
});

describe('Modell und Messung', () => {
  const measurementOptions = ['times', 'base-line', 'elevation', 'eye-height'];
  const toolOptions = (rocket) => Object.fromEntries(Object.entries(rocket)
    .filter(([option]) => !measurementOptions.includes(option)));
  // The basic model takes no launch tube nor μ from the tool.
  const basicOptions = (rocket) => Object.fromEntries(Object.entries(toolOptions(rocket))
    .filter(([option]) => !['launch-tube-length', 'launch-tube-diameter',
                            'discharge-coefficient'].includes(option)));
  const comma = (number, decimals) => number.toFixed(decimals).replace('.', ',');

  // Rockets with a measured flight: both models' columns are the tool's
  // texts for that model, the fitted cw and its range the tool's
  // --measured-flight-time, the deviations those of the measured values.
  const rockets = [
    { times: '6,5', 'base-line': '30', elevation: '55', 'eye-height': '1,6' },
    { volume: '2,0', fill: '0,5', 'launch-tube-length': '20', 'launch-tube-diameter': '2,0',
      'discharge-coefficient': '0,9', times: '7,1 7,3' },
    { mass: '150', pressure: '4,5', 'base-line': '25', elevation: '60' },
  ];
  for (const rocket of rockets) {
    test(JSON.stringify(rocket), async () => {
      const tools = { basic: runTool({ ...basicOptions(rocket), model: 'basic' }),
                      extended: runTool({ ...toolOptions(rocket), model: 'extended' }) };
      const page = await openPage();
      const shown = await compareOn(page, rocket);
      await page.close();
      assert.equal(shown.message, '');
      ['basic', 'extended'].forEach((model, column) => {
        assert.deepEqual(shown.table.slice(0, 7).map((row) => row[column]),
                         tools[model].texts.map((text) => text.trim()), model);
      });
      // The phase ends: the basic model's water only, to the millisecond.
      assert.match(shown.table[7][0], /^\d+,\d{3} s$/);
      assert.equal(shown.table[8][0], '–');

      // From the model's text of two decimals: off by half its last digit at most.
      const deviation = (text, modelText, measured) => {
        const percent = (numberOf(modelText) - measured) / measured * 100;
        assert.match(text, /^[+-]\d+,\d %$/);
        assert.ok(Math.abs(numberOf(text) - percent) <= 0.05 + 0.5 / measured + 1e-9,
                  `${text}, ${percent}`);
      };
      const times = rocket.times?.split(' ').map((time) => numberOf(time));
      if (times) {
        const mean = times.reduce((a, b) => a + b) / times.length;
        assert.equal(shown.table[3][2], `${comma(mean, 2)} s`);
        assert.equal(shown.mean, `Mittelwert: ${comma(mean, 2)} s aus ${times.length} `
                                 + `${times.length === 1 ? 'Zeit' : 'Zeiten'}`);
        deviation(shown.table[3][3], tools.basic.texts[3], mean);
        deviation(shown.table[3][4], tools.extended.texts[3], mean);
        assert.equal(shown.fit, 'Widerstandsbeiwert cw, bei dem die Gesamtflugzeit der '
                                + 'gemessenen entspricht: wird gesucht …');
      } else {
        assert.deepEqual(shown.table[3].slice(2), ['', '', '']);
        assert.equal(shown.mean, '');
        assert.match(shown.fit, /^Mit gemessenen Flugzeiten/);
      }
      if (rocket.elevation) {
        const apex = numberOf(rocket['eye-height'] ?? '0') + numberOf(rocket['base-line'])
          * Math.tan(numberOf(rocket.elevation) / 180 * Math.PI);
        assert.equal(shown.table[1][2], `${comma(apex, 2)} m`);
        assert.equal(shown.sighted, `Gipfelhöhe: ${comma(apex, 2)} m`);
        deviation(shown.table[1][3], tools.basic.texts[1], apex);
        deviation(shown.table[1][4], tools.extended.texts[1], apex);
      }
    });
  }

  // Each model's fit as the tool's --measured-flight-time with that model:
  // the cw and its range, or the tool's message when no cw fits. A fit takes
  // a Start for each of its tries: the rockets are those whose fit ends soon.
  const fitted = [
    // far longer than any cw gives: no cw fits, after the two ends' Starts
    { times: '60' },
    { fill: '0,5', 'launch-tube-length': '20', times: '6,2 6,4' },
  ];
  for (const rocket of fitted) {
    test(`fits cw as the tool does for ${JSON.stringify(rocket)}`, { timeout: 600000 }, async () => {
      const time = rocket.times.replaceAll(' ', ';');
      const fits = ['basic', 'extended'].map((model) => {
        const args = Object.entries(model === 'basic' ? basicOptions(rocket) : toolOptions(rocket))
          .map(([option, text]) => `--${option}=${text}`);
        const run = spawnSync(cli, [...args, `--model=${model}`, `--measured-flight-time=${time}`,
                                    '--json'], { encoding: 'utf8' });
        const name = model === 'basic' ? 'Grundmodell' : 'erweitertes Modell';
        if (run.status !== 0) {
          return `${name}: ${run.stderr.replace(/^druckflieger-cli: /, '').trimEnd()
            .replace(/\.$/, '')}`;
        }
        const { cw, cwRange } = JSON.parse(run.stdout);
        return `${name}: cw = ${cw} (cw-Bereich ±0,1 s: ${cwRange[0]} bis ${cwRange[1]})`;
      });
      const page = await openPage();
      await compareOn(page, rocket);
      // Asked again and again: a fit may take longer than one question to the browser may.
      let shown;
      do {
        await new Promise((resolve) => { setTimeout(resolve, 500); });
        shown = await page.$eval('#LblCwFit', (line) => line.textContent);
      } while (shown.includes('wird gesucht'));
      await page.close();
      assert.equal(shown, 'Widerstandsbeiwert cw, bei dem die Gesamtflugzeit der gemessenen '
                          + `entspricht – ${fits.join('; ')}.`);
    });
  }

  test('draws both models\' heights, the measured marks and each kept rocket', async () => {
    const page = await openPage();
    const inkOf = () => page.$eval('#ChartHeights', (canvas) => {
      const pixels = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
      const ink = { red: 0, blue: 0, green: 0, orange: 0, purple: 0 };
      for (let i = 0; i < pixels.length; i += 4) {
        const [r, g, b] = pixels.subarray(i, i + 3);
        if (r > 200 && g < 60 && b < 60) ink.red += 1;
        // The basic model's dotted curve, drawn smooth: its dots blend at their edges.
        if (b > 200 && g < 110 && r < 110) ink.blue += 1;
        if (g > 100 && r < 60 && b < 60) ink.green += 1;
        // The kept rockets' thin curves, blended with the grey behind them.
        if (r > 200 && g > 100 && g < 180 && b < 90) ink.orange += 1;
        if (r > 110 && b > 110 && Math.abs(r - b) < 40 && g < 80) ink.purple += 1;
      }
      return ink;
    });
    await compareOn(page, {});
    const plain = await inkOf();
    await compareOn(page, { times: '6,5', 'base-line': '30', elevation: '55' });
    const measured = await inkOf();
    await page.evaluate(() => localStorage.clear());
    // Two kept rockets, then a third one computed, whose curves lie on neither.
    for (const [name, mass] of [['A', '150'], ['B', '300'], ['', '400']]) {
      if (name) {
        await setText(page, 'EdKeptName', name);
        await page.click('#BtnKeep');
      }
      await compareOn(page, { mass, times: '' });
    }
    const kept = await inkOf();
    await page.evaluate(() => localStorage.clear());
    await page.close();
    assert.ok(plain.red > 300 && plain.blue > 100 && plain.green === 0, JSON.stringify(plain));
    assert.ok(measured.green > 100, JSON.stringify(measured));
    // The kept rockets' colours: orange, then purple.
    // (where the red and the blue curve cross, a few pixels blend to purple).
    assert.ok(kept.orange > plain.orange + 100 && kept.purple > plain.purple + 100,
              `${JSON.stringify(plain)}, kept: ${JSON.stringify(kept)}`);
  });

  // A refused text: its reason under its field as an alert, the field
  // focused, the reason named in the part's message.
  const refused = [
    [{ times: '6,5 abc' }, 'times', /»abc«/],
    [{ 'base-line': '30' }, 'elevation', /./],
    [{ 'base-line': '30', elevation: '95' }, 'elevation', /./],
    [{ fill: '5' }, 'fill', null],
    [{ 'launch-tube-length': '20', 'launch-tube-diameter': '3' }, 'launch-tube-diameter', null],
    [{ mass: 'abc' }, 'mass', null],
  ];
  for (const [rocket, option, reason] of refused) {
    test(`refuses ${JSON.stringify(rocket)}`, async () => {
      const page = await openPage();
      const shown = await compareOn(page, rocket);
      await page.close();
      const field = compareFieldOf[option];
      assert.deepEqual(Object.keys(shown.reasons), [field]);
      assert.equal(shown.focused, field);
      assert.ok(shown.message.startsWith('Ungültige Eingabe im Feld »')
                && shown.message.endsWith(`«: ${shown.reasons[field]}`), shown.message);
      if (reason) {
        assert.match(shown.reasons[field], reason);
      } else {
        // The tool says the same of the same text.
        const tool = runTool({ ...toolOptions(rocket), model: 'extended' });
        assert.equal(tool.status, 2, tool.message);
        assert.ok(tool.message.endsWith(`): ${shown.reasons[field]}`),
                  `page: ${shown.reasons[field]}, tool: ${tool.message}`);
      }
    });
  }

  test('keeps rockets across a reload, loads one back into the fields and removes it', async () => {
    const page = await openPage();
    await page.evaluate(() => localStorage.clear());
    const keptList = () => page.$$eval('#TblKept li', (items) => items.map((item) => ({
      name: item.querySelector('.kept-name').textContent,
      numbers: item.querySelector('.kept-numbers').textContent,
    })));
    // Nothing computed yet: nothing to keep.
    await page.click('#BtnKeep');
    assert.match(await page.$eval('#kept-message', (p) => p.textContent), /^Bitte erst/);
    const first = { mass: '150', fill: '0,4', 'launch-tube-length': '20' };
    await compareOn(page, first);
    await setText(page, 'EdKeptName', 'Leichte');
    await page.click('#BtnKeep');
    await compareOn(page, { mass: '300', fill: 'optimal', 'launch-tube-length': '0' });
    // Without a name: named after its place.
    await page.click('#BtnKeep');
    await page.waitForFunction(() => !document.getElementById('BtnCompute').hasAttribute('aria-busy')
      && document.querySelectorAll('#TblKept li').length === 2);
    assert.match(await page.$eval('#kept-message', (p) => p.textContent), /„Rakete 2“/);

    await page.reload({ waitUntil: 'load' });
    assert.deepEqual((await keptList()).map((rocket) => rocket.name), ['Leichte', 'Rakete 2']);
    await page.click('#TblKept li:first-child button:first-of-type');
    await page.waitForFunction(() => !document.getElementById('BtnCompute').hasAttribute('aria-busy')
      && document.querySelector('.kept-numbers').textContent !== '');
    const loaded = await page.evaluate((ids) => ids.map((id) => document.getElementById(id).value),
                                       ['EdMass', 'MwEdFill', 'MwEdTubeLength', 'EdKeptName']);
    assert.deepEqual(loaded, ['150', '0,4', '20', 'Leichte']);
    // Its numbers: both models' apex and flight time, as the comparison shows them.
    const table = (await compareOn(page, {})).table;
    const [light] = await keptList();
    assert.equal(light.numbers, `Höhe-max ${table[1][0]} / ${table[1][1]}, `
                                + `Flugzeit ${table[3][0]} / ${table[3][1]} (Grundmodell / erweitert)`);

    await page.click('#TblKept li:first-child button:last-of-type');
    await page.reload({ waitUntil: 'load' });
    const left = await keptList();
    await page.evaluate(() => localStorage.clear());
    await page.close();
    assert.deepEqual(left.map((rocket) => rocket.name), ['Rakete 2']);
  });

  test('takes a link\'s model options into its fields', async () => {
    const page = await openPage(undefined, '?model=extended&fill=0,5&launch-tube-length=20'
                                           + '&launch-tube-diameter=1,8&discharge-coefficient=0,9');
    const values = await page.evaluate(() => ['MwEdFill', 'MwEdTubeLength', 'MwEdTubeDiameter',
                                              'MwEdDischarge'].map((id) => document.getElementById(id).value));
    await answerOf(page);
    await page.close();
    assert.deepEqual(values, ['0,5', '20', '1,8', '0,9']);
  });
});

describe('a measured trace in Modell und Messung', () => {
  const brokenFile = join(folder, 'kaputt.csv');
  writeFileSync(brokenFile, 'Zeit in s;Höhe in m\n0,00;0,0\n0,05;abc\n0,10;1,0\n');

  // The tool's trace lines with `model`: {caption: value}.
  const toolTrace = (model, file, fill) => {
    const run = spawnSync(cli, [`--model=${model}`, `--measured-trace=${file}`,
                                ...(fill ? [`--fill=${fill}`] : [])],
                          { encoding: 'utf8' });
    const lines = run.stdout.split('\n').filter((line) => line.includes('\t')).slice(7)
      .map((line) => line.split('\t'));
    return { status: run.status, lines: Object.fromEntries(lines),
             message: run.stderr.replace(/^druckflieger-cli: /, '').trimEnd() };
  };
  const shownTrace = (page) => page.$$eval('#LblTrace > div', (rows) => Object.fromEntries(
    rows.map((row) => [row.querySelector('dt').textContent, row.querySelector('dd').textContent])));

  test('shows its shape, each model\'s deviations and fitted cw as the tool, and draws it', async () => {
    // A chosen fill: with the best fill every try of the basic model's fit
    // sweeps the fills again, which takes a minute in the browser.
    const tools = { basic: toolTrace('basic', traceFile, '0,5'),
                    extended: toolTrace('extended', traceFile, '0,5') };
    assert.equal(tools.basic.status, 0, tools.basic.message);
    const page = await openPage();
    await compareOn(page, { fill: '0,5' });
    const greenOf = () => page.$eval('#ChartHeights', (canvas) => {
      const pixels = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
      let green = 0;
      for (let i = 0; i < pixels.length; i += 4) {
        if (pixels[i + 1] > 100 && pixels[i] < 60 && pixels[i + 2] < 60) green += 1;
      }
      return green;
    });
    const before = await greenOf();
    const picker = await page.$('#EdTraceFile');
    await picker.uploadFile(traceFile);
    await page.waitForFunction(() => document.querySelectorAll('#LblTrace dd').length > 0
      && [...document.querySelectorAll('#LblTrace dd')]
        .every((value) => value.textContent !== 'wird gesucht …'), { timeout: 20000 });
    const shown = await shownTrace(page);
    const after_ = await greenOf();
    const alert = await page.$eval('#trace-message', (p) => p.textContent);
    await page.close();
    assert.equal(alert, '');
    assert.ok(before === 0 && after_ > 100, `green pixels: ${before}, then ${after_}`);
    for (const caption of ['Messreihe: Gipfelhöhe', 'Messreihe: Gipfelzeit', 'Messreihe: Flugzeit']) {
      assert.equal(shown[caption], tools.basic.lines[caption], caption);
    }
    for (const [model, name] of [['basic', 'Grundmodell'], ['extended', 'erweitertes Modell']]) {
      for (const caption of ['Abweichung (RMSE)', 'Mittlere absolute Abweichung',
                             'Größte Abweichung', 'cw aus Messreihe']) {
        assert.equal(shown[`${caption} (${name})`], tools[model].lines[caption],
                     `${caption}, ${model}`);
      }
    }
    // A flight of 30 m/s without air: some cw fits it.
    assert.match(tools.basic.lines['cw aus Messreihe'], /^\d,\d{4}$/);
  });

  test('a dropped file that cannot be read shows the tool\'s reason with its line', async () => {
    const tool = toolTrace('basic', brokenFile);
    assert.equal(tool.status, 2, tool.message);
    const page = await openPage();
    await page.evaluate(() => {
      const transfer = new DataTransfer();
      transfer.items.add(new File(['Zeit in s;Höhe in m\n0,00;0,0\n0,05;abc\n0,10;1,0\n'],
                                  'kaputt.csv'));
      document.getElementById('compare').dispatchEvent(
        new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true }));
    });
    await page.waitForFunction(() => document.getElementById('trace-message').textContent);
    const alert = await page.$eval('#trace-message', (p) => [p.textContent, p.getAttribute('role')]);
    const lines = await shownTrace(page);
    await page.close();
    assert.equal(alert[1], 'alert');
    assert.equal(alert[0].replace(/^Messreihe »kaputt\.csv«: /, ''),
                 tool.message.replace(/^Messreihe »[^«]*«: /, ''));
    assert.match(alert[0], /Zeile 3/);
    assert.deepEqual(lines, {});
  });
});

describe('the page', () => {
  test('writes its model control into the link; the basic model leaves out the tube', async () => {
    const page = await openPage();
    const rocket = { model: 'extended', 'launch-tube-length': '20', fill: '0,4' };
    const shown = await start(page, rocket);
    assert.deepEqual(shown.texts, runTool(rocket).texts);
    assert.equal(await page.evaluate(() => window.location.search),
                 '?volume=1,5&mass=214&pressure=6,0&rocket-diameter=9,0&nozzle-diameter=2,2'
                 + '&cw=0,7&model=extended&fill=0,4&launch-tube-length=20');
    // Back to the basic model: the tube is the fuller model's only.
    const basic = await start(page, { model: 'basic', fill: '' });
    assert.deepEqual(basic.texts, runTool({}).texts);
    assert.equal(await page.evaluate(() => window.location.search),
                 '?volume=1,5&mass=214&pressure=6,0&rocket-diameter=9,0&nozzle-diameter=2,2'
                 + '&cw=0,7');
    assert.ok(await page.$eval('#charts-note', (p) => p.hidden));
    await page.close();
  });

  test('marks its results stale after an edit, until the next Start', async () => {
    const page = await openPage();
    assert.equal((await start(page, {})).stale, false);
    await setText(page, 'EdMass', '215');
    assert.ok(await page.$eval('#results', (panel) => panel.classList.contains('stale')));
    assert.equal((await start(page, {})).stale, false);
    await page.close();
  });

  test('draws both charts at the device pixel ratio in the phases\' colours', async () => {
    const page = await openPage({ width: 1024, height: 768, deviceScaleFactor: 2 });
    await start(page, {});
    const charts = await page.evaluate(() => ['ImageF', 'ImageO'].map((id) => {
      const canvas = document.getElementById(id);
      const pixels = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
      const chart = { width: canvas.width, inked: 0, red: 0, blue: 0 };
      for (let i = 0; i < pixels.length; i += 4) {
        const [r, g, b] = pixels.subarray(i, i + 3);
        if (r !== 255 || g !== 255 || b !== 255) chart.inked += 1;
        if (r > 200 && g < 60 && b < 60) chart.red += 1;
        if (b > 200 && g < 60 && r < 60) chart.blue += 1;
      }
      return chart;
    }));
    await page.close();
    for (const chart of charts) {
      assert.equal(chart.width, 984);
      assert.ok(chart.inked > 5000, `inked pixels: ${chart.inked}`);
    }
    // The flight chart: the short thrust phase red, the long coasting ascent blue.
    const flight = charts[0];
    assert.ok(flight.red > 50 && flight.blue > 2 * flight.red, JSON.stringify(flight));
  });

  test('writes in its own font, from its own server, with a glyph for every character it shows', async () => {
    const page = await openPage();
    // A refusal's reason and the model fields show their texts too.
    await start(page, { volume: '1,5x' });
    await page.select('#EdModel', 'extended');
    const font = await page.evaluate(async () => {
      await document.fonts.ready;
      const { texts } = await import('./texts.js');
      const strings = (value) => (typeof value === 'string' ? [value]
        : Object.values(value).flatMap(strings));
      // The legends of the optimisation chart, drawn by the core.
      const shown = [document.body.innerText, ...strings(texts), '—— H (W) —— V (W)'].join('');
      // A character the subset lacks falls back to the next family, where a
      // serif and a monospace fallback give different widths.
      const context = document.createElement('canvas').getContext('2d');
      const width = (text, fallback) => {
        context.font = `16px "Druckflieger Sans", ${fallback}`;
        return context.measureText(text).width;
      };
      const missing = [...new Set(shown)].filter((character) => character.trim() !== ''
        && width(character, 'serif') !== width(character, 'monospace'));
      return {
        loaded: [...document.fonts].filter((face) => face.status === 'loaded')
          .map((face) => face.family),
        check: document.fonts.check('16px "Druckflieger Sans"'),
        bodyFamily: getComputedStyle(document.body).fontFamily,
        requested: performance.getEntriesByType('resource').map((entry) => entry.name)
          .filter((name) => /\.(woff2?|ttf|otf)$/.test(name)),
        missing,
      };
    });
    await page.close();
    assert.deepEqual(font.loaded, ['Druckflieger Sans'], JSON.stringify(font));
    assert.ok(font.check, JSON.stringify(font));
    assert.match(font.bodyFamily, /^"Druckflieger Sans"/);
    assert.deepEqual(font.requested, [`${origin}/druckflieger-sans.woff2`]);
    assert.deepEqual(font.missing, []);
  });

  test('shows the rocket of a link at once, and links to its newest Start', async () => {
    const rocket = { volume: '2,0', 'nozzle-diameter': '1,5', cw: '0,45' };
    const tool = runTool(rocket);
    const query = `?${new URLSearchParams(rocket)}`;
    const page = await openPage(undefined, query);
    assert.deepEqual((await answerOf(page)).texts, tool.texts);
    assert.equal(await page.$eval('#EdVol', (input) => input.value), '2,0');

    const changed = { ...rocket, mass: '180' };
    await start(page, { mass: '180' });
    const link = await page.evaluate(() => window.location.search);
    assert.equal(link, '?volume=2,0&mass=180&pressure=6,0&rocket-diameter=9,0'
                       + '&nozzle-diameter=1,5&cw=0,45');
    await page.reload({ waitUntil: 'load' });
    assert.deepEqual((await answerOf(page)).texts, runTool(changed).texts);
    await page.close();
  });

  test('shows only the newest of quick Starts', async () => {
    const older = runTool({ mass: '300' });
    const newest = runTool({ mass: '150' });
    const page = await openPage();
    // Every text the height field shows, from now on.
    await page.evaluate(() => {
      window.shownHeights = [];
      new MutationObserver(() => {
        window.shownHeights.push(document.getElementById('EdHmax').textContent);
      }).observe(document.getElementById('EdHmax'), { childList: true, characterData: true,
                                                      subtree: true });
    });
    await setText(page, 'EdMass', '300');
    await page.click('#BtnStart');
    // The older Start is under way in the worker when the newer one comes.
    await new Promise((resolve) => { setTimeout(resolve, 50); });
    const shown = await start(page, { mass: '150' });
    assert.deepEqual(shown.texts, newest.texts);
    const heights = await page.evaluate(() => window.shownHeights);
    await page.close();
    assert.ok(!heights.includes(older.texts[1]), `shown: ${heights}`);
  });

  test('works offline after one visit, from every file of the page kept', async () => {
    const rocket = { volume: '2,0', model: 'extended' };
    const tool = runTool(rocket);
    // A server of its own, which ends after the visit.
    const own = await serve();
    const page = await openPage(undefined, `?${new URLSearchParams(rocket)}`, own.origin);
    await answerOf(page);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
    const kept = await page.evaluate(async () => {
      const store = await caches.open('druckflieger');
      return (await store.keys()).map((request) => new URL(request.url).pathname.slice(1));
    });
    own.server.kill();
    await new Promise((resolve) => { own.server.on('exit', resolve); });
    await page.setOfflineMode(true);
    await page.reload({ waitUntil: 'load' });
    const shown = await answerOf(page);
    await page.waitForNetworkIdle();
    const linked = await page.$eval('#LinkInfo', (link) => !link.hidden);
    await page.close();
    assert.deepEqual(shown.texts, tool.texts);
    assert.equal(linked, existsSync(join(pageDir, 'Info.pdf')), 'the Flugmappe linked offline');
    assert.deepEqual(kept.filter((file) => file !== '').sort(), readdirSync(pageDir).sort());
  });

  test('links the Flugmappe when the build has it', async () => {
    const page = await openPage();
    await page.waitForNetworkIdle();
    const link = await page.$eval('#LinkInfo', async (a) => ({
      shown: !a.hidden,
      start: a.hidden ? '' : (await (await fetch(a.href)).text()).slice(0, 5),
    }));
    await page.close();
    const built = existsSync(join(pageDir, 'Info.pdf'));
    assert.deepEqual(link, { shown: built, start: built ? '%PDF-' : '' });
  });

  test('asks no other host for anything', async () => {
    const asked = [];
    const page = await browser.newPage();
    page.on('request', (request) => asked.push(request.url()));
    await page.goto(`${origin}/index.html?mass=180`, { waitUntil: 'networkidle0' });
    await answerOf(page);
    await page.close();
    // The worker's requests are among them.
    assert.ok(asked.some((url) => url.endsWith('/druckflieger-web.wasm')), asked.join(' '));
    assert.deepEqual(asked.filter((url) => !url.startsWith(`${origin}/`)), []);
  });

  test('takes its inputs and Start from the keyboard alone, in the order of the window', async () => {
    const rocket = { volume: '2,0', mass: '150', pressure: '5,5', 'rocket-diameter': '9,0',
                     'nozzle-diameter': '2,2', cw: '0,6' };
    const page = await openPage();
    // The page's header (the Flugmappe's link when the build made it, then
    // the projector) comes before the inputs.
    const headerIds = ['LinkInfo', 'BtnProjector'];
    const header = await page.evaluate((ids) => ids.filter((id) => {
      const element = document.getElementById(id);
      return element !== null && element.offsetParent !== null;
    }), headerIds);
    const order = [];
    for (const text of Object.values(rocket)) {
      do {
        await page.keyboard.press('Tab');
        order.push(await page.evaluate(() => document.activeElement.id));
      } while (headerIds.includes(order.at(-1)));
      await page.keyboard.down('Control');
      await page.keyboard.press('a');
      await page.keyboard.up('Control');
      await page.keyboard.type(text);
    }
    await page.keyboard.press('Tab');
    order.push(await page.evaluate(() => document.activeElement.id));
    await page.keyboard.press('Enter');
    const shown = await answerOf(page);
    const live = await page.evaluate((ids) => ids.every(
      (id) => document.getElementById(id).closest('[aria-live]') !== null), resultIds);
    await page.close();
    assert.deepEqual(order, [...header, ...inputIds, 'BtnStart']);
    assert.deepEqual(shown.texts, runTool(rocket).texts);
    assert.ok(live, 'the results are announced');
  });

  test('projector mode: larger type on the whole screen, and back', async () => {
    const page = await openPage();
    const state = () => page.evaluate(() => ({
      type: getComputedStyle(document.getElementById('EdVol')).fontSize,
      full: document.fullscreenElement === document.documentElement,
      pressed: document.getElementById('BtnProjector').getAttribute('aria-pressed'),
    }));
    const before = await state();
    await page.click('#BtnProjector');
    await page.waitForFunction(() => document.fullscreenElement !== null);
    const on = await state();
    await page.click('#BtnProjector');
    await page.waitForFunction(() => document.fullscreenElement === null);
    const off = await state();
    await page.close();
    assert.deepEqual(before, { type: '16px', full: false, pressed: 'false' });
    assert.deepEqual(on, { type: '24px', full: true, pressed: 'true' });
    assert.deepEqual(off, before);
  });

  test('survives 300 seeded random taps, keys and texts, never showing a number that is not finite', async () => {
    // mulberry32: the same events at every run.
    let seed = 20261217;
    const random = () => {
      seed = (seed + 0x6d2b79f5) | 0;
      let t = Math.imul(seed ^ (seed >>> 15), 1 | seed);
      t = (t + Math.imul(t ^ (t >>> 7), 61 | t)) ^ t;
      return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
    };
    const pick = (list) => list[Math.floor(random() * list.length)];
    const texts = ['0', '1', '2,5', '0,1', '-3', '1E30', '1E38', '1e-40', 'abc', '', ' ', ',', '9999999',
                   '0,0000001', '1.5', '12,', 'NaN', 'Infinity', 'optimal', '½', '1,5e3'];
    const keys = ['Enter', 'Tab', 'Backspace', 'ArrowUp', 'ArrowDown', 'Escape', 'Delete', 'Home'];
    const page = await openPage({ width: 820, height: 1180, deviceScaleFactor: 1, hasTouch: true,
                                  isMobile: true });
    const errors = [];
    page.on('pageerror', (error) => errors.push(error.message));
    // A save would leave the page: it is only offered.
    await page.evaluate(() => { HTMLAnchorElement.prototype.click = () => {}; });
    const targets = await page.$$eval('input, select, button, canvas', (all) => all.map((e) => e.id)
      .filter((id) => id !== ''));
    for (let event = 0; event < 300; event += 1) {
      const kind = random();
      if (kind < 0.3) {
        const target = await page.$(`[id="${pick(targets)}"]`);
        if (await target.isVisible()) await target.tap();
      } else if (kind < 0.6) {
        await page.keyboard.type(pick(texts));
      } else if (kind < 0.75) {
        await page.keyboard.press(pick(keys));
      } else if (kind < 0.85) {
        await page.select('#EdModel', pick(['basic', 'extended']));
      } else {
        await setText(page, pick([...inputIds, 'EdFill', 'EdTubeLen', 'EdTubeDia', 'EdMu']),
                      pick(texts));
        await page.click('#BtnStart');
      }
    }
    await page.click('#BtnStart');
    await answerOf(page);
    const shown = await page.evaluate(() => document.body.innerText);
    await page.close();
    assert.deepEqual(errors, []);
    assert.doesNotMatch(shown, /NaN|Infinity|∞|undefined|null/);
  });

  test('raised no uncaught error', () => {
    assert.deepEqual(pageErrors, []);
  });
});
