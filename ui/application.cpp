// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/application.h"

#include <QMessageBox>

#include "canvas/fonts.h"

namespace df {

void ReportError(const std::exception& error) {
    QMessageBox box(QMessageBox::Critical, QString::fromUtf8(kProgramCaption),
                    QString::fromUtf8(error.what()), QMessageBox::Ok);
    box.exec();
}

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QStringLiteral("druckflieger"));
    setDesktopFileName(QStringLiteral("de.druckflieger.Druckflieger"));
    LoadProgramFonts();
}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        ReportError(error);
        return false;
    }
}

} // namespace df
