// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// The page: the window's six inputs, Start, the seven results and the two
// charts, and "Modell und Messung", computed by the core in a worker.
import { chartSvg, css } from './svg.js';
import { texts } from './texts.js';

const inputIds = Object.keys(texts.inputs);
// The tool's option names of the inputs, which a link's query uses.
const optionNames = ['volume', 'mass', 'pressure', 'rocket-diameter', 'nozzle-diameter', 'cw'];
// The model fields and their options; the core's ExtraField order of the
// last four is tube length, tube diameter, μ, fill.
const modelOptions = { EdModel: 'model', EdFill: 'fill', EdTubeLen: 'launch-tube-length',
                       EdTubeDia: 'launch-tube-diameter', EdMu: 'discharge-coefficient' };
const modelFieldIds = ['EdTubeLen', 'EdTubeDia', 'EdMu', 'EdFill'];
// The canopy's fields in the core's ParachuteField order, and the other
// fields of the flight plan, with their options.
const parachuteIds = ['EdChuteDia', 'EdChuteCw', 'EdChuteOpens'];
const planOptions = { EdChuteDia: 'parachute-diameter', EdChuteCw: 'parachute-cw',
                      EdChuteOpens: 'parachute-opens', EdOptimise: 'optimise',
                      EdContest: 'contest' };
// The fields that belong to the fuller model only.
const extendedIds = ['EdTubeLen', 'EdTubeDia', 'EdMu'];
const textFieldIds = [...inputIds, ...modelFieldIds, ...parachuteIds];
// The fields of "Modell und Messung" in the core's ExtraField order: the
// model texts, then the measurement's.
const compareModelIds = ['MwEdTubeLength', 'MwEdTubeDiameter', 'MwEdDischarge', 'MwEdFill'];
const measurementIds = ['MwEdTimes', 'MwEdBaseLine', 'MwEdElevation', 'MwEdEyeHeight'];
const compareFieldIds = [...compareModelIds, ...measurementIds];
// The link's model options that prefill "Modell und Messung".
const compareOptions = { MwEdFill: 'fill', MwEdTubeLength: 'launch-tube-length',
                         MwEdTubeDiameter: 'launch-tube-diameter',
                         MwEdDischarge: 'discharge-coefficient' };
const resultIds = Object.keys(texts.results);
const CHART_SIDE = 492; // px, the chart pages of the window

const form = document.getElementById('rocket');
const resultsPanel = document.getElementById('results');
const status = document.getElementById('status');
const message = document.getElementById('message');
const limits = document.getElementById('limits');
const modelSelect = document.getElementById('EdModel');
const chartsNote = document.getElementById('charts-note');
const csvButton = document.getElementById('BtnCsv');
// What the downloads save: the drawing commands of each chart shown, the sweep.
const shownCharts = { flight: null, optimum: null };
let shownCsv = null;
let chartFont = '';
const charts = { flight: document.getElementById('ImageF'),
                 optimum: document.getElementById('ImageO') };

