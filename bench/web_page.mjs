// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// The classroom page's figures in Debian's headless Chromium (not a test):
// cold load to the first results of a link, a Start of the basic model and
// one of the fuller model in the worker, the page's weight gzipped.
// Run by bench/web_page.sh on the built page (build/web).
import { spawn } from 'node:child_process';
import { readdirSync, readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';

const require = createRequire(new URL('../web/package.json', import.meta.url));
const puppeteer = require('puppeteer-core');

const pageDir = process.env.DF_WEB_PAGE;
const runs = 15; // Starts of each model

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
};

const server = spawn('python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1',
                                 '--directory', pageDir], { stdio: ['ignore', 'pipe', 'ignore'] });
const origin = await new Promise((resolve) => {
  server.stdout.on('data', (chunk) => {
    const port = /port (\d+)/.exec(String(chunk));
    if (port) resolve(`http://127.0.0.1:${port[1]}`);
  });
});
const browser = await puppeteer.launch({ executablePath: process.env.DF_CHROMIUM,
                                         headless: 'shell', args: ['--no-sandbox'] });
try {
  // Cold: a fresh profile each time, nothing kept by the service worker.
  const loads = [];
  for (let i = 0; i < 5; i += 1) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.evaluateOnNewDocument(() => {
      document.addEventListener('DOMContentLoaded', () => {
        new MutationObserver((_, observer) => {
          window.firstResults = performance.now();
          observer.disconnect();
        }).observe(document.getElementById('EdHmax'), { childList: true, subtree: true });
      });
    });
    await page.goto(`${origin}/index.html?mass=${200 + i}`);
    await page.waitForFunction(() => window.firstResults !== undefined);
    loads.push(await page.evaluate(() => window.firstResults));
    await context.close();
  }

  const page = await browser.newPage();
  await page.goto(`${origin}/index.html`);
  // Milliseconds in the worker of Starts of `model`, each with another mass.
  const starts = async (model) => {
    await page.select('#EdModel', model);
    const times = [];
    for (let i = 0; i < runs; i += 1) {
      await page.$eval('#EdMass', (input, mass) => { input.value = mass; }, String(150 + i));
      await page.evaluate(() => { delete document.body.dataset.startMilliseconds; });
      await page.click('#BtnStart');
      await page.waitForFunction(() => document.body.dataset.startMilliseconds !== undefined);
      times.push(Number(await page.evaluate(() => document.body.dataset.startMilliseconds)));
    }
    return times;
  };
  const basic = await starts('basic');
  const extended = await starts('extended');

  let raw = 0;
  let gzipped = 0;
  for (const file of readdirSync(pageDir)) {
    const bytes = readFileSync(join(pageDir, file));
    raw += bytes.length;
    gzipped += gzipSync(bytes, { level: 9 }).length;
  }

  const ms = (value) => `${value.toFixed(0)} ms`;
  console.log(`Erste Ergebnisse eines Links, kalt (Median von ${loads.length}): ${ms(median(loads))}`);
  console.log(`Start Grundmodell im Worker (Median von ${runs}): ${ms(median(basic))}`);
  console.log(`Start erweitertes Modell, beide Modelle (Median von ${runs}): ${ms(median(extended))}`);
  console.log(`Seite: ${(raw / 1024).toFixed(0)} kB, gzip ${(gzipped / 1024).toFixed(0)} kB`);
} finally {
  await browser.close();
  server.kill();
}
