// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up, the Start action and the error report.
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include "model/records.h"
#include "platform/errors.h"
#include "ui/about_box.h"
#include "ui_test.h"

namespace {

// The results of the default inputs.
const QStringList kDefaultResults = {" 0,74 l",    "  40,72 m",  " 37,2 m/s", "    5,82 s",
                                     "    2,67 s", "    3,15 s", "-22,01 m/s"};

// Makes a fresh folder the working directory for the lifetime of the object.
class WorkingDirectory {
public:
    // folder_ is created before previous_ is set, and the destructor restores the old directory
    // before QTemporaryDir removes the folder, so the process never stands in a removed directory.
    WorkingDirectory() : previous_(QDir::currentPath()) { QDir::setCurrent(folder_.path()); }
    ~WorkingDirectory() { QDir::setCurrent(previous_); }
    WorkingDirectory(const WorkingDirectory&) = delete;
    WorkingDirectory& operator=(const WorkingDirectory&) = delete;

    QString InfoPdf() const { return folder_.filePath(QStringLiteral("Info.pdf")); }

    // Opening for writing creates an empty file, which is enough for a check of existence; removal
    // counts as done when the file was already absent. A failed QVERIFY returns from this function
    // and fails the test.
    void SetInfoPdf(bool present) const {
        QFile file(InfoPdf());
        if (present) {
            QVERIFY(file.open(QIODevice::WriteOnly));
        } else {
            QVERIFY(!file.exists() || file.remove());
        }
    }
    // A directory named like the file, to check that only a file counts as present.
    void MakeInfoPdfFolder() const {
        QVERIFY(QDir(folder_.path()).mkdir(QStringLiteral("Info.pdf")));
    }

private:
    QTemporaryDir folder_;
    QString previous_;
};

// Blank means equal to an image of the same size and format filled with white: a single other
// pixel makes it not blank.
bool IsBlank(const QImage& image) {
    QImage white(image.size(), image.format());
    white.fill(Qt::white);
    return image == white;
}

// A receiver whose event handler lets an error escape.
class Throwing : public QObject {
public:
    // Throws from every event it gets, so the error leaves through Qt's event delivery.
    bool event(QEvent* /*event*/) override { throw df::OverflowError(); }
};

} // namespace

void UiTest::startUpShowsResultsChartsAndButtons_data() {
    QTest::addColumn<bool>("infoPdf");
    QTest::addColumn<bool>("folder"); // a folder of that name instead of the file
    QTest::newRow("without Info.pdf") << false << false;
    QTest::newRow("with Info.pdf") << true << false;
    // Here infoPdf is false, so the Info button must stay hidden although a folder of that name
    // exists.
    QTest::newRow("a folder named Info.pdf") << false << true;
}

void UiTest::startUpShowsResultsChartsAndButtons() {
    QFETCH(bool, infoPdf);
    QFETCH(bool, folder);
    const WorkingDirectory directory;
    if (folder) {
        directory.MakeInfoPdfFolder();
    } else {
        directory.SetInfoPdf(infoPdf);
    }
    const StartedForm started;

    // The results of the inputs the form starts with, computed by the first Start.
    QCOMPARE(started.Results(), kDefaultResults);
    QVERIFY(started.FlightTabVisible());
    QCOMPARE(started.Get<QTabWidget>("PageControl1").currentWidget(), &started.Get("TabSheetO"));
    QVERIFY(!IsBlank(started.Picture("ImageF")));
    QVERIFY(!IsBlank(started.Picture("ImageO")));
    QVERIFY(started.form.isVisible());
    for (const char* name : {"BtnStart", "BtnAbout", "BtnClose"}) {
        QVERIFY2(started.Get(name).isVisible(), name);
    }
    // Shown exactly when the file was there at start-up.
    QCOMPARE(started.Get("BtnInfo").isVisible(), infoPdf);

    // The folder row stops here, since SetInfoPdf cannot create a file where the folder stands.
    if (folder) {
        return;
    }
    // The file is looked for once, at start-up.
    directory.SetInfoPdf(!infoPdf);
    // A Start after the file appeared or vanished must leave the button as it was.
    started.Get<QPushButton>("BtnStart").click();
    QCOMPARE(started.Get("BtnInfo").isVisible(), infoPdf);
}

void UiTest::splashOutlivesFadeAndClosesByItsTimer() {
    const df::TForm1 form(std::chrono::milliseconds(10), std::chrono::milliseconds(80));
    // QPointer turns null when the box is deleted, which the QTRY_VERIFY waits for while it runs
    // the event loop.
    QPointer<df::TAboutBox> splash;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<df::TAboutBox*>(window);
        if (box != nullptr && box->isVisible()) {
            splash = box;
        }
    }
    // Its timer is due long before the fade-in ends, but ticks only in the loop.
    QVERIFY(splash != nullptr);
    QVERIFY(splash->windowFlags().testFlag(Qt::FramelessWindowHint));
    QVERIFY(splash->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // The splash has no OK button.
    QVERIFY(!splash->BitBtn1->isVisible());
    QTRY_VERIFY(splash.isNull());
}