function fillTexts() {
  document.title = texts.title;
  for (const element of document.querySelectorAll('[data-text]')) {
    element.textContent = texts[element.dataset.text];
  }
  for (const [id, caption] of Object.entries(texts.model)) {
    document.getElementById(id).labels[0].textContent = caption;
  }
  for (const option of modelSelect.options) {
    option.textContent = texts.models[option.value];
  }
  for (const [id, names] of [['EdOptimise', texts.criteria], ['EdContest', texts.contests]]) {
    for (const option of document.getElementById(id).options) {
      option.textContent = names[option.value];
    }
  }
  for (const [id, caption] of Object.entries(texts.mm)) {
    document.getElementById(id).labels[0].textContent = caption;
  }
  document.getElementById('EdKeptName').autocomplete = 'off';
  for (const id of [...textFieldIds, ...compareFieldIds]) {
    const input = document.getElementById(id);
    input.labels[0].textContent ||= texts.inputs[id];
    input.inputMode = 'decimal';
    input.autocomplete = 'off';
    input.spellcheck = false;
    const reason = document.createElement('p');
    reason.id = `${id}-reason`;
    reason.className = 'reason';
    reason.setAttribute('role', 'alert');
    input.after(reason);
    input.setAttribute('aria-describedby', reason.id);
  }
  // The opening takes a word as well as seconds.
  document.getElementById('EdChuteOpens').inputMode = 'text';
  for (const id of resultIds) {
    document.getElementById(`${id}-caption`).textContent = texts.results[id];
  }
  const head = document.querySelector('#TblComparison thead tr');
  for (const caption of texts.comparisonColumns) {
    const th = document.createElement('th');
    th.scope = 'col';
    th.textContent = caption;
    head.append(th);
  }
  const body = document.querySelector('#TblComparison tbody');
  for (const caption of texts.comparisonRows) {
    const row = body.insertRow();
    const th = document.createElement('th');
    th.scope = 'row';
    th.textContent = caption;
    row.append(th);
    for (let i = 0; i < texts.comparisonColumns.length; i += 1) row.insertCell();
  }
}

// Replays the core's drawing commands (web/draw_list.h) at the device pixel
// ratio; one-pixel lines lie on pixel centres, as on the window's bitmap.
function drawChart(canvas, commands, font) {
  const ratio = window.devicePixelRatio || 1;
  // The core draws every chart at the window's size.
  canvas.width = Math.round(CHART_SIDE * ratio);
  canvas.height = Math.round(CHART_SIDE * ratio);
  const context = canvas.getContext('2d');
  context.setTransform(ratio, 0, 0, ratio, 0, 0);
  context.fillStyle = '#fff';
  context.fillRect(0, 0, CHART_SIDE, CHART_SIDE);
  context.lineWidth = 1;
  context.font = font;
  context.textBaseline = 'top';
  const path = (points) => {
    context.beginPath();
    context.moveTo(points[0] + 0.5, points[1] + 0.5);
    for (let i = 2; i < points.length; i += 2) {
      context.lineTo(points[i] + 0.5, points[i + 1] + 0.5);
    }
  };
  const box = (l, t, r, b) => [l, t, r - l, b - t];
  for (const [code, ...a] of commands) {
    context.save();
    switch (code) {
      case 'L':
      case 'C':
        context.strokeStyle = css(a[0]);
        path(a.slice(1));
        context.stroke();
        break;
      case 'T':
        context.fillStyle = css(a[2]);
        context.translate(a[0], a[1]);
        context.rotate((-a[3] / 1800) * Math.PI);
        context.fillText(a[4], 0, 0);
        break;
      case 'P':
        path(a.slice(2));
        context.closePath();
        if (a[1]) {
          context.fillStyle = '#fff';
          context.fill();
        }
        context.strokeStyle = css(a[0]);
        context.stroke();
        break;
      case 'R':
        if (a[1]) {
          context.fillStyle = '#fff';
          context.fillRect(...box(...a.slice(2)));
        }
        context.strokeStyle = css(a[0]);
        context.strokeRect(a[2] + 0.5, a[3] + 0.5, a[4] - a[2] - 1, a[5] - a[3] - 1);
        break;
      case 'B':
        context.beginPath();
        context.rect(...box(...a.slice(0, 4)));
        context.clip();
        if (a[5]) {
          context.fillStyle = '#fff';
          context.fillRect(...box(...a.slice(0, 4)));
        }
        context.fillStyle = css(a[4]);
        context.fillText(a[6], a[0], a[1]);
        break;
      case 'F':
        context.globalCompositeOperation = 'difference';
        context.strokeStyle = '#fff';
        context.setLineDash([1, 1]);
        context.strokeRect(a[0] + 0.5, a[1] + 0.5, a[2] - a[0] - 1, a[3] - a[1] - 1);
        break;
      case 'G': {
        const gradient = context.createLinearGradient(0, a[1], 0, a[3]);
        gradient.addColorStop(0, css(a[4]));
        gradient.addColorStop(1, css(a[5]));
        context.fillStyle = gradient;
        context.fillRect(...box(...a.slice(0, 4)));
        break;
      }
      default:
        throw new Error(`unknown drawing command ${code}`);
    }
    context.restore();
  }
}

