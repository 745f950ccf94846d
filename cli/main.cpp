// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
#include <iostream>

#include <unistd.h>

#include <QGuiApplication>

#include "cli/cli.h"

namespace {
// The tool speaks only through its own German messages: Qt's notes (no
// runtime folder, no screen, an encoder's complaint) are no concern of its users.
void KeepQtQuiet(QtMsgType, const QMessageLogContext&, const QString&) {}
} // namespace

int main(int argc, char** argv) {
    // Headless: the charts are drawn into pictures, never onto a screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(KeepQtQuiet);
    const QGuiApplication app(argc, argv);
    return df::RunCli(QCoreApplication::arguments(), std::cout, std::cerr,
                      isatty(STDERR_FILENO) == 1);
}
