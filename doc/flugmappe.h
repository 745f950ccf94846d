// "Flugmappe Druckflieger", the teaching document behind the window's Info
// button: German text around numbers, tables and both charts that the model
// and the charts code make at the time the document is made.
#pragma once

#include <QIODevice>
#include <QString>

namespace df::doc {

// The document's text as rich text, every number filled in from the model.
QString FlugmappeHtml();

// Lays out FlugmappeHtml() on A4 pages with a title page and page numbers
// and writes it as PDF to `out`. Needs a QGuiApplication and the program fonts.
void WriteFlugmappe(QIODevice& out);

} // namespace df::doc