const worker = new Worker('worker.js');
let newestStart = 0;
let newestWindowModel = true; // the newest Start computes the window's model

function setStale(stale) {
  resultsPanel.classList.toggle('stale', stale);
}

// The fuller model's fields are read with it only.
function showModel() {
  const extended = modelSelect.value === 'extended';
  for (const id of extendedIds) {
    document.getElementById(id).disabled = !extended;
  }
}

// Marks `id` refused with `reason` under it and takes the focus there.
function refuse(id, reason) {
  const input = document.getElementById(id);
  input.setAttribute('aria-invalid', 'true');
  document.getElementById(`${id}-reason`).textContent = reason;
  status.textContent = texts.refused;
  input.focus();
}

function clearChart(canvas) {
  const context = canvas.getContext('2d');
  context.fillStyle = '#fff';
  context.fillRect(0, 0, canvas.width, canvas.height);
}

function showAnswer(answer) {
  document.getElementById('BtnStart').removeAttribute('aria-busy');
  for (const id of textFieldIds) {
    document.getElementById(id).removeAttribute('aria-invalid');
    document.getElementById(`${id}-reason`).textContent = '';
  }
  message.textContent = answer.message ?? '';
  limits.textContent = answer.limits.join('\n');
  if (answer.refusedParachute !== null) {
    refuse(parachuteIds[answer.refusedParachute], answer.parachuteReason);
    return;
  }
  if (answer.rejected !== null) {
    refuse(inputIds[answer.rejected], answer.reason);
    return;
  }
  if (answer.refusedModelField !== null) {
    refuse(modelFieldIds[answer.refusedModelField], answer.modelReason);
    return;
  }
  if (answer.texts) {
    answer.texts.forEach((text, i) => {
      document.getElementById(resultIds[i]).textContent = text;
    });
    setStale(false);
    status.textContent = texts.done;
  }
  // Another model than the window's draws no chart: the old ones would not fit.
  chartsNote.hidden = !answer.texts || newestWindowModel;
  for (const [name, canvas] of Object.entries(charts)) {
    if (answer[name]) {
      hideReadout(name);
      drawChart(canvas, answer[name], answer.font);
      shownCharts[name] = answer[name];
      chartFont = answer.font;
    } else if (!chartsNote.hidden) {
      clearChart(canvas);
      shownCharts[name] = null;
    }
  }
  if (answer.texts) {
    shownCsv = answer.csv;
  }
  showDownloads();
}

function showDownloads() {
  csvButton.disabled = shownCsv === null;
  for (const button of document.querySelectorAll('[data-chart]')) {
    button.disabled = shownCharts[button.dataset.chart] === null;
  }
}

// Offers `blob` to save as `name`.
function save(blob, name) {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(blob);
  link.download = name;
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 60000);
}

// The page's font as an @font-face rule with the font's bytes in it.
async function embeddedFontFace() {
  const bytes = new Uint8Array(await (await fetch('druckflieger-sans.woff2')).arrayBuffer());
  let binary = '';
  for (const byte of bytes) binary += String.fromCharCode(byte);
  return '@font-face{font-family:"Druckflieger Sans";'
    + `src:url("data:font/woff2;base64,${btoa(binary)}") format("woff2")}`;
}

