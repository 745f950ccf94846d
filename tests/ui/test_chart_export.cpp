// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// The charts and their values out of the window: the chart pages' context
// menu, the files it writes, the report, the crosshair's readout.
#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QSvgGenerator>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>

#include "charts/flight_chart.h"
#include "model/flight_laws.h"
#include "model/records.h"
#include "model/result_texts.h"
#include "model/value_tables.h"
#include "platform/checked.h"
#include "platform/numtext.h"
#include "ui/image_control.h"
#include "ui/report.h"
#include "ui_test.h"

namespace {

// A started window whose file dialog answers with `answer` (a name in a
// fresh folder, or empty for Cancel) and counts how often it was asked.
struct ExportFixture {
    // The started window whose actions the tests trigger.
    StartedForm started;
    QTemporaryDir folder;
    // The name the dialog returns; empty means Cancel.
    QString answer;
    QString filter; // the filter the user picks; empty keeps the proposed one
    // How many save dialogs were asked for; tests that refuse early expect 0.
    int asked = 0;
    QString proposed; // the file the last dialog proposed

    ExportFixture() {
        // The lambda captures `this`, so the fixture must stay where it was built and must not be
        // copied or moved.
        started.form.dialogs.SaveFileName =
            [this](QWidget*, const QString&, const QString& proposal, const QStringList& filters,
                   QString* chosen) -> QString {
            ++asked;
            proposed = proposal;
            // The filter is picked only if the dialog offers it; otherwise *chosen keeps the
            // proposed one.
            if (!filter.isEmpty() && filters.contains(filter)) {
                *chosen = filter;
            }
            // As Qt's dialog: a floating-point flag of its own arithmetic left raised.
            df::RaiseFpuFlag(df::FpuFlag::Invalid);
            return answer;
        };
    }
    void Show(const char* page) const {
        // Brings the named page to the front of PageControl1.
        started.Get<QTabWidget>("PageControl1").setCurrentWidget(&started.Get(page));
    }
    // The messages of `action`; the flags a dialog left raised are cleared
    // after it, as the next event handler does.
    QStringList Trigger(const char* action) const {
        const QStringList messages =
            MessagesOf([&] { started.form.findChild<QAction*>(action)->trigger(); });
        df::ClearFpuFlags();
        return messages;
    }
    QByteArray Written(const QString& name) const {
        QFile file(folder.filePath(name));
        // A missing or unreadable file gives an empty array, so the later prefix checks fail
        // instead of throwing.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

QImage Rgb(const QImage& image) {
    // QImage equality also compares formats, so both sides are converted to RGB32 before comparing
    // pixels.
    return image.convertToFormat(QImage::Format_RGB32);
}

} // namespace

void UiTest::chartMenuIsGerman() {
    const StartedForm started;
    // Both chart controls must carry the same menu.
    for (const char* image : {"ImageF", "ImageO"}) {
        QWidget& control = started.Get(image);
        QCOMPARE(control.contextMenuPolicy(), Qt::ActionsContextMenu);
        QStringList texts;
        for (const QAction* action : control.actions()) {
            // Separators are written as "--" so the comparison covers the menu's structure, not
            // just its texts.
            texts << (action->isSeparator() ? QStringLiteral("--") : action->text());
        }
        QCOMPARE(texts, (QStringList{"Bild &kopieren", "Bild &speichern unter …",
                                     "&Werte speichern unter …", "--", "Bericht &drucken …",
                                     "Bericht als &PDF speichern …", "--", "&Modell und Messung …",
                                     "--", "&Ansicht"}));
    }
    QCOMPARE(started.form.findChild<QAction*>("ActCopyChart")->shortcut(),
             QKeySequence(QKeySequence::Copy));
}

void UiTest::chartLeavesTheWindowWithoutCrosshair_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("how"); // clipboard, or the filter picked for the file
    QTest::addColumn<QByteArray>("start");
    // Clipboard rows expect no file, so their start bytes are empty.
    QTest::newRow("flight to the clipboard") << "TabSheetF"
                                             << "clipboard" << QByteArray();
    QTest::newRow("optimum to the clipboard") << "TabSheetO"
                                              << "clipboard" << QByteArray();
    QTest::newRow("flight as PNG") << "TabSheetF"
                                   << "PNG-Bild (*.png)" << QByteArray("\x89PNG");
    QTest::newRow("optimum as PNG") << "TabSheetO"
                                    << "PNG-Bild (*.png)" << QByteArray("\x89PNG");
    QTest::newRow("flight as PDF") << "TabSheetF"
                                   << "PDF-Dokument (*.pdf)" << QByteArray("%PDF-");
    QTest::newRow("optimum as SVG") << "TabSheetO"
                                    << "SVG-Grafik (*.svg)" << QByteArray("<?xml");
}

void UiTest::chartLeavesTheWindowWithoutCrosshair() {
    QFETCH(QString, page);
    QFETCH(QString, how);
    QFETCH(QByteArray, start);
    ExportFixture fixture;
    fixture.Show(page.toUtf8().constData());
    // Only TabSheetF maps to ImageF; every other page maps to ImageO.
    const char* imageName = page == QLatin1String("TabSheetF") ? "ImageF" : "ImageO";
    auto& image = fixture.started.Get<df::ImageControl>(imageName);
    // copy() takes the picture before the crosshair, so the exported chart is compared with a
    // clean one.
    const QImage chart = image.Picture().copy();
    // A crosshair on the flight chart's screen picture.
    fixture.started.form.ImageFMouseMove(&fixture.started.Get("ImageF"), Qt::NoModifier, 200, 150);

    if (how == QLatin1String("clipboard")) {
        QCOMPARE(fixture.Trigger("ActCopyChart"), QStringList());
        QVERIFY(Rgb(QGuiApplication::clipboard()->image()) == chart);
        return;
    }
    fixture.filter = how;
    fixture.answer = fixture.folder.filePath(QStringLiteral("Diagramm"));
    QCOMPARE(fixture.Trigger("ActSaveChartPicture"), QStringList());
    // "PNG-Bild (*.png)" gives "png)" after "*.", and chopped(1) leaves "png".
    const QString suffix = how.section(QStringLiteral("*."), 1).chopped(1);
    // The answer "Diagramm" has no suffix, so the saved file is expected to gain the one of the
    // picked filter.
    const QByteArray bytes = fixture.Written(QStringLiteral("Diagramm.") + suffix);
    // On failure, the first 16 bytes are shown.
    QVERIFY2(bytes.startsWith(start), bytes.left(16).constData());
    if (suffix == QLatin1String("png")) {
        // The decoded PNG must match the chart taken before the mouse move, pixel for pixel.
        QVERIFY(Rgb(QImage::fromData(bytes, "PNG")) == chart);
    } else if (suffix == QLatin1String("svg")) {
        QVERIFY(bytes.contains("stroke-dasharray")); // the dotted marker between the optima
    }
}

void UiTest::valuesAsGermanCsv_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("header");
    QTest::addColumn<int>("rows");
    QTest::newRow("optimisation chart")
        << "TabSheetO"
        << "Wasser in l;Gipfelhöhe in m;Brennschlussgeschwindigkeit in m/s" << 171;
    QTest::newRow("flight chart") << "TabSheetF"
                                  << "Zeit in s;Höhe in m;Geschwindigkeit in m/s;Phase" << 493;
}

