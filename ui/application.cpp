// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/application.h"

#include <QAbstractButton>
#include <QLibraryInfo>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>
#include <QTranslator>

#include "canvas/fonts.h"

// The resources live in this static library; the linker keeps their
// initialiser only when something calls it.
static void InitResources() {
    Q_INIT_RESOURCE(about);
}

namespace df {

void InitUiResources() {
    static const bool done = [] {
        InitResources();
        return true;
    }();
    (void)done;
}

void ShowMessage(QMessageBox::Icon icon, const QString& text) {
    QMessageBox box(icon, QString::fromUtf8(kProgramCaption), text, QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void ReportError(const std::exception& error) {
    for (QWidget* widget : QApplication::allWidgets()) {
        if (auto* button = qobject_cast<QAbstractButton*>(widget); button && button->isDown()) {
            button->setDown(false); // also stops its auto-repeat
            // No longer pressed either: the mouse, still held, must not press it again.
            QMouseEvent release(QEvent::MouseButtonRelease, QPointF(-1, -1), QPointF(-1, -1),
                                Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(button, &release);
        }
    }
    ShowMessage(QMessageBox::Critical, QString::fromUtf8(error.what()));
}

QIcon ProgramIcon() {
    InitUiResources();
    QSvgRenderer renderer(QStringLiteral(":/druckflieger.svg"));
    QIcon icon;
    for (const int side : {16, 24, 32, 48, 64, 128, 256}) {
        QPixmap pixmap(side, side);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        renderer.render(&painter);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QStringLiteral("druckflieger"));
    setDesktopFileName(QStringLiteral("de.druckflieger.Druckflieger"));
    LoadProgramFonts();
    const QLocale german(QLocale::German, QLocale::Germany);
    QLocale::setDefault(german);
    auto* translator = new QTranslator(this);
    if (translator->load(german, QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        installTranslator(translator);
    }
    setWindowIcon(ProgramIcon());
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