async function saveChart(name, format) {
  const file = `${texts.files[name]}.${format}`;
  if (format === 'svg') {
    const commands = shownCharts[name];
    const fontFace = await embeddedFontFace();
    save(new Blob([chartSvg(commands, chartFont, CHART_SIDE, fontFace)],
                  { type: 'image/svg+xml' }), file);
  } else {
    charts[name].toBlob((blob) => save(blob, file), 'image/png');
  }
}

// The crosshair's readout by mouse and touch: the core's text for the chart's
// pixel under the pointer, shown beside it. Only the newest question counts.
const readouts = {};
let readoutAsked = null;
function askReadout(name, event) {
  const canvas = charts[name];
  if (shownCharts[name] === null) {
    return;
  }
  // The chart's pixel, as the window's unzoomed bitmap counts them.
  const scale = CHART_SIDE / canvas.clientWidth;
  readoutAsked = { chart: name === 'flight' ? 0 : 1, x: Math.floor(event.offsetX * scale),
                   y: Math.floor(event.offsetY * scale), left: event.offsetX,
                   top: event.offsetY };
  worker.postMessage({ readout: readoutAsked });
}
function showReadout({ chart, x, y, text }) {
  if (!readoutAsked || readoutAsked.chart !== chart || readoutAsked.x !== x
      || readoutAsked.y !== y) {
    return;
  }
  const readout = readouts[chart === 0 ? 'flight' : 'optimum'];
  readout.textContent = text;
  readout.hidden = text === '';
  // Beside the pointer, flipped to its left in the chart's right half; placed
  // in the figure, whose corner is the canvas's offset parent.
  const canvas = readout.previousElementSibling;
  const left = canvas.offsetLeft + readoutAsked.left;
  const flipped = readoutAsked.left > canvas.clientWidth / 2;
  readout.style.top = `${canvas.offsetTop + readoutAsked.top + 16}px`;
  readout.style.left = flipped ? 'auto' : `${left + 16}px`;
  readout.style.right = flipped ? `${readout.parentElement.clientWidth - left + 16}px` : 'auto';
}
function hideReadout(name) {
  readoutAsked = null;
  readouts[name].hidden = true;
}
for (const [name, canvas] of Object.entries(charts)) {
  const readout = document.createElement('output');
  readout.className = 'readout';
  readout.id = `${canvas.id}-readout`;
  readout.hidden = true;
  canvas.after(readout);
  readouts[name] = readout;
  canvas.addEventListener('pointerdown', (event) => askReadout(name, event));
  canvas.addEventListener('pointermove', (event) => askReadout(name, event));
  // A finger's readout stays after it lifts, until the next touch elsewhere.
  canvas.addEventListener('pointerleave', (event) => {
    if (event.pointerType === 'mouse') hideReadout(name);
  });
  canvas.addEventListener('pointercancel', () => hideReadout(name));
}

// The charts are drawn in the page's own font only: a fallback's glyphs would
// not fit the widths the core laid them out with.
const fontLoaded = document.fonts.load('11px "Druckflieger Sans"').catch(() => {});
worker.onmessage = async ({ data }) => {
  if (data.readout) {
    showReadout(data.readout);
    return;
  }
  if (data.compared) {
    await fontLoaded;
    if (data.id === newestCompare.id) showComparison(data.compared, data.font);
    return;
  }
  if (data.failed !== undefined) {
    message.textContent = texts.coreFailed;
    return;
  }
  await fontLoaded;
  if (data.id === newestStart) {
    document.body.dataset.startMilliseconds = data.milliseconds.toFixed(1);
    showAnswer(data);
  }
};
worker.onerror = () => {
  message.textContent = texts.coreFailed;
};

// The opening's text as the core reads it: the field's word for the apex is
// the core's, and a link's core word shows as the field's.
const openingOfField = (text) => (text.trim().toLowerCase() === texts.apexOpening.toLowerCase()
  ? 'apex' : text);
const openingOfLink = (text) => (text === 'apex' ? texts.apexOpening : text);

