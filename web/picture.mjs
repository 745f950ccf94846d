// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// The README's picture of the page at an iPad's size in landscape (1180 × 820),
// taken in Debian's headless Chromium after a Start with the window's defaults.
// Usage: node web/picture.mjs build/web web/page-tablet.png
import { spawn } from 'node:child_process';
import puppeteer from 'puppeteer-core';

const [pageDir, output] = process.argv.slice(2);
const server = spawn('python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1',
                                 '--directory', pageDir], { stdio: ['ignore', 'pipe', 'ignore'] });
try {
  const origin = await new Promise((resolve) => {
    server.stdout.on('data', (chunk) => {
      const port = /port (\d+)/.exec(String(chunk));
      if (port) resolve(`http://127.0.0.1:${port[1]}`);
    });
  });
  const browser = await puppeteer.launch({
    executablePath: process.env.DF_CHROMIUM ?? '/usr/bin/chromium-headless-shell',
    headless: 'shell', args: ['--no-sandbox'] });
  const page = await browser.newPage();
  await page.setViewport({ width: 1180, height: 820, deviceScaleFactor: 1 });
  await page.goto(`${origin}/index.html`, { waitUntil: 'load' });
  await page.click('#BtnStart');
  await page.waitForFunction(() => document.body.dataset.startMilliseconds !== undefined);
  await page.screenshot({ path: output });
  await browser.close();
} finally {
  server.kill();
}
