// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// Every text of the page, in one table: a second language is a second table.
// The captions are the window's, each on one line.
export const texts = {
  title: 'Druckflieger',
  subtitle: 'Flug einer Wasserrakete',
  inputsHeading: 'Eingaben',
  resultsHeading: 'Ergebnisse',
  start: 'Start',
  projector: 'Projektor',
  flugmappe: 'Flugmappe (PDF)',
  inputs: {
    EdVol: 'Volumen in l',
    EdMass: 'Leermasse in g',
    EdPress: 'Überdruck in bar',
    EdDiaRak: 'Raketendurchmesser in cm',
    'EdDiaDü': 'Düsendurchmesser in cm',
    EdCw: 'Widerstandsbeiwert cw',
  },
  results: {
    EdOptFill: 'opt. Füllung',
    EdHmax: 'Höhe-max',
    EdVel: 'v-Brennschluss',
    EdTtot: 'Gesamtflugzeit',
    EdTasc: 'Steigzeit',
    EdTdesc: 'Fallzeit',
    EdVtouch: 'v-Aufschlag',
  },
  modelHeading: 'Modell',
  // The model fields of "Modell und Messung", in the core's order of them.
  model: {
    EdModel: 'Modell',
    EdFill: 'Füllung in l (leer: optimal)',
    EdTubeLen: 'Startrohrlänge in cm',
    EdTubeDia: 'Startrohr-Außendurchmesser in cm',
    EdMu: 'Ausflusszahl μ der Düse',
  },
  models: { basic: 'Grundmodell', extended: 'erweitertes Modell' },
  chartsNote: 'Die Diagramme zeigen nur das Grundmodell mit der optimalen Füllung.',
  savePng: 'Als PNG speichern',
  saveSvg: 'Als SVG speichern',
  saveCsv: 'Füllungsreihe als CSV speichern',
  // The names of the saved files, without their extension.
  files: { flight: 'Flugcharakteristik', optimum: 'Optimale-Fuellung', csv: 'Fuellungsreihe' },
  flightChart: 'Flugcharakteristik',
  optimumChart: 'Optimale Füllung',
  computing: 'Rechnet …',
  stale: 'Eingaben geändert: Start berechnet die Ergebnisse neu.',
  refused: 'Eine Eingabe ist ungültig: siehe den Hinweis unter dem Feld.',
  done: 'Ergebnisse berechnet.',
  coreFailed: 'Das Rechenmodul konnte nicht geladen werden oder ist abgestürzt. Bitte die Seite neu laden.',
};