// The flight plan's texts in the order of df_start: the canopy's diameter,
// c_P and opening, the criterion, the contest.
function planTexts() {
  const value = (id) => document.getElementById(id).value;
  return [value('EdChuteDia'), value('EdChuteCw'), openingOfField(value('EdChuteOpens')),
          value('EdOptimise'), value('EdContest')];
}

// The model texts of a Start in the order of df_start: model, tube length,
// tube diameter, μ, fill ('' for the best fill), then the flight plan's.
function modelTexts() {
  const value = (id) => document.getElementById(id).value;
  return [modelSelect.value, value('EdTubeLen'), value('EdTubeDia'), value('EdMu'),
          value('EdFill'), ...planTexts()];
}

// The query of a link to the rocket of the fields: the six inputs, then the
// model options that differ from the tool's defaults. Commas stay legible.
function query() {
  const pairs = inputIds.map((id, i) => [optionNames[i], document.getElementById(id).value]);
  if (modelSelect.value === 'extended') {
    pairs.push(['model', 'extended']);
  }
  for (const id of ['EdFill', ...extendedIds]) {
    const input = document.getElementById(id);
    if (!input.disabled && input.value !== input.defaultValue) {
      pairs.push([modelOptions[id], input.value]);
    }
  }
  for (const [id, name] of Object.entries(planOptions)) {
    const field = document.getElementById(id);
    const defaultValue = field.tagName === 'SELECT' ? '' : field.defaultValue;
    if (field.value !== defaultValue) {
      pairs.push([name, id === 'EdChuteOpens' ? openingOfField(field.value) : field.value]);
    }
  }
  return pairs.map(([name, value]) => `${name}=${encodeURIComponent(value)}`)
    .join('&').replaceAll('%2C', ',');
}

function start() {
  newestStart += 1;
  document.getElementById('BtnStart').setAttribute('aria-busy', 'true');
  status.textContent = texts.computing;
  const values = inputIds.map((id) => document.getElementById(id).value);
  const model = modelTexts();
  newestWindowModel = model[0] === 'basic' && model[4] === ''
    && parachuteIds.every((id) => document.getElementById(id).value
                          === document.getElementById(id).defaultValue)
    && model[8] === '' && model[9] === '';
  // The address links to the rocket of the newest Start.
  history.replaceState(null, '', `?${query()}`);
  worker.postMessage({ id: newestStart, texts: [...values, ...model] });
}

// A link's rocket: its texts in the fields, its results at once.
function startFromLink() {
  const link = new URLSearchParams(window.location.search);
  const fields = [...inputIds.map((id, i) => [id, optionNames[i]]),
                  ...Object.entries(modelOptions), ...Object.entries(planOptions)];
  for (const [id, name] of Object.entries(compareOptions)) {
    if (link.get(name)) {
      document.getElementById(id).value = link.get(name);
    }
  }
  if (!fields.some(([, name]) => link.has(name))) {
    return;
  }
  for (const [id, name] of fields) {
    if (link.has(name)) {
      document.getElementById(id).value = link.get(name);
    }
  }
  const opening = document.getElementById('EdChuteOpens');
  opening.value = openingOfLink(opening.value);
  // An unknown model, criterion or contest is the tool's default.
  for (const [select, fallback] of [[modelSelect, 'basic'], ['EdOptimise', ''], ['EdContest', '']]) {
    const element = typeof select === 'string' ? document.getElementById(select) : select;
    if (element.selectedIndex < 0) element.value = fallback;
  }
  showModel();
  start();
}

