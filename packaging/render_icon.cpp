// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// Renders the program's SVG icon as PNG icons at build time:
// druckflieger-render-icon ICON.svg OUTDIR SIZE... writes OUTDIR/SIZExSIZE/druckflieger.png.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <QSvgRenderer>
#include <iostream>

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    const QStringList arguments = QGuiApplication::arguments();
    // arguments[0] is the program, so at least one size must follow the SVG and the folder; usage
    // errors exit with 2, and an unreadable SVG or a failed write exits with 1.
    if (arguments.size() < 4) {
        std::cerr << "Aufruf: druckflieger-render-icon SYMBOL.svg ZIELORDNER GRÖSSE...\n";
        return 2;
    }
    QSvgRenderer svg(arguments[1]);
    if (!svg.isValid()) {
        std::cerr << "Kein gültiges SVG: " << arguments[1].toStdString() << '\n';
        return 1;
    }
    for (qsizetype i = 3; i < arguments.size(); ++i) {
        // toInt gives 0 for a text that is no number, so "abc" is turned away here just like 0 or
        // a negative size.
        const int size = arguments[i].toInt();
        if (size <= 0) {
            std::cerr << "Ungültige Größe: " << arguments[i].toStdString() << '\n';
            return 2;
        }
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            // The painter's scope ends before the save so that its drawing is finished; render
            // scales the SVG onto the whole transparent image.
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            svg.render(&painter);
        }
        const QString folder = QStringLiteral("%1/%2x%2").arg(arguments[2]).arg(size);
        QSaveFile file(folder + QStringLiteral("/druckflieger.png"));
        // With out and 48, this writes out/48x48/druckflieger.png; commit puts the written file in
        // place, and the first failing size ends the run with the earlier sizes kept.
        if (!QDir().mkpath(folder) || !file.open(QIODevice::WriteOnly) ||
            !image.save(&file, "PNG") || !file.commit()) {
            std::cerr << "Kann " << file.fileName().toStdString() << " nicht schreiben\n";
            return 1;
        }
    }
    return 0;
}
