// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/application.h"

#include <algorithm>

#include <QAbstractButton>
#include <QClipboard>
#include <QLibraryInfo>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QShortcut>
#include <QSvgRenderer>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QTranslator>

#include "canvas/fonts.h"
#include "ui/zoom.h"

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

void ShowMessage(QMessageBox::Icon icon, const QString& text, const QString& explanation) {
    QMessageBox box(icon, QString::fromUtf8(kProgramCaption), text, QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    box.setInformativeText(explanation.toHtmlEscaped());
    box.setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Ctrl+C copies the whole message, as on Windows; Qt does that only there.
    auto* copy = new QShortcut(QKeySequence::Copy, &box);
    QObject::connect(copy, &QShortcut::activated, &box, [&box] {
        QStringList parts{box.text()};
        if (!box.informativeText().isEmpty()) {
            parts << QTextDocumentFragment::fromHtml(box.informativeText()).toPlainText();
        }
        QGuiApplication::clipboard()->setText(parts.join(QStringLiteral("\n\n")));
    });
    box.exec();
}

namespace {

// The first position of `pos` with `size` px in the `extent` px from `low`,
// nearest to `pos`; `low` when it does not fit.
int Fit(int pos, int size, int low, int extent) {
    return std::max(low, std::min(pos, low + extent - size));
}

} // namespace

QPoint FitOnScreen(const QRect& frame, const QRect& available) {
    return {Fit(frame.left(), frame.width(), available.left(), available.width()),
            Fit(frame.top(), frame.height(), available.top(), available.height())};
}

void KeepWhole(QWidget& window) {
    if (const QScreen* screen = window.screen()) {
        KeepWhole(window, screen->availableGeometry());
    }
}

QAction* NewWindowAction(QObject* owner, const char* name, const QString& text,
                         const QList<QKeySequence>& shortcuts) {
    auto* action = new QAction(text, owner);
    action->setObjectName(QString::fromUtf8(name));
    action->setShortcuts(shortcuts);
    action->setShortcutContext(Qt::WindowShortcut);
    return action;
}

void AddMenuSeparator(std::initializer_list<QWidget*> widgets) {
    for (QWidget* widget : widgets) {
        auto* separator = new QAction(widget);
        separator->setSeparator(true);
        widget->addAction(separator);
    }
}

QRect FrameOf(const QWidget& window) {
    const QRect frame = window.frameGeometry();
    if (frame != window.geometry() || window.windowFlags().testFlag(Qt::FramelessWindowHint) ||
        QGuiApplication::platformName() == QLatin1String("offscreen")) {
        return frame;
    }
    constexpr int kBorder = 8;    // px, assumed on the left, right and bottom
    constexpr int kTitleBar = 32; // px, assumed above
    return frame.adjusted(-kBorder, -kTitleBar, kBorder, kBorder);
}

void KeepWhole(QWidget& window, const QRect& available) {
    const QSize frame = FrameOf(window).size() - window.size();
    const QSize room = available.size() - frame;
    if (window.width() > room.width() || window.height() > room.height()) {
        const QSize smaller = window.size().boundedTo(room);
        window.setMinimumSize(window.minimumSize().boundedTo(smaller));
        window.resize(smaller);
    }
    const QRect placed = FrameOf(window);
    window.move(window.pos() + (FitOnScreen(placed, available) - placed.topLeft()));
}

void ReportError(const std::exception& error, const QString& explanation) {
    for (QWidget* widget : QApplication::allWidgets()) {
        if (auto* button = qobject_cast<QAbstractButton*>(widget); button && button->isDown()) {
            button->setDown(false); // also stops its auto-repeat
            // No longer pressed either: the mouse, still held, must not press it again.
            QMouseEvent release(QEvent::MouseButtonRelease, QPointF(-1, -1), QPointF(-1, -1),
                                Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(button, &release);
        }
    }
    ShowMessage(QMessageBox::Critical, QString::fromUtf8(error.what()), explanation);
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
    // The settings live under this name, not under Qt's "Unknown Organization".
    setOrganizationName(QStringLiteral("Druckflieger"));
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
    if (event->type() == QEvent::WindowActivate && receiver->isWidgetType()) {
        PopupsFollow(*static_cast<QWidget*>(receiver));
    }
    if (event->type() == QEvent::Show && receiver->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(receiver);
        if (qobject_cast<QDialog*>(widget) != nullptr && widget->isWindow()) {
            // A dialog's size is settled once it is shown, its frame once the
            // window manager has framed it: keep it whole then, and again.
            QTimer::singleShot(0, widget, [widget] { KeepWhole(*widget); });
            QTimer::singleShot(300, widget, [widget] { KeepWhole(*widget); });
        }
    }
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        ReportError(error);
        return false;
    }
}

} // namespace df