fillTexts();
// Projector mode: large type, the whole screen where the browser allows it.
const projector = document.getElementById('BtnProjector');
function setProjector(on) {
  document.documentElement.classList.toggle('projector', on);
  projector.setAttribute('aria-pressed', String(on));
}
projector.addEventListener('click', () => {
  const on = projector.getAttribute('aria-pressed') !== 'true';
  setProjector(on);
  if (on) {
    document.documentElement.requestFullscreen?.().catch(() => {});
  } else if (document.fullscreenElement) {
    document.exitFullscreen().catch(() => {});
  }
});
// Leaving the full screen (Esc) ends projector mode.
document.addEventListener('fullscreenchange', () => {
  if (!document.fullscreenElement) {
    setProjector(false);
  }
});
csvButton.addEventListener('click', () => {
  // The sweep's bytes as the tool writes them: UTF-8 with its byte order mark.
  save(new Blob([shownCsv], { type: 'text/csv;charset=utf-8' }), `${texts.files.csv}.csv`);
});
for (const button of document.querySelectorAll('[data-chart]')) {
  button.addEventListener('click', () => saveChart(button.dataset.chart, button.dataset.format));
}
// After one visit the page works offline (sw.js).
navigator.serviceWorker?.register('sw.js').catch(() => {});
form.addEventListener('submit', (event) => {
  event.preventDefault();
  start();
});
modelSelect.addEventListener('change', showModel);
showModel();
form.addEventListener('input', () => {
  setStale(true);
  status.textContent = texts.stale;
});
startFromLink();

// "Modell und Messung": both models for the six inputs and the model fields
// of this part, the measurement, the kept rockets (in the browser's storage).
const compareForm = document.getElementById('compare');
const compareMessage = document.getElementById('mm-message');
const fitLine = document.getElementById('LblCwFit');
const keptMessage = document.getElementById('kept-message');
const KEPT_KEY = 'druckflieger.behaltene-raketen';
const MAX_KEPT = 6;
const TEXT_SEPARATOR = '\u001f';
const ROCKET_SEPARATOR = '\u001e';
// The newest comparison asked of the worker: its id and texts.
let newestCompare = { id: 0 };
// The worker of the stopwatch fits under way, if any.
let fitWorker = null;
// The texts of the last comparison shown: the rocket a "Behalten" keeps.
let comparedRocket = null;
// The measured trace read from a file in the browser (nothing is uploaded):
// {name, text}, or null.
let traceFile = null;
const traceMessage = document.getElementById('trace-message');
const traceList = document.getElementById('LblTrace');

const valueOf = (id) => document.getElementById(id).value;
// The ten texts of a rocket: the six inputs, then tube length, tube diameter, μ, fill.
const rocketTexts = () => [...inputIds, ...compareModelIds].map(valueOf);

function keptRockets() {
  try {
    const kept = JSON.parse(localStorage.getItem(KEPT_KEY) ?? '[]');
    return Array.isArray(kept) ? kept.filter((rocket) => typeof rocket?.name === 'string'
      && Array.isArray(rocket.texts) && rocket.texts.length === 10) : [];
  } catch {
    return [];
  }
}
function storeKept(kept) {
  localStorage.setItem(KEPT_KEY, JSON.stringify(kept));
}

// The kept rockets' list: each its name, its numbers from the last
// comparison (`numbers`, by position) and its buttons.
let keptNumbers = [];
function showKept() {
  const list = document.getElementById('TblKept');
  list.replaceChildren();
  keptRockets().forEach((rocket, i) => {
    const item = document.createElement('li');
    const name = document.createElement('span');
    name.className = 'kept-name';
    name.textContent = rocket.name;
    const numbers = document.createElement('span');
    numbers.className = 'kept-numbers';
    if (keptNumbers[i]) numbers.textContent = texts.keptNumbers(...keptNumbers[i]);
    const button = (caption, label, action) => {
      const element = document.createElement('button');
      element.type = 'button';
      element.textContent = caption;
      element.setAttribute('aria-label', label);
      element.addEventListener('click', action);
      return element;
    };
    item.append(name, numbers,
                button(texts.load, texts.loadNamed(rocket.name), () => loadKept(i)),
                button(texts.remove, texts.removeNamed(rocket.name), () => removeKept(i)));
    list.append(item);
  });
}

