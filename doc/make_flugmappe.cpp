// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// Makes "Flugmappe Druckflieger" at build time:
// druckflieger-flugmappe FILE.pdf DRUCKFLIEGER-CLI TRACE.csv, the last the
// example's recorded flight that the document loads.
// Runs without a display (QT_QPA_PLATFORM=offscreen).
#include <QGuiApplication>
#include <QSaveFile>
#include <exception>
#include <iostream>

#include "canvas/fonts.h"
#include "doc/flugmappe.h"

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    const QStringList arguments = QGuiApplication::arguments();
    if (arguments.size() != 4) {
        std::cerr << "Aufruf: druckflieger-flugmappe DATEI.pdf DRUCKFLIEGER-CLI MESSREIHE.csv\n";
        return 2;
    }
    try {
        df::LoadProgramFonts();
        QSaveFile file(arguments[1]);
        if (!file.open(QIODevice::WriteOnly)) {
            std::cerr << "Kann " << arguments[1].toStdString()
                      << " nicht schreiben: " << file.errorString().toStdString() << '\n';
            return 1;
        }
        df::doc::WriteFlugmappe(file, arguments[2].toStdString(), arguments[3].toStdString());
        if (!file.commit()) {
            std::cerr << "Kann " << arguments[1].toStdString()
                      << " nicht schreiben: " << file.errorString().toStdString() << '\n';
            return 1;
        }
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
    return 0;
}
