// The program's fonts: the free Tahoma and MS Sans Serif that fonts-wine
// installs in a folder fontconfig does not search.
#pragma once

#include <QFont>

namespace df {

// Registers the fonts with Qt once; missing files are skipped. Needs a
// QGuiApplication.
void LoadProgramFonts();

// The window font: Tahoma 8 point at 96 dpi (11 px), else the system's sans-serif.
QFont WindowFont();

// The About box font: MS Sans Serif 11 px, else the system's sans-serif.
QFont AboutFont();

} // namespace df