function compare() {
  // An older fit is of no use any more: its worker ends.
  fitWorker?.terminate();
  fitWorker = null;
  compareMessage.textContent = '';
  document.getElementById('BtnCompute').setAttribute('aria-busy', 'true');
  const kept = keptRockets().map((rocket) => [rocket.name, ...rocket.texts].join(TEXT_SEPARATOR));
  newestCompare = {
    id: newestCompare.id + 1,
    rocket: rocketTexts().join(TEXT_SEPARATOR),
    measurement: measurementIds.map(valueOf).join(TEXT_SEPARATOR),
    kept: kept.join(ROCKET_SEPARATOR),
    trace: traceFile?.text ?? '',
  };
  worker.postMessage({ compare: newestCompare });
}

// The stopwatch fits of the newest comparison, in a worker of their own.
function askFits() {
  const { id, rocket, measurement, trace } = newestCompare;
  fitWorker = new Worker('worker.js');
  fitWorker.onmessage = ({ data }) => {
    if (data.failed !== undefined) {
      compareMessage.textContent = texts.coreFailed;
    } else if (data.id === newestCompare.id && data.traceFitted !== undefined) {
      showTraceFits(data.traceFitted);
    } else if (data.id === newestCompare.id) {
      showFits(data.fitted);
    }
  };
  fitWorker.postMessage({ fit: { id, rocket, measurement, trace } });
}

function clearCompareReasons() {
  for (const id of [...inputIds, ...compareFieldIds]) {
    document.getElementById(id).removeAttribute('aria-invalid');
    document.getElementById(`${id}-reason`).textContent = '';
  }
}

function showComparison(answer, font) {
  document.getElementById('BtnCompute').removeAttribute('aria-busy');
  clearCompareReasons();
  const mean = answer.meanTime;
  document.getElementById('LblMeanTime').textContent = mean ? texts.meanTime(...mean) : '';
  document.getElementById('LblSightedHeight').textContent =
    answer.sighted ? texts.sightedHeight(answer.sighted) : '';
  if (answer.refusedSix !== null || answer.refusedExtra !== null) {
    const id = answer.refusedSix !== null ? inputIds[answer.refusedSix]
      : compareFieldIds[answer.refusedExtra];
    const input = document.getElementById(id);
    input.setAttribute('aria-invalid', 'true');
    document.getElementById(`${id}-reason`).textContent = answer.reason;
    compareMessage.textContent = texts.refusedField(input.labels[0].textContent, answer.reason);
    input.focus();
    return;
  }
  if (answer.message) {
    compareMessage.textContent = answer.message;
    return;
  }
  traceMessage.textContent = answer.traceReason
    ? texts.traceRefused(traceFile.name, answer.traceReason) : '';
  // The texts as they were sent: a field may have changed since.
  comparedRocket = newestCompare.rocket.split(TEXT_SEPARATOR);
  const rows = document.querySelectorAll('#TblComparison tbody tr');
  answer.table.forEach((cells, r) => cells.forEach((cell, c) => {
    rows[r].cells[c + 1].textContent = cell;
  }));
  fitLine.textContent = mean ? `${texts.fitted}: ${texts.fitSearching}` : texts.fitHint;
  showTrace(answer.trace);
  if (mean || answer.trace) askFits();
  drawChart(document.getElementById('ChartHeights'), answer.chart, font);
  keptNumbers = answer.kept;
  showKept();
}

function showFits(fits) {
  if (!fits) return;
  // One sentence: a message's own full stop gives way to the separator.
  const line = (model) => {
    const fit = fits[model];
    return `${texts.fitModels[model]}: ${fit.message?.replace(/\.$/, '')
      ?? texts.fit(fit.cw, fits.uncertainty, fit.lowest, fit.highest)}`;
  };
  fitLine.textContent = `${texts.fitted} – ${line('basic')}; ${line('extended')}.`;
}

