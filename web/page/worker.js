// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// Every Start and every comparison of "Modell und Messung" runs here, off the
// page's thread. Those that arrive while one runs are not all computed: only
// the newest Start, then the newest comparison follows.
'use strict';
importScripts('druckflieger-web.js');

// The charts' font, in which the core lays out its captions: the window's
// 11 px sans-serif, the page's own DejaVu Sans. No text is measured before
// it has loaded (a fallback's widths would be remembered).
const CHART_FONT = '11px "Druckflieger Sans", "DejaVu Sans", Verdana, sans-serif';
const chartFace = new FontFace('Druckflieger Sans', 'url(druckflieger-sans.woff2)');
self.fonts.add(chartFace);
const fontLoaded = chartFace.load().catch(() => {});
const measurer = new OffscreenCanvas(1, 1).getContext('2d');
measurer.font = CHART_FONT;

// [width, height] in px of one line of text, whole pixels as on a screen.
// Remembered: a tick label is measured several times a drawing and comes
// again at the next Start, and shaping it costs far more than looking it up.
const sizes = new Map();
function measureText(text) {
  let size = sizes.get(text);
  if (!size) {
    const metrics = measurer.measureText(text);
    size = [
      Math.ceil(metrics.width),
      Math.ceil(metrics.fontBoundingBoxAscent + metrics.fontBoundingBoxDescent),
    ];
    sizes.set(text, size);
  }
  return size;
}

const core = createDruckflieger({ measureText });
let newest = null;
// The newest request of "Modell und Messung", after the Starts.
let newestCompare = null;
let running = false;

function compare(module) {
  const { id, rocket, measurement, kept, trace } = newestCompare;
  newestCompare = null;
  const compared = JSON.parse(module.ccall('df_compare', 'string',
                                           ['string', 'string', 'string', 'string'],
                                           [rocket, measurement, kept, trace]));
  self.postMessage({ compared, id, font: CHART_FONT });
}

// The stopwatch fits and the trace fits of a comparison, which take a flight
// for each try: asked of a worker of their own, which the page ends when a
// newer comparison comes.
async function fit({ id, rocket, measurement, trace }) {
  try {
    const module = await core;
    const fitted = JSON.parse(module.ccall('df_fit', 'string', ['string', 'string'],
                                           [rocket, measurement]));
    self.postMessage({ fitted, id });
    if (trace) {
      const traceFitted = JSON.parse(module.ccall('df_trace_fit', 'string', ['string', 'string'],
                                                  [rocket, trace]));
      self.postMessage({ traceFitted, id });
    }
  } catch (error) {
    self.postMessage({ failed: String(error) });
  }
}

function start(module) {
  const { id, texts } = newest;
  newest = null;
  const started = performance.now();
  const answer = JSON.parse(
    module.ccall('df_start', 'string', texts.map(() => 'string'), texts));
  self.postMessage({ ...answer, id, font: CHART_FONT,
                     milliseconds: performance.now() - started });
}

async function run() {
  try {
    const module = await core;
    await fontLoaded;
    if (newest) {
      start(module);
    } else {
      compare(module);
    }
  } catch (error) {
    self.postMessage({ failed: String(error) });
  } finally {
    running = false;
  }
  if (newest || newestCompare) {
    schedule();
  }
}

function schedule() {
  running = true;
  setTimeout(run, 0);
}

// A readout of the crosshair at a chart's pixel: answered at once, for the
// charts of the last Start that drew them.
async function readout({ chart, x, y }) {
  const module = await core;
  const text = module.ccall('df_readout', 'string', ['number', 'number', 'number'],
                            [chart, x, y]);
  self.postMessage({ readout: { chart, x, y, text } });
}

self.onmessage = (event) => {
  if (event.data.readout) {
    readout(event.data.readout);
    return;
  }
  if (event.data.fit) {
    fit(event.data.fit);
    return;
  }
  if (event.data.compare) {
    newestCompare = event.data.compare;
  } else {
    newest = event.data;
  }
  if (!running) {
    schedule();
  }
};