void UiTest::valuesAsGermanCsv() {
    QFETCH(QString, page);
    QFETCH(QString, header);
    QFETCH(int, rows);
    ExportFixture fixture;
    fixture.Show(page.toUtf8().constData());
    fixture.answer = fixture.folder.filePath(QStringLiteral("Werte.csv"));
    QCOMPARE(fixture.Trigger("ActSaveChartValues"), QStringList());
    QByteArray bytes = fixture.Written(QStringLiteral("Werte.csv"));
    // Checks the byte-order mark at the start of the file.
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF")); // UTF-8 as a spreadsheet recognises it
    // mid(3) drops the byte-order mark. Lines are separated by CRLF.
    QStringList lines = QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"));
    QCOMPARE(lines.takeLast(), QString()); // the last line ends too
    // `rows` counts data lines only; one more line is the header.
    QCOMPARE(lines.size(), rows + 1);
    QCOMPARE(lines[0], header);
    const QLocale german(QLocale::German);
    const bool flight = page == QLatin1String("TabSheetF");
    const auto& results = df::FlightResults;
    // Samples the first, second, middle and last rows: for 171 rows these are 0, 1, 85 and 170.
    for (const int row : {0, 1, rows / 2, rows - 1}) {
        const QStringList cells = lines[row + 1].split(QLatin1Char(';'));
        // The flight table has a fourth column, Phase.
        QCOMPARE(cells.size(), flight ? 4 : 3);
        bool ok = false;
        // Cells use the German decimal comma; `ok` checks that each one parses.
        const float second = german.toFloat(cells[1], &ok);
        QVERIFY2(ok, qPrintable(lines[row + 1]));
        const float third = german.toFloat(cells[2], &ok);
        QVERIFY2(ok, qPrintable(lines[row + 1]));
        if (flight) {
            // A flight row is checked against the laws at that row's own time. QCOMPARE compares
            // floats with its fuzzy tolerance.
            const df::FlightPoint point = df::FlightAt(results, german.toFloat(cells[0]));
            QCOMPARE(second, point.height);
            QCOMPARE(third, point.velocity);
        } else {
            // An optimum row's index is its index in the result tables.
            QCOMPARE(second, results.ApexHeights[row]);
            QCOMPARE(third, results.BurnoutVelocities[row]);
        }
    }
}

