// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// The program's fonts: the free Tahoma and MS Sans Serif that fonts-wine
// installs in a folder fontconfig does not search.
#pragma once

#include <QFont>
#include <QHash>
#include <QString>
#include <string_view>

#include "canvas/canvas.h"

namespace df {

// Registers the fonts with Qt once; missing files are skipped. Needs a
// QGuiApplication.
void LoadProgramFonts();

// The window font: Tahoma 8 point at 96 dpi (11 px), else the system's sans-serif.
QFont WindowFont();

// Ascent and descent in px as the Windows font engine measures a line: from
// the font's OS/2 "win" metrics, which cover accents above capitals (Qt's own
// metrics may take the smaller typographic ones and cut off the dots of "Ü").
struct LineMetrics {
    int ascent = 0;  // px above the baseline
    int descent = 0; // px below the baseline
};
LineMetrics WindowsLineMetrics(const QFont& font);

// Width and height of one unrotated line of text in px, as every canvas
// measures it; 0 by 0 for the empty text.
Size MeasureText(const QFont& font, const LineMetrics& line, const QString& text);

// MeasureText that remembers the widths it measured with the last font: a tick
// label is measured up to three times in one drawing and comes again at the
// next Start, and shaping a text costs far more than looking it up.
class TextWidths {
public:
    Size Measure(const QFont& font, const LineMetrics& line, const QString& text);

private:
    QFont font_;
    QHash<QString, int> widths_; // px, in font_
};

QString FromUtf8(std::string_view text);

// The About box font: MS Sans Serif 11 px, else the system's sans-serif.
QFont AboutFont();

} // namespace df
