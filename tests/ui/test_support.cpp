// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "ui/application.h"
#include "ui/image_control.h"
#include "ui_test.h"

namespace {

constexpr const char* kResultNames[] = {"EdOptFill", "EdHmax",  "EdVel",   "EdTtot",
                                        "EdTasc",    "EdTdesc", "EdVtouch"};

} // namespace

QString StartedForm::Text(const char* name) const {
    return Get<QLineEdit>(name).text();
}

void StartedForm::SetText(const char* name, const QString& text) const {
    Get<QLineEdit>(name).setText(text);
}

QStringList StartedForm::Results() const {
    QStringList texts;
    for (const char* name : kResultNames) {
        texts << Text(name);
    }
    return texts;
}

QStringList StartedForm::Inputs() const {
    QStringList texts;
    for (const char* name : kInputNames) {
        texts << Text(name);
    }
    return texts;
}

bool StartedForm::FlightTabVisible() const {
    auto& pages = Get<QTabWidget>("PageControl1");
    return pages.isTabVisible(pages.indexOf(&Get("TabSheetF")));
}

const QImage& StartedForm::Picture(const char* name) const {
    return Get<df::ImageControl>(name).Picture();
}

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

QStringList MessagesOf(const std::function<void()>& action) {
    QStringList messages;
    WithModals(action, [&](QDialog& dialog) {
        if (auto* box = qobject_cast<QMessageBox*>(&dialog)) {
            messages << box->text();
        }
    });
    return messages;
}

int main(int argc, char** argv) {
    df::Application application(argc, argv);
    // The tests open and destroy many main windows; none of them ends the run.
    df::Application::setQuitOnLastWindowClosed(false);
    UiTest test;
    return QTest::qExec(&test, argc, argv);
}
