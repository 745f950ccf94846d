// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// What every window's chart menu shares: the dialogs it asks, the file name
// with its suffix, a chart as a picture or a vector drawing, and the write of
// a whole file through QSaveFile.
#pragma once

#include <functional>

#include <QByteArray>
#include <QImage>
#include <QPrinter>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "canvas/vector_canvas.h"

namespace df {

// The dialogs that the chart and report actions ask; tests replace them so
// that no modal dialog blocks them.
struct Dialogs {
    // The file to write, or empty when the user cancels. `filters` are Qt name
    // filters ("PNG-Bild (*.png)"); the chosen one is written to `*chosen`.
    std::function<QString(QWidget* parent, const QString& caption, const QString& proposal,
                          const QStringList& filters, QString* chosen)>
        SaveFileName;
    // The file to read, or empty when the user cancels.
    std::function<QString(QWidget* parent, const QString& caption, const QString& folder,
                          const QStringList& filters)>
        OpenFileName;
    // Lets the user choose and set up the printer; false when cancelled.
    std::function<bool(QWidget* parent, QPrinter& printer)> SetUpPrinter;
    // False when the desktop surely has no program for PDF files; true when
    // it has one or cannot tell (the main window's teaching document).
    std::function<bool()> HasPdfViewer;
};

// The Qt file and print dialogs.
Dialogs SystemDialogs();

extern const QString kPngFilter;
extern const QString kPdfFilter;
extern const QString kSvgFilter;
extern const QString kCsvFilter;
extern const QString kJsonFilter;

// The suffix of a name filter: "png" of "PNG-Bild (*.png)".
QString SuffixOf(const QString& filter);

// `folder` when files can be written into it; else the Documents folder when
// there is one, else the home folder: a dialog never starts in a folder that
// takes no files (the installed documents, /proc).
QString WritableFolder(const QString& folder);

// Asks for a file name in WritableFolder(`lastFolder`) (then the folder of the answer); empty
// when cancelled. The suffix of the chosen filter is added to a name without
// one of `filters`, and written to `*chosenSuffix`.
QString AskFileName(const Dialogs& dialogs, QWidget* parent, QString& lastFolder,
                    const QString& caption, const QString& proposal, const QStringList& filters,
                    QString* chosenSuffix);

// True when the file was written whole; else a German message with its
// likely reason, and an old file of that name stays as it was.
bool WriteFile(const QString& path, const QByteArray& bytes);

// `draw` on a white picture of `size` logical px at the device pixel `ratio`.
QImage DrawnPicture(Size size, double ratio, const DrawFunction& draw);

// The chart as a file of `suffix`: a PDF or SVG drawing titled `title`, else a
// PNG picture at `ratio`.
QByteArray ChartFileBytes(const QString& suffix, Size size, double ratio, const DrawFunction& draw,
                          const QString& title);

} // namespace df
