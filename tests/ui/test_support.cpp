// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "ui/application.h"
#include "ui/image_control.h"
#include "ui_test.h"

namespace {

// The seven result fields, in the order Results() returns their texts.
constexpr const char* kResultNames[] = {"EdOptFill", "EdHmax",  "EdVel",   "EdTtot",
                                        "EdTasc",    "EdTdesc", "EdVtouch"};

// Fails the running test with the text of a modal dialog or a menu that has
// stood open for kStuck: nothing in a test waits that long for a human, and
// without this ctest would wait for its time limit. WithModals answers its
// dialogs within milliseconds.
class ModalWatchdog : public QObject {
public:
    // Polls every 100 ms on the application's event loop, so a window left open is caught between
    // 2.0 and about 2.1 seconds after a check first sees it.
    ModalWatchdog() {
        timer_.setInterval(100);
        connect(&timer_, &QTimer::timeout, this, [this] { Check(); });
        timer_.start();
    }

private:
    static constexpr qint64 kStuckMs = 2000;

    // A popup is checked before a modal dialog, so a menu opened from a dialog is the one that is
    // timed. Any change of the open widget, including to none, restarts the clock: only the same
    // widget seen by checks at least kStuckMs apart fails the test.
    void Check() {
        QWidget* open = QApplication::activePopupWidget();
        if (open == nullptr) {
            open = QApplication::activeModalWidget();
        }
        if (open != seen_) {
            seen_ = open;
            clock_.start();
            return;
        }
        if (open == nullptr || clock_.elapsed() < kStuckMs) {
            return;
        }
        // A message box reports its text and informative text; any other widget reports only its
        // window title.
        QString text = open->windowTitle();
        if (auto* box = qobject_cast<QMessageBox*>(open)) {
            text = box->text() + QLatin1Char(' ') + box->informativeText();
        }
        // Forgets the widget, so if it stays active after closing, it gets a fresh kStuckMs rather
        // than failing again at the next check.
        seen_ = nullptr;
        open->close();
        // Rejecting ends the dialog's exec(), so the code of the test that opened it can go on and
        // finish.
        if (auto* dialog = qobject_cast<QDialog*>(open)) {
            dialog->reject();
        }
        // Records the failure for the test function running now, naming the widget's class and its
        // trimmed text.
        QTest::qFail(qPrintable(QStringLiteral("unexpected %1 left open: %2")
                                    .arg(QString::fromUtf8(open->metaObject()->className()),
                                         text.trimmed())),
                     __FILE__, __LINE__);
    }

    QTimer timer_;
    QPointer<QWidget> seen_;
    QElapsedTimer clock_;
};

// Qt's offscreen platform with one 1920 x 1080 screen at 96 dpi, a projector's.
void UseProjectorScreen(const QTemporaryDir& folder) {
    // Only the offscreen platform takes the screen file; any other platform keeps its real
    // screens.
    if (qgetenv("QT_QPA_PLATFORM") != "offscreen") {
        return;
    }
    const QString config = folder.filePath(QStringLiteral("screens.json"));
    QFile file(config);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(R"({"screens": [{"name": "projector", "x": 0, "y": 0, "width": 1920,
                       "height": 1080, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
        file.close();
        // Takes effect only because main calls this before the application is built. If the file
        // cannot be written, the platform stays plain offscreen.
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toLocal8Bit());
    }
}

} // namespace

QString StartedForm::Text(const char* name) const {
    return Get<QLineEdit>(name).text();
}

void StartedForm::SetText(const char* name, const QString& text) const {
    Get<QLineEdit>(name).setText(text);
}

// Seven texts, in the order of kResultNames.
QStringList StartedForm::Results() const {
    QStringList texts;
    for (const char* name : kResultNames) {
        texts << Text(name);
    }
    return texts;
}

// One text for each name of kInputNames, in that order.
QStringList StartedForm::Inputs() const {
    QStringList texts;
    for (const char* name : kInputNames) {
        texts << Text(name);
    }
    return texts;
}

bool StartedForm::FlightTabVisible() const {
    auto& pages = Get<QTabWidget>("PageControl1");
    // Finds the index of TabSheetF within PageControl1 and asks whether that tab is shown.
    return pages.isTabVisible(pages.indexOf(&Get("TabSheetF")));
}

const QImage& StartedForm::Picture(const char* name) const {
    return Get<df::ImageControl>(name).Picture();
}

// The 5 ms timer fires only while an event loop runs, that is inside a dialog's exec() or a wait
// within `action`. Each visible modal dialog is counted, handed to onModal, then rejected if
// onModal left it open, so `action` can return. Returns the count; the timer stops when this
// function returns.
int WithModals(const std::function<void()>& action, const std::function<void(QDialog&)>& onModal) {
    int opened = 0;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr || !dialog->isVisible()) {
            return;
        }
        ++opened;
        if (onModal) {
            onModal(*dialog);
        }
        if (dialog->isVisible()) {
            dialog->reject();
        }
    });
    poll.start();
    action();
    return opened;
}

// Other dialogs are rejected but not recorded; message texts come in the order the boxes opened.
QStringList MessagesOf(const std::function<void()>& action) {
    QStringList messages;
    WithModals(action, [&](QDialog& dialog) {
        if (auto* box = qobject_cast<QMessageBox*>(&dialog)) {
            messages << box->text();
        }
    });
    return messages;
}

// Opens the control's context menu as a right click at its centre would, e.g. at (50, 10) for a
// 100 x 20 control, and answers the menu from inside its loop. Items are matched without their '&'
// marks; with duplicates the last wins. An empty item only closes the menu and returns true; if no
// menu opens or no item matches, the result is false.
bool ChooseInContextMenu(QWidget& control, const QString& item) {
    bool found = item.isEmpty();
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr) {
            return;
        }
        // Stopped before anything else, so an item that opens another menu is not answered by this
        // poll.
        poll.stop();
        QAction* chosen = nullptr;
        for (QAction* action : menu->actions()) {
            if (!item.isEmpty() && action->text().remove(QLatin1Char('&')) == item) {
                chosen = action;
            }
        }
        // As a click does: the menu closes, then its item acts.
        menu->close();
        if (chosen != nullptr) {
            found = true;
            chosen->trigger();
        }
    });
    poll.start();
    const QPoint at(control.width() / 2, control.height() / 2);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, control.mapToGlobal(at));
    QCoreApplication::sendEvent(&control, &event);
    return found;
}

int main(int argc, char** argv) {
    // The zoom the window remembers lives here, never in the user's settings.
    const QTemporaryDir folder;
    // Every QSettings file of the run goes to the temporary folder, which is removed when main
    // returns.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path());
    UseProjectorScreen(folder);
    df::Application application(argc, argv);
    // The tests open and destroy many main windows; none of them ends the run.
    df::Application::setQuitOnLastWindowClosed(false);
    // Built after the application so that its timer runs on the application's event loop for the
    // whole run.
    const ModalWatchdog watchdog;
    UiTest test;
    return QTest::qExec(&test, argc, argv);
}