// The trace's lines: its apex, apex time and flight time, then each model's
// deviations and fitted cw, searched until the fit worker answers.
function showTrace(shape) {
  traceList.replaceChildren();
  if (!shape) return;
  const line = (caption, value, id) => {
    const row = document.createElement('div');
    const term = document.createElement('dt');
    term.textContent = caption;
    const shown = document.createElement('dd');
    shown.textContent = value;
    if (id) shown.dataset.trace = id;
    row.append(term, shown);
    traceList.append(row);
  };
  const [apex, apexTime, flightTime] = shape;
  line(texts.trace.apex, `${apex} m`);
  line(texts.trace.apexTime, `${apexTime} s`);
  line(texts.trace.flightTime, `${flightTime} s`);
  for (const model of ['basic', 'extended']) {
    for (const member of ['rmse', 'mae', 'largest', 'cw']) {
      line(`${texts.trace[member]} (${texts.fitModels[model]})`, texts.fitSearching,
           `${model}.${member}`);
    }
  }
}

function showTraceFits(fits) {
  for (const value of traceList.querySelectorAll('[data-trace]')) {
    const [model, member] = value.dataset.trace.split('.');
    value.textContent = fits?.[model]?.[member] ?? '–';
  }
}

// Reads `file` as text in the browser and compares with it.
function loadTrace(file) {
  if (!file) return;
  const reader = new FileReader();
  reader.onload = () => {
    traceFile = { name: file.name, text: String(reader.result) };
    compare();
  };
  reader.onerror = () => {
    traceFile = null;
    traceMessage.textContent = texts.traceUnreadable(file.name);
  };
  reader.readAsText(file);
}

function keepRocket() {
  const kept = keptRockets();
  if (!comparedRocket) {
    keptMessage.textContent = texts.keepFirst;
    return;
  }
  if (kept.length >= MAX_KEPT) {
    keptMessage.textContent = texts.keptFull;
    return;
  }
  const nameField = document.getElementById('EdKeptName');
  let name = nameField.value.trim();
  keptMessage.textContent = '';
  if (name === '') {
    // Counted on from the kept ones, past the names already taken.
    let number = kept.length;
    do {
      number += 1;
      name = texts.keptName(number);
    } while (kept.some((rocket) => rocket.name === name));
    keptMessage.textContent = texts.keptUnnamed(name);
  }
  kept.push({ name, texts: comparedRocket });
  storeKept(kept);
  nameField.value = '';
  compare();
}

// Brings kept rocket `i` into the fields, the measurement left, and compares.
function loadKept(i) {
  const rocket = keptRockets()[i];
  if (!rocket) return;
  [...inputIds, ...compareModelIds].forEach((id, at) => {
    document.getElementById(id).value = rocket.texts[at];
  });
  document.getElementById('EdKeptName').value = rocket.name;
  setStale(true);
  compare();
}

function removeKept(i) {
  const kept = keptRockets();
  kept.splice(i, 1);
  keptNumbers.splice(i, 1);
  storeKept(kept);
  showKept();
  if (comparedRocket) compare();
}

function setupComparison() {
  compareForm.addEventListener('submit', (event) => {
    event.preventDefault();
    compare();
  });
  document.getElementById('BtnKeep').addEventListener('click', keepRocket);
  const picker = document.getElementById('EdTraceFile');
  picker.addEventListener('change', () => loadTrace(picker.files[0]));
  // A file dropped anywhere on "Modell und Messung" is its trace.
  compareForm.addEventListener('dragover', (event) => event.preventDefault());
  compareForm.addEventListener('drop', (event) => {
    event.preventDefault();
    loadTrace(event.dataTransfer.files[0]);
  });
  // Enter in the name keeps the rocket, as "Behalten".
  document.getElementById('EdKeptName').addEventListener('keydown', (event) => {
    if (event.key === 'Enter') {
      event.preventDefault();
      keepRocket();
    }
  });
}

setupComparison();
showKept();