void UiTest::badFieldLeavesEverythingAndWarnsFirst_data() {
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("warned");
    QTest::newRow("point instead of comma")
        << QStringList{"EdVol"} << QStringList{"1.5"} << "EdVol";
    QTest::newRow("empty mass") << QStringList{"EdMass"} << QStringList{""} << "EdMass";
    QTest::newRow("zero pressure") << QStringList{"EdPress"} << QStringList{"0"} << "EdPress";
    QTest::newRow("negative rocket diameter")
        << QStringList{"EdDiaRak"} << QStringList{"-9"} << "EdDiaRak";
    QTest::newRow("nozzle diameter that is 0 in 32 bits")
        << QStringList{"EdDiaDü"} << QStringList{"1E-50"} << "EdDiaDü";
    QTest::newRow("letters in cw") << QStringList{"EdCw"} << QStringList{"abc"} << "EdCw";
    // EdPress is warned although EdCw is set first.
    QTest::newRow("two bad fields: the first one")
        << QStringList{"EdCw", "EdPress"} << QStringList{"abc", "-1"} << "EdPress";
}

void UiTest::badFieldLeavesEverythingAndWarnsFirst() {
    QFETCH(QStringList, fields);
    QFETCH(QStringList, texts);
    QFETCH(QString, warned);
    const StartedForm started;
    // A hidden tab must stay hidden, so hide the one the first Start showed.
    auto& pages = started.Get<QTabWidget>("PageControl1");
    // Hidden by hand here, so a Start that shows the flight tab fails the check below.
    pages.setTabVisible(pages.indexOf(&started.Get("TabSheetF")), false);
    started.SetText("EdVol", QStringLiteral("2,0")); // a Start that ran on would change the results
    for (qsizetype i = 0; i < fields.size(); ++i) {
        started.SetText(fields[i].toUtf8().constData(), texts[i]);
    }
    // Focus starts on the Start button, so the focus check proves that the warning moved it to the
    // field.
    started.Get("BtnStart").setFocus();
    const QStringList results = started.Results();
    // Copies, so later drawing cannot change the pictures compared against.
    const QImage flight = started.Picture("ImageF").copy();
    const QImage optimum = started.Picture("ImageO").copy();

    const QStringList messages = MessagesOf([&] { started.Get<QPushButton>("BtnStart").click(); });

    QCOMPARE(messages, QStringList());
    QCOMPARE(started.Results(), results);
    QVERIFY(started.Picture("ImageF") == flight);
    QVERIFY(started.Picture("ImageO") == optimum);
    QVERIFY(!started.FlightTabVisible());
    QCOMPARE(started.form.focusWidget()->objectName(), warned);
}

void UiTest::infoButtonOpensTheLocalFile() {
    const WorkingDirectory folder;
    folder.SetInfoPdf(true);
    const StartedForm started;
    // Reports a PDF viewer, and the catcher's Open slot takes every file URL, so nothing is opened
    // for real; the handler is removed before the check, so later tests see the default.
    started.form.dialogs.HasPdfViewer = [] { return true; };
    UrlCatcher desktop;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &desktop, "Open");
    started.Get<QPushButton>("BtnInfo").click();
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    QCOMPARE(desktop.urls, QList<QUrl>{QUrl::fromLocalFile(folder.InfoPdf())});
}

void UiTest::closeButtonClosesTheWindow() {
    const StartedForm started;
    started.Get<QPushButton>("BtnClose").click();
    QVERIFY(!started.form.isVisible());
}

void UiTest::overflowingStartIsReportedAndProgramGoesOn() {
    const StartedForm started;
    // 1E39 lies beyond the largest float, about 3.4E38.
    started.SetText("EdVol", QStringLiteral("1E39"));
    const QStringList messages = MessagesOf([&] { started.Get<QPushButton>("BtnStart").click(); });
    QCOMPARE(messages, QStringList{QStringLiteral("Gleitkommaüberlauf")});
    // The failed Start leaves the last good results in place.
    QCOMPARE(started.Results(), kDefaultResults);

    started.SetText("EdVol", QStringLiteral("2,0"));
    QCOMPARE(MessagesOf([&] { started.Get<QPushButton>("BtnStart").click(); }), QStringList());
    QCOMPARE_NE(started.Text("EdOptFill"), kDefaultResults[0]);
    // A following good Start stores its volume, the field's 2,0 as 0.002.
    QCOMPARE(df::RocketParameters.Volume, 0.002f);
}

void UiTest::errorEscapingAnEventIsReported() {
    Throwing receiver;
    QEvent event(QEvent::User);
    const QStringList messages =
        MessagesOf([&] { QCoreApplication::sendEvent(&receiver, &event); });
    // The error escaping the event gets the same report as the overflowing Start.
    QCOMPARE(messages, QStringList{QStringLiteral("Gleitkommaüberlauf")});
}
