// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// "Flugmappe Druckflieger", the teaching document behind the window's Info
// button: German text around numbers, tables and both charts that the model
// and the charts code make at the time the document is made.
#pragma once

#include <QIODevice>
#include <QString>
#include <QStringList>

#include "doc/rocket_runs.h"

namespace df::doc {

inline constexpr int kSectionCount = 11;

// The document's text as rich text, every number filled in from the model.
// `sectionPages` holds the page of each section for the contents, empty for
// a first layout that finds them: then each page reads "0".
QString FlugmappeHtml(const DocumentRuns& runs, const QStringList& sectionPages);

// Lays out FlugmappeHtml() on A4 pages with a title page and page numbers
// and writes it as PDF to `out`. Needs a QGuiApplication and the program fonts.
// `tool` is the program druckflieger-cli, whose stopwatch and trace fits the
// document shows; `traceFile` is where the example's trace is written.
void WriteFlugmappe(QIODevice& out, const std::string& tool, const std::string& traceFile);

} // namespace df::doc
