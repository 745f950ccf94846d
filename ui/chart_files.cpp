// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/chart_files.h"

#include <QBuffer>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPrintDialog>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryFile>

#include "canvas/qimage_canvas.h"
#include "ui/application.h"
#include "ui/image_control.h"

namespace df {

// Each filter must keep the "(*.ext)" form, because SuffixOf reads the suffix back out of the text
// after "*." and before ")".
const QString kPngFilter = QStringLiteral("PNG-Bild (*.png)");
const QString kPdfFilter = QStringLiteral("PDF-Dokument (*.pdf)");
const QString kSvgFilter = QStringLiteral("SVG-Grafik (*.svg)");
const QString kCsvFilter = QStringLiteral("CSV-Tabelle (*.csv)");
const QString kJsonFilter = QStringLiteral("Raketensatz (*.json)");

Dialogs SystemDialogs() {
    Dialogs dialogs;
    // `chosen` carries the preselected filter into the dialog and the filter the user picked back
    // out.
    dialogs.SaveFileName = [](QWidget* parent, const QString& caption, const QString& proposal,
                              const QStringList& filters, QString* chosen) {
        // Qt takes the filters as one string with ";;" between them, so the list is joined just
        // before the call.
        return QFileDialog::getSaveFileName(parent, caption, proposal,
                                            filters.join(QStringLiteral(";;")), chosen);
    };
    dialogs.OpenFileName = [](QWidget* parent, const QString& caption, const QString& folder,
                              const QStringList& filters) {
        return QFileDialog::getOpenFileName(parent, caption, folder,
                                            filters.join(QStringLiteral(";;")));
    };
    // The dialog sets up `printer` in place; only an accepted dialog returns true.
    dialogs.SetUpPrinter = [](QWidget* parent, QPrinter& printer) {
        QPrintDialog dialog(&printer, parent);
        return dialog.exec() == QDialog::Accepted;
    };
    return dialogs;
}

// For "PNG-Bild (*.png)" the part after the first "*." is "png)", and the part of that before ")"
// is "png". A filter without "*." gives an empty suffix.
QString SuffixOf(const QString& filter) {
    return filter.section(QStringLiteral("*."), 1).section(QLatin1Char(')'), 0, 0);
}

// The given folder is tried first, then the Documents folder. The first candidate that is a folder
// and takes a real temporary file is returned as an absolute path. The home folder is the fallback
// and is not probed.
QString WritableFolder(const QString& folder) {
    for (const QString& candidate :
         {folder, QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)}) {
        // Tried, not judged from the permissions: root may write a read-only
        // folder's bits, yet no file into /proc.
        QTemporaryFile probe(QDir(candidate).filePath(QStringLiteral("df-XXXXXX")));
        // open() is reached only after the emptiness and folder checks, so no probe file is ever
        // created for an empty or missing candidate.
        if (!candidate.isEmpty() && QFileInfo(candidate).isDir() && probe.open()) {
            return QFileInfo(candidate).absoluteFilePath();
        }
    }
    return QDir::homePath();
}

QString AskFileName(const Dialogs& dialogs, QWidget* parent, QString& lastFolder,
                    const QString& caption, const QString& proposal, const QStringList& filters,
                    QString* chosenSuffix) {
    // `filters` must hold at least one entry; the first one is preselected.
    QString chosen = filters.front();
    // The proposal is placed in a folder that takes files, so the dialog never opens in a
    // read-only one.
    QString path = dialogs.SaveFileName(
        parent, caption, QDir(WritableFolder(lastFolder)).filePath(proposal), filters, &chosen);
    // On cancel, neither `lastFolder` nor `*chosenSuffix` changes.
    if (path.isEmpty()) {
        return {};
    }
    // Suppose the user picks the PNG filter and types "plan.PDF". The suffix lowers to "pdf",
    // which matches the PDF filter, so "pdf" wins and nothing is appended. If the user types
    // "plan.txt" instead, no filter matches, so "png" is kept and the path becomes "plan.txt.png".
    const QString suffix = QFileInfo(path).suffix().toLower();
    *chosenSuffix = SuffixOf(chosen);
    for (const QString& filter : filters) {
        if (SuffixOf(filter) == suffix) {
            *chosenSuffix = suffix;
        }
    }
    // A name without any suffix always falls here and gets the chosen filter's suffix.
    if (suffix != *chosenSuffix) {
        path += QLatin1Char('.') + *chosenSuffix;
    }
    // The next dialog starts where this answer was saved.
    lastFolder = QFileInfo(path).absolutePath();
    return path;
}

// QSaveFile replaces the target only on commit(). A failed open, a short write or a failed commit
// therefore leaves any old file untouched and counts as failure.
bool WriteFile(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit()) {
        return true;
    }
    const QString folder = QFileInfo(path).absolutePath();
    // Probing the folder again tells the two reasons apart. If WritableFolder picks another
    // folder, the folder itself refuses files. Because AskFileName passes the remembered folder
    // through WritableFolder, the next dialog starts in `writable`, as the message says.
    const QString writable = WritableFolder(folder);
    ShowMessage(
        QMessageBox::Warning,
        QStringLiteral("Die Datei „%1“ konnte nicht gespeichert werden.")
            .arg(QDir::toNativeSeparators(path)),
        writable != folder
            ? QStringLiteral("In den Ordner „%1“ kann nichts gespeichert werden: Er ist "
                             "schreibgeschützt oder fehlt. Das nächste Speichern beginnt "
                             "im Ordner „%2“.")
                  .arg(QDir::toNativeSeparators(folder), QDir::toNativeSeparators(writable))
            : QStringLiteral("Der Datenträger ist voll, oder die Datei ist schreibgeschützt "
                             "oder in einem anderen Programm geöffnet."));
    return false;
}

// Nothing is caught here: an exception from `draw` leaves this function.
QImage DrawnPicture(Size size, double ratio, const DrawFunction& draw) {
    QImage picture = ImageControl::NewPicture(QSize(size.cx, size.cy), ratio);
    QImageCanvas canvas(picture);
    draw(canvas);
    return picture;
}

// The suffix is compared in lower case, as AskFileName delivers it. Every suffix other than "pdf"
// and "svg" yields PNG bytes.
QByteArray ChartFileBytes(const QString& suffix, Size size, double ratio, const DrawFunction& draw,
                          const QString& title) {
    if (suffix == QLatin1String("pdf")) {
        return RenderPdf(size, draw, title);
    }
    if (suffix == QLatin1String("svg")) {
        return RenderSvg(size, draw, title);
    }
    QByteArray bytes;
    // The buffer writes straight into `bytes`, so once save() returns, the array holds the encoded
    // picture.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    DrawnPicture(size, ratio, draw).save(&buffer, "PNG");
    return bytes;
}

} // namespace df
