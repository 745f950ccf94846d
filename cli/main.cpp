// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
#include <iostream>

#include <QGuiApplication>

#include "cli/cli.h"

namespace {
// The tool speaks only through its own German messages; Qt's notes about the
// headless session (no runtime folder, no screen) are no concern of its users.
void KeepQtQuiet(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg) {
        std::cerr << message.toStdString() << '\n';
    }
}
} // namespace

int main(int argc, char** argv) {
    // Headless: the charts are drawn into pictures, never onto a screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(KeepQtQuiet);
    const QGuiApplication app(argc, argv);
    return df::RunCli(QCoreApplication::arguments(), std::cout, std::cerr);
}
