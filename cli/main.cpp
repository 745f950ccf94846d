// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
#include <iostream>

#include <unistd.h>

#include <QFile>
#include <QGuiApplication>

#include "cli/cli.h"
#include "cli/messages.h"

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
    // Qt reads the arguments as UTF-8 and would write a file of a name that is
    // not UTF-8 under another name: such an argument is refused instead.
    for (int i = 1; i < argc; ++i) {
        const QByteArray given(argv[i]);
        if (QFile::encodeName(QFile::decodeName(given)) != given) {
            df::Report(std::cerr, "Das Argument " + df::Quoted(QFile::decodeName(given)) +
                                      " ist kein gültiges UTF-8; Dateinamen müssen UTF-8 sein "
                                      "(Hilfe: druckflieger-cli --help)");
            return df::kExitRejected;
        }
    }
    return df::RunCli(QCoreApplication::arguments(), std::cout, std::cerr,
                      isatty(STDERR_FILENO) == 1);
}
