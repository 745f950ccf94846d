// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// The installed program as its desktop entry starts it: in the folder that
// the entry's Path= names, where the Info button must find the teaching
// document and open it.
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QUrl>
#include <chrono>

#include "ui/application.h"
#include "ui/main_window.h"

namespace {

// The value of `key` in the [Desktop Entry] group of `file`, empty when missing.
QString DesktopEntryValue(const QString& file, const QString& key) {
    QFile entry(file);
    if (!entry.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return {};
    }
    bool inGroup = false;
    while (!entry.atEnd()) {
        const QString line = QString::fromUtf8(entry.readLine()).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            inGroup = line == QLatin1String("[Desktop Entry]");
        } else if (inGroup && line.startsWith(key + QLatin1Char('='))) {
            return line.mid(key.size() + 1);
        }
    }
    return {};
}

} // namespace

class InstalledTest : public QObject {
    Q_OBJECT
public slots:
    void Open(const QUrl& url) { opened << url; }

private slots:
    void entryStartsTheInstalledProgram() {
        const QString exec = DesktopEntryValue(QStringLiteral(DF_INSTALLED_DESKTOP), "Exec");
        QVERIFY2(!exec.isEmpty(), DF_INSTALLED_DESKTOP);
        QCOMPARE(QStandardPaths::findExecutable(exec.section(QLatin1Char(' '), 0, 0)),
                 QStringLiteral("/usr/bin/druckflieger"));
    }

    void infoButtonShowsAndOpensTheInstalledDocument() {
        const QString path = DesktopEntryValue(QStringLiteral(DF_INSTALLED_DESKTOP), "Path");
        QVERIFY2(!path.isEmpty(), "no Path= in " DF_INSTALLED_DESKTOP);
        QVERIFY2(QDir::setCurrent(path), qPrintable(path));
        df::TForm1 form(std::chrono::milliseconds(0), std::chrono::milliseconds(0));
        // The URL handler below stands in for the desktop's PDF viewer, which
        // a build machine need not have.
        form.dialogs.HasPdfViewer = [] { return true; };
        auto* info = form.findChild<QPushButton*>(QStringLiteral("BtnInfo"));
        QVERIFY(info != nullptr);
        QVERIFY(info->isVisible());

        QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "Open");
        info->click();
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        QCOMPARE(opened, QList<QUrl>{QUrl::fromLocalFile(path + QStringLiteral("/Info.pdf"))});
    }

private:
    QList<QUrl> opened;
};

int main(int argc, char** argv) {
    df::Application application(argc, argv);
    df::Application::setQuitOnLastWindowClosed(false);
    InstalledTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_installed.moc"
