// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// The page: the window's six inputs, Start, the seven results and the two
// charts, computed by the core in a worker.
import { texts } from './texts.js';

const inputIds = Object.keys(texts.inputs);
// The tool's option names of the inputs, which a link's query uses.
const optionNames = ['volume', 'mass', 'pressure', 'rocket-diameter', 'nozzle-diameter', 'cw'];
const resultIds = Object.keys(texts.results);
const CHART_SIDE = 492; // px, the chart pages of the window

const form = document.getElementById('rocket');
const resultsPanel = document.getElementById('results');
const status = document.getElementById('status');
const message = document.getElementById('message');
const charts = { flight: document.getElementById('ImageF'),
                 optimum: document.getElementById('ImageO') };

function fillTexts() {
  document.title = texts.title;
  for (const element of document.querySelectorAll('[data-text]')) {
    element.textContent = texts[element.dataset.text];
  }
  for (const id of inputIds) {
    const input = document.getElementById(id);
    input.labels[0].textContent = texts.inputs[id];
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
  for (const id of resultIds) {
    document.getElementById(`${id}-caption`).textContent = texts.results[id];
  }
}

// $00BBGGRR as a CSS colour.
function css(color) {
  return `rgb(${color & 0xff},${(color >> 8) & 0xff},${(color >> 16) & 0xff})`;
}

// Replays the core's drawing commands (web/draw_list.h) at the device pixel
// ratio; one-pixel lines lie on pixel centres, as on the window's bitmap.
function drawChart(canvas, commands, font) {
  const ratio = window.devicePixelRatio || 1;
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

function setStale(stale) {
  resultsPanel.classList.toggle('stale', stale);
}

function showAnswer(answer) {
  document.getElementById('BtnStart').removeAttribute('aria-busy');
  for (const id of inputIds) {
    document.getElementById(id).removeAttribute('aria-invalid');
    document.getElementById(`${id}-reason`).textContent = '';
  }
  message.textContent = answer.message ?? '';
  if (answer.rejected !== null) {
    const input = document.getElementById(inputIds[answer.rejected]);
    input.setAttribute('aria-invalid', 'true');
    document.getElementById(`${input.id}-reason`).textContent = answer.reason;
    status.textContent = texts.refused;
    input.focus();
    return;
  }
  if (answer.texts) {
    answer.texts.forEach((text, i) => {
      document.getElementById(resultIds[i]).textContent = text;
    });
    setStale(false);
    status.textContent = texts.done;
  }
  for (const [name, canvas] of Object.entries(charts)) {
    if (answer[name]) {
      drawChart(canvas, answer[name], answer.font);
    }
  }
}

worker.onmessage = ({ data }) => {
  if (data.failed !== undefined) {
    message.textContent = texts.coreFailed;
    return;
  }
  if (data.id === newestStart) {
    document.body.dataset.startMilliseconds = data.milliseconds.toFixed(1);
    showAnswer(data);
  }
};
worker.onerror = () => {
  message.textContent = texts.coreFailed;
};

// The query of a link to the rocket of `values`; commas stay legible.
function queryOf(values) {
  return values.map((value, i) => `${optionNames[i]}=${encodeURIComponent(value)}`)
    .join('&').replaceAll('%2C', ',');
}

function start() {
  newestStart += 1;
  document.getElementById('BtnStart').setAttribute('aria-busy', 'true');
  status.textContent = texts.computing;
  const values = inputIds.map((id) => document.getElementById(id).value);
  // The address links to the rocket of the newest Start.
  history.replaceState(null, '', `?${queryOf(values)}`);
  worker.postMessage({ id: newestStart, texts: values });
}

// A link's rocket: its texts in the fields, its results at once.
function startFromLink() {
  const query = new URLSearchParams(window.location.search);
  if (!optionNames.some((name) => query.has(name))) {
    return;
  }
  optionNames.forEach((name, i) => {
    if (query.has(name)) {
      document.getElementById(inputIds[i]).value = query.get(name);
    }
  });
  start();
}

fillTexts();
form.addEventListener('submit', (event) => {
  event.preventDefault();
  start();
});
form.addEventListener('input', () => {
  setStale(true);
  status.textContent = texts.stale;
});
startFromLink();