void UiTest::failedWriteIsReportedAndLeavesNoFile() {
    ExportFixture fixture;
    // A folder that does not exist: nothing can be written there.
    fixture.answer = fixture.folder.filePath(QStringLiteral("fehlt/Werte.csv"));
    const QStringList messages = fixture.Trigger("ActSaveChartValues");
    // The message names the path with native separators.
    QCOMPARE(messages, QStringList{QStringLiteral("Die Datei „%1“ konnte nicht gespeichert werden.")
                                       .arg(QDir::toNativeSeparators(fixture.answer))});
    // The folder stays empty: no partial file is left and the missing subfolder is not created.
    QCOMPARE(QDir(fixture.folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
             QStringList());

    // Cancelled: an old file stays as it was.
    QFile old(fixture.folder.filePath(QStringLiteral("Werte.csv")));
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("alt");
    old.close();
    fixture.answer.clear();
    QCOMPARE(fixture.Trigger("ActSaveChartValues"), QStringList());
    QCOMPARE(fixture.Written(QStringLiteral("Werte.csv")), QByteArray("alt"));
}

void UiTest::failedSaveProposesAWritableFolder_data() {
    QTest::addColumn<QString>("answer");      // "" for the first dialog's proposal alone
    QTest::addColumn<bool>("documents");      // whether the home has a Documents folder
    QTest::addColumn<QString>("explanation"); // its start
    const QString readOnly = QStringLiteral("In den Ordner „");
    // /proc cannot take new files, so the save fails there.
    QTest::newRow("into /proc") << "/proc/Werte.csv" << true << readOnly;
    QTest::newRow("into /proc, no Documents") << "/proc/Werte.csv" << false << readOnly;
    QTest::newRow("a missing folder") << "fehlt/Werte.csv" << true << readOnly;
    // Rows with an empty answer skip the failing save and check only the first dialog's proposal.
    QTest::newRow("first dialog, no Documents") << "" << false << "";
    QTest::newRow("first dialog") << "" << true << "";
}

void UiTest::failedSaveProposesAWritableFolder() {
    QFETCH(QString, answer);
    QFETCH(bool, documents);
    QFETCH(QString, explanation);
    // A fresh HOME makes the proposed folder predictable.
    QTemporaryDir home;
    QVERIFY(!documents || QDir(home.path()).mkdir(QStringLiteral("Documents")));
    const QByteArray oldHome = qgetenv("HOME");
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", home.path().toUtf8());
    qunsetenv("XDG_CONFIG_HOME"); // no user-dirs.dirs of the machine's user
    // The guard restores the environment even when a failed check returns early. isNull tells an
    // unset variable from an empty one.
    const auto restore = qScopeGuard([&] {
        qputenv("HOME", oldHome);
        oldConfig.isNull() ? qunsetenv("XDG_CONFIG_HOME") : qputenv("XDG_CONFIG_HOME", oldConfig);
    });
    // The expected folder: home/Documents if it exists, else home itself.
    const QString writable =
        documents ? QDir(home.path()).filePath(QStringLiteral("Documents")) : home.path();
    ExportFixture fixture;
    if (!answer.isEmpty()) {
        // The relative "fehlt/Werte.csv" becomes a path in the temporary folder whose subfolder
        // does not exist; absolute paths stay as they are.
        fixture.answer = QDir(fixture.folder.path()).absoluteFilePath(answer);
        QStringList explanations;
        WithModals(
            [&] { fixture.started.form.findChild<QAction*>("ActSaveChartValues")->trigger(); },
            [&](QDialog& dialog) {
                // Every modal here is taken to be a QMessageBox, and its informative text is kept.
                explanations << qobject_cast<QMessageBox*>(&dialog)->informativeText();
            });
        // Trigger, which clears the flags the dialog raised, is not used here, so this is done by
        // hand.
        df::ClearFpuFlags();
        QCOMPARE(explanations.size(), 1);
        QVERIFY2(explanations[0].startsWith(explanation) &&
                     explanations[0].contains(QDir::toNativeSeparators(writable)),
                 qPrintable(explanations[0]));
    }
    // The next dialog is cancelled; only its proposal matters.
    fixture.answer.clear();
    QCOMPARE(fixture.Trigger("ActSaveChartPicture"), QStringList());
    // Both after a failed save and on the first dialog, the proposed file lies in the writable
    // folder.
    QCOMPARE(QFileInfo(fixture.proposed).absolutePath(), writable);
}

void UiTest::invalidChartIsNotWritten() {
    ExportFixture fixture;
    // Too heavy to lift off: the flight chart's laws fail.
    const QStringList heavy = {"1,5", "5000", "0,5", "9,0", "2,2", "0,7"};
    for (int i = 0; i < heavy.size(); ++i) {
        fixture.started.SetText(kInputNames[i], heavy[i]);
    }
    // The failing Start shows exactly one message.
    QCOMPARE(MessagesOf([&] { fixture.started.Get<QPushButton>("BtnStart").click(); }).size(), 1);
    fixture.Show("TabSheetF");
    fixture.answer = fixture.folder.filePath(QStringLiteral("Werte.csv"));
    const QString refusal =
        QStringLiteral("Dieses Diagramm zeigt keine gültige Rechnung. Bitte erst "
                       "mit „Start“ eine Rechnung ausführen, die gelingt.");
    // All three chart actions give the same refusal.
    for (const char* action : {"ActSaveChartValues", "ActSaveChartPicture", "ActCopyChart"}) {
        QCOMPARE(fixture.Trigger(action), QStringList{refusal});
    }
    // The report PDF has a refusal of its own.
    QVERIFY(
        fixture.Trigger("ActSaveReportPdf")[0].startsWith(QStringLiteral("Der Bericht braucht")));
    // Every refusal came before any save dialog was asked for.
    QCOMPARE(fixture.asked, 0);
}

void UiTest::reportHoldsInputsResultsAndDate() {
    ExportFixture fixture;
    fixture.answer = fixture.folder.filePath(QStringLiteral("Bericht"));
    QCOMPARE(fixture.Trigger("ActSaveReportPdf"), QStringList());
    // The suffixless answer is saved as Bericht.pdf.
    QVERIFY(fixture.Written(QStringLiteral("Bericht.pdf")).startsWith("%PDF-"));
    // Printed, on a printer that writes a PDF file.
    fixture.started.form.dialogs.SetUpPrinter = [&](QWidget*, QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(fixture.folder.filePath(QStringLiteral("Gedruckt.pdf")));
        return true;
    };
    QCOMPARE(fixture.Trigger("ActPrintReport"), QStringList());
    QVERIFY(fixture.Written(QStringLiteral("Gedruckt.pdf")).startsWith("%PDF-"));

    // The same page as an SVG drawing, whose texts can be read back.
    df::RunRecord run;
    run.inputs = df::DefaultInputTexts();
    run.results = df::FlightResults;
    run.volume = df::RocketParameters.Volume;
    QByteArray svg;
    {
        QBuffer buffer(&svg);
        buffer.open(QIODevice::WriteOnly);
        QSvgGenerator generator;
        generator.setOutputDevice(&buffer);
        generator.setSize(QSize(718, 1047));
        QPainter painter(&generator);
        // A fixed date makes the date text predictable.
        df::PaintReport(painter, QSizeF(718, 1047), run, QDate(2026, 12, 17));
    }
    const QString page = QString::fromUtf8(svg);
    QStringList expected = {QStringLiteral("17. Dezember 2026"),
                            QStringLiteral("Raketendurchmesser in cm")};
    for (const std::string& text : df::ResultTexts(run.results)) {
        // Result texts are trimmed, as padding is not expected in the page.
        expected << QString::fromStdString(text).trimmed();
    }
    for (const std::string& text : run.inputs) {
        expected << QString::fromStdString(text);
    }
    for (const QString& text : expected) {
        // Each text must be a whole element's content, between '>' and '<'.
        QVERIFY2(page.contains(QStringLiteral(">") + text + QStringLiteral("<")), qPrintable(text));
    }
}

void UiTest::crosshairReadout() {
    StartedForm started;
    started.Get<QTabWidget>("PageControl1").setCurrentWidget(&started.Get("TabSheetF"));
    // Waiting for exposure lets mouse moves arrive and tooltips appear.
    QVERIFY(QTest::qWaitForWindowExposed(&started.form));
    auto& image = started.Get<df::ImageControl>("ImageF");
    // The chart's mapping, from a drawing of its own.
    QImage scratch(492, 492, QImage::Format_RGB32);
    df::QImageCanvas canvas(scratch);
    df::TChartMapping mapping;
    df::Point mouse;
    // The chart is drawn on a scratch 492×492 picture only to obtain its mapping.
    df::DrawFlightChart(df::FlightResults, canvas, mapping, mouse);

    const QPoint at(200, 150);
    QTest::mouseMove(&image, at);
    // The time under the mouse, found by inverting the mapping for the mouse's x less one pixel.
    const float t = (float(at.x() - 1) - mapping.OffsetX) / mapping.ScaleX;
    const df::FlightPoint point = df::FlightAt(df::FlightResults, t);
    const QString expected =
        QString::fromStdString("t = " + df::FormatFixed(point.time, 0, 2) +
                               " s   h = " + df::FormatFixed(point.height, 0, 2) +
                               " m   v = " + df::FormatFixed(point.velocity, 0, 2) + " m/s");
    // The readout shows time, height and velocity with two decimals and German commas.
    QTRY_COMPARE(QToolTip::text(), expected);
    // The expected time itself starts with "2,", so the position actually lies on the chart.
    QVERIFY(expected.startsWith(QStringLiteral("t = 2,")));

    // Left of the time axis' origin there is nothing to read.
    QTest::mouseMove(&image, QPoint(5, 150));
    QTRY_COMPARE(QToolTip::text(), QString());
}

// "Bild kopieren" from a chart's menu copies that chart; Ctrl+C later copies
// the chart in front, whichever menu was used or dismissed before. Each copy
// is compared with the picture the window shows.
void UiTest::copiedChartIsTheOneInFront() {
    // The fixture is used only for its window and its dialog hook.
    const ExportFixture fixture;
    const QImage flight = Rgb(fixture.started.Picture("ImageF"));
    const QImage optimum = Rgb(fixture.started.Picture("ImageO"));
    // If both charts looked alike, copied() could not tell them apart.
    QVERIFY(flight != optimum);
    // Which chart the clipboard holds, as the user would tell.
    const auto copied = [&] {
        const QImage image = Rgb(QGuiApplication::clipboard()->image());
        return image == flight    ? QStringLiteral("ImageF")
               : image == optimum ? QStringLiteral("ImageO")
                                  : QStringLiteral("another picture");
    };
    // Clearing first ensures that earlier clipboard content cannot pass a check.
    QGuiApplication::clipboard()->clear();

    fixture.Show("TabSheetO");
    QVERIFY(ChooseInContextMenu(fixture.started.Get("ImageO"), QStringLiteral("Bild kopieren")));
    QCOMPARE(copied(), QStringLiteral("ImageO"));
    fixture.Show("TabSheetF");
    // Ctrl+C copies the flight chart now in front, even though the last menu used was ImageO's.
    QCOMPARE(fixture.Trigger("ActCopyChart"), QStringList());
    QCOMPARE(copied(), QStringLiteral("ImageF"));

    // An empty choice opens ImageF's menu and dismisses it without choosing.
    QVERIFY(ChooseInContextMenu(fixture.started.Get("ImageF"), QString()));
    fixture.Show("TabSheetO");
    QCOMPARE(fixture.Trigger("ActCopyChart"), QStringList());
    // After the dismissed menu, Ctrl+C still follows the page in front.
    QCOMPARE(copied(), QStringLiteral("ImageO"));
}
