// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// A chart's drawing commands (web/draw_list.h) as an SVG file, the same
// picture as the page's canvas at one CSS pixel per chart pixel.

// $00BBGGRR as a CSS colour.
export function css(color) {
  return `rgb(${color & 0xff},${(color >> 8) & 0xff},${(color >> 16) & 0xff})`;
}

function escaped(text) {
  return String(text).replace(/[&<>"]/g, (c) => `&#${c.charCodeAt(0)};`);
}

// One-pixel lines lie on pixel centres, as on the canvas.
function points(flat) {
  const pairs = [];
  for (let i = 0; i < flat.length; i += 2) {
    pairs.push(`${flat[i] + 0.5},${flat[i + 1] + 0.5}`);
  }
  return pairs.join(' ');
}

// A stroked rectangle inside the box from (l, t) to (r, b), end exclusive.
function frame(l, t, r, b, attributes) {
  return `<rect x="${l + 0.5}" y="${t + 0.5}" width="${r - l - 1}" height="${b - t - 1}" ${attributes}/>`;
}

// The SVG text of `commands` on a white chart `side` px square, its texts in
// `font`; `fontFace`: the CSS @font-face rule of the page's font, carried in
// the file so that its text looks as on the page wherever it is opened.
export function chartSvg(commands, font, side, fontFace) {
  const parts = [];
  const defs = [];
  commands.forEach(([code, ...a], n) => {
    switch (code) {
      case 'L':
      case 'C':
        parts.push(`<polyline points="${points(a.slice(1))}" fill="none" stroke="${css(a[0])}"/>`);
        break;
      case 'T':
        parts.push(`<text transform="translate(${a[0]} ${a[1]}) rotate(${-a[3] / 10})" `
                   + `fill="${css(a[2])}">${escaped(a[4])}</text>`);
        break;
      case 'P':
        parts.push(`<polygon points="${points(a.slice(2))}" fill="${a[1] ? '#fff' : 'none'}" `
                   + `stroke="${css(a[0])}"/>`);
        break;
      case 'R':
        if (a[1]) {
          parts.push(`<rect x="${a[2]}" y="${a[3]}" width="${a[4] - a[2]}" height="${a[5] - a[3]}" fill="#fff"/>`);
        }
        parts.push(frame(...a.slice(2, 6), `fill="none" stroke="${css(a[0])}"`));
        break;
      case 'B': {
        const [l, t, r, b] = a;
        defs.push(`<clipPath id="c${n}"><rect x="${l}" y="${t}" width="${r - l}" height="${b - t}"/></clipPath>`);
        parts.push(`<g clip-path="url(#c${n})">`
                   + (a[5] ? `<rect x="${l}" y="${t}" width="${r - l}" height="${b - t}" fill="#fff"/>` : '')
                   + `<text x="${l}" y="${t}" fill="${css(a[4])}">${escaped(a[6])}</text></g>`);
        break;
      }
      case 'F':
        parts.push(frame(...a.slice(0, 4), 'fill="none" stroke="#fff" stroke-dasharray="1 1" '
                         + 'style="mix-blend-mode:difference"'));
        break;
      case 'G': {
        const [l, t, r, b] = a;
        defs.push(`<linearGradient id="g${n}" x1="0" y1="0" x2="0" y2="1">`
                  + `<stop offset="0" stop-color="${css(a[4])}"/>`
                  + `<stop offset="1" stop-color="${css(a[5])}"/></linearGradient>`);
        parts.push(`<rect x="${l}" y="${t}" width="${r - l}" height="${b - t}" fill="url(#g${n})"/>`);
        break;
      }
      default:
        throw new Error(`unknown drawing command ${code}`);
    }
  });
  return `<?xml version="1.0" encoding="UTF-8"?>\n`
    + `<svg xmlns="http://www.w3.org/2000/svg" width="${side}" height="${side}" `
    + `viewBox="0 0 ${side} ${side}">\n`
    + `<style>${escaped(fontFace)}\n`
    + `text{font:${escaped(font)};dominant-baseline:text-before-edge;white-space:pre}</style>\n`
    + `<defs>${defs.join('')}</defs>\n`
    + `<rect width="${side}" height="${side}" fill="#fff"/>\n${parts.join('\n')}\n</svg>\n`;
}
