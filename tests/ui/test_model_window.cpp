// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// The window "Modell und Messung": how it opens, how it reads its fields, its
// table against a measurement, the rocket set file and its chart files.
#include <QClipboard>
#include <QFile>
#include <QFormLayout>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <random>
#include <variant>

#include "model/comparison.h"
#include "model/extra_fields.h"
#include "model/records.h"
#include "platform/checked.h"
#include "platform/numtext.h"
#include "tests/support/recording_canvas.h"
#include "ui/model_window.h"
#include "ui/rocket_set.h"
#include "ui/zoom.h"
#include "ui_test.h"

namespace {

// ms: the stopwatch fits run beside the window, slowly under the sanitizers.
constexpr int kFitWait = 120000;

// Kept in the order of the model's input fields: the fuzz test reads `typed.six[i]` from
// `kSixNames[i]`, so a changed order here would compare the table with texts in the wrong slots.
constexpr const char* kSixNames[] = {"MwEdVol",    "MwEdMass",  "MwEdPress",
                                     "MwEdDiaRak", "MwEdDiaDü", "MwEdCw"};

// A started main window with its window "Modell und Messung" open; the file
// dialogs answer with `answer` (empty: Cancel).
struct ModelFixture {
    // The main window. Open looks the model window up among its children, so it has to be built
    // before `window` is set.
    StartedForm started;
    // Every file a test writes or reads back lives here. With QTemporaryDir's default, the folder
    // and its contents go when the fixture is destroyed.
    QTemporaryDir folder;
    // The path each of the three dialog hooks hands back. Left empty, a save or open dialog
    // reports Cancel, which the fuzz test relies on.
    QString answer;
    QString filter; // the filter the user picks; empty keeps the proposed one
    // Null only until Open has found the window; Open throws rather than leave it null.
    df::ModelWindow* window = nullptr;

    // Opening at once means each test starts with the model window shown and its dialog hooks in
    // place.
    ModelFixture() { Open(); }
    // May be called again, as after `hide()`. The action raises the one existing window, and the
    // hooks are set on it afresh.
    void Open() {
        // The same action the user has in the main window, so the window is opened by the path
        // under test and not built by hand.
        started.form.findChild<QAction*>(QStringLiteral("ActModelWindow"))->trigger();
        window = started.form.findChild<df::ModelWindow*>(QStringLiteral("ModelWindow"));
        if (window == nullptr) {
            throw std::runtime_error("no window Modell und Messung");
        }
        // Each answers as Qt's dialogs do: with a floating-point flag of their
        // own arithmetic left raised.
        window->dialogs.SaveFileName = [this](QWidget*, const QString&, const QString&,
                                              const QStringList& filters, QString* chosen) {
            // `*chosen` changes only when the window offered that filter. An unknown or empty
            // `filter` leaves the proposal, so the suffix the window adds follows its own default.
            if (!filter.isEmpty() && filters.contains(filter)) {
                *chosen = filter;
            }
            // Raised just before control returns to the window, so whatever runs after the dialog
            // starts with the Invalid flag already set.
            df::RaiseFpuFlag(df::FpuFlag::Invalid);
            return answer;
        };
        // Load answers like Save: the raised flag first, then `answer`, with an empty answer
        // meaning Cancel.
        window->dialogs.OpenFileName = [this](QWidget*, const QString&, const QString&,
                                              const QStringList&) {
            df::RaiseFpuFlag(df::FpuFlag::Invalid);
            return answer;
        };
        // A printer that writes the PDF file `answer`.
        window->dialogs.SetUpPrinter = [this](QWidget*, QPrinter& printer) {
            // A PDF printer writes a file instead of using a device, so the print path can be
            // checked by reading the bytes back.
            printer.setOutputFormat(QPrinter::PdfFormat);
            // No file dialog adds a suffix here, so `answer` must already end in ".pdf".
            // modelWindowChartFiles gives the printer "Datei.pdf" for that reason.
            printer.setOutputFileName(answer);
            df::RaiseFpuFlag(df::FpuFlag::Invalid);
            // Returning true accepts the setup, so the window goes on to print.
            return true;
        };
    }
    // findChild searches all descendants, not only direct children. Throwing names the missing
    // control in the failure instead of dereferencing null.
    template <typename T = QWidget> T& Get(const char* name) const {
        T* control = window->findChild<T*>(QString::fromUtf8(name));
        if (control == nullptr) {
            throw std::runtime_error(std::string("no control named ") + name);
        }
        return *control;
    }
    // Setting the text does not click "Berechnen". Labels such as LblMeanTime follow the text as
    // it is typed, as modelWindowComparesWithTheMeasurement shows.
    void Set(const char* name, const QString& text) const { Get<QLineEdit>(name).setText(text); }
    QString Text(const char* name) const { return Get<QLineEdit>(name).text(); }
    QString Label(const char* name) const { return Get<QLabel>(name).text(); }
    // The result lists the message boxes MessagesOf recorded during the click; an empty list means
    // none came up.
    QStringList Click(const char* button) const {
        return MessagesOf([&] { Get<QPushButton>(button).click(); });
    }
    // For actions that have no button, such as the zoom steps and the chart files, with the same
    // list of messages as Click.
    QStringList Trigger(const char* action) const {
        return MessagesOf([&] { window->findChild<QAction*>(action)->trigger(); });
    }
    // A cell without an item reads as an empty string, so empty cells compare like filled ones.
    QString Cell(int row, int column) const {
        const QTableWidgetItem* item = Get<QTableWidget>("TblComparison").item(row, column);
        return item == nullptr ? QString() : item->text();
    }
    // Only the first `kComparisonRows` rows and five columns, flattened row by row. Cell (row,
    // column) sits at `row * 5 + column`; row 2, column 1 is element 11. Rows after those are not
    // read.
    QStringList Table() const {
        QStringList cells;
        for (int row = 0; row < int(df::kComparisonRows); ++row) {
            for (int column = 0; column < 5; ++column) {
                cells << Cell(row, column);
            }
        }
        return cells;
    }
    // Column 0 of TblKept holds the names. Each row is expected to have an item there.
    QStringList Kept() const {
        QStringList names;
        const auto& list = Get<QTableWidget>("TblKept");
        for (int i = 0; i < list.rowCount(); ++i) {
            names << list.item(i, 0)->text();
        }
        return names;
    }
    // Computes with cw `cw` and keeps the rocket as `name`.
    void Keep(const QString& name, const QString& cw) const {
        // The other fields keep their texts, so after `Set("EdTubeLength", "15")` the next kept
        // rocket also has that tube. The messages of all three clicks are discarded; callers check
        // Kept().
        Set("MwEdCw", cw);
        Click("BtnCompute");
        Set("EdKeptName", name);
        Click("BtnKeep");
    }
    // A file that was never written reads as an empty array, the same as an empty file. Tests that
    // compare bytes therefore see no difference between the two.
    QByteArray Written(const QString& name) const {
        QFile file(folder.filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

// The window's refusal text. Message("Volumen in l", "Dezimalkomma statt Punkt verwenden") gives
// "Ungültige Eingabe im Feld »Volumen in l«: Dezimalkomma statt Punkt verwenden". The caption
// between » and « is matched against the focused field's label.
QString Message(const char* caption, const char* reason) {
    return QStringLiteral("Ungültige Eingabe im Feld »%1«: %2")
        .arg(QString::fromUtf8(caption), QString::fromUtf8(reason));
}

// A set of two rockets; the second has a launch tube and a chosen fill.
std::vector<df::NamedRocket> TwoRockets() {
    // The first rocket carries the default texts of all fields.
    df::RocketTexts first{df::DefaultInputTexts(), df::DefaultExtraTexts()};
    df::RocketTexts second = first;
    // The six texts in the order of the model's input fields; the last is cw 0,45.
    second.six = {"2,0", "180", "5,5", "10,0", "2,2", "0,45"};
    second.extra[df::Index(df::ExtraField::TubeLength)] = "20";
    second.extra[df::Index(df::ExtraField::TubeDiameter)] = "2,1";
    second.extra[df::Index(df::ExtraField::Discharge)] = "0,95";
    second.extra[df::Index(df::ExtraField::Fill)] = "0,6";
    // Quotation marks and an Ü in the name check that names survive the JSON file unchanged. The
    // refused-text row expects exactly this name in its message.
    return {{QStringLiteral("Flasche „A“ mit Ü"), first}, {QStringLiteral("B"), second}};
}

} // namespace

// The window keeps the texts it opened with until "Übernehmen"-style taking over is asked for, and
// it exists only once per main window.
void UiTest::modelWindowOpensWithTheLastReadInputs() {
    ModelFixture fixture;
    // Both Starts run after the fixture opened the window. The first reads all six, the second is
    // refused on the pressure "x".
    fixture.started.SetText("EdVol", QStringLiteral("2,0"));
    fixture.started.form.BtnStartClick();
    fixture.started.SetText("EdPress", QStringLiteral("x"));
    fixture.started.form.BtnStartClick();
    QCOMPARE(fixture.started.form.findChild<QAction*>(QStringLiteral("ActModelWindow"))->shortcut(),
             QKeySequence(Qt::CTRL | Qt::Key_M));
    QVERIFY(fixture.window->isVisible());
    QCOMPARE(fixture.window->windowTitle(), QStringLiteral("Modell und Messung – Druckflieger"));

    // Opened before those Starts: it keeps its texts until it takes them over.
    QStringList texts;
    for (const char* name : kSixNames) {
        texts << fixture.Text(name);
    }
    // Still the defaults: neither Start reached the already open window by itself.
    QCOMPARE(texts, (QStringList{"1,5", "214", "6,0", "9,0", "2,2", "0,7"}));
    // BtnTakeInputs copies from the last Start that read all six. That gives volume 2,0 and leaves
    // the pressure at 6,0, not the refused "x".
    QCOMPARE(fixture.Click("BtnTakeInputs"), QStringList());
    texts.clear();
    for (const char* name : kSixNames) {
        texts << fixture.Text(name);
    }
    QCOMPARE(texts, (QStringList{"2,0", "214", "6,0", "9,0", "2,2", "0,7"}));

    // One window: opened again, the same one comes to the front.
    df::ModelWindow* first = fixture.window;
    // Hidden and opened again: the pointer must stay the same, the window must come back visible,
    // and only one ModelWindow may exist.
    fixture.window->hide();
    fixture.Open();
    QCOMPARE(fixture.window, first);
    QVERIFY(fixture.window->isVisible());
    QCOMPARE(fixture.started.form.findChildren<df::ModelWindow*>().size(), 1);

    // Created after a rejected Start, it starts from the last Start that read all six.
    StartedForm later;
    // A second main window whose model window is created only after both Starts. Mass 180 is read,
    // the diameter -1 is refused, so the window shows 180 and the default diameter 9,0.
    later.SetText("EdMass", QStringLiteral("180"));
    later.form.BtnStartClick();
    later.SetText("EdDiaRak", QStringLiteral("-1"));
    later.form.BtnStartClick();
    later.form.findChild<QAction*>(QStringLiteral("ActModelWindow"))->trigger();
    const auto* window = later.form.findChild<df::ModelWindow*>(QStringLiteral("ModelWindow"));
    QVERIFY(window != nullptr);
    texts.clear();
    for (const char* name : kSixNames) {
        texts << window->findChild<QLineEdit*>(QString::fromUtf8(name))->text();
    }
    QCOMPARE(texts, (QStringList{"1,5", "180", "6,0", "9,0", "2,2", "0,7"}));
}

void UiTest::modelWindowReadsLikeTheMainWindow_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    // Each row types one text into one field, clicks "Berechnen" and expects that LblMessage text.
    QTest::addColumn<QString>("message"); // empty: accepted
    QTest::newRow("volume with a point")
        << "MwEdVol"
        << "1.5" << Message("Volumen in l", "Dezimalkomma statt Punkt verwenden");
    QTest::newRow("cw of zero") << "MwEdCw"
                                << "0"
                                << Message("Widerstandsbeiwert cw", "Wert muss größer als 0 sein");
    QTest::newRow("negative tube")
        << "EdTubeLength"
        << "-2" << Message("Startrohrlänge in cm", "Wert darf nicht negativ sein");
    QTest::newRow("discharge above one")
        << "EdDischarge"
        << "1,5" << Message("Ausflusszahl μ der Düse", "Wert darf höchstens 1 sein");
    QTest::newRow("fill of the whole bottle")
        << "EdFill"
        << "1,5" << Message("Füllung in l", "Füllung muss kleiner als das Flaschenvolumen sein");
    QTest::newRow("a time that is no number")
        << "EdTimes"
        << "6,1 abc" << Message("Stoppuhrzeiten der Flugzeit in s", "Zahl erwartet: »abc«");
    // An elevation angle is useless without a base line. The message therefore names "Standlinie
    // in m", and the focus check looks for that label rather than the field that was typed into.
    QTest::newRow("an angle without a base line")
        << "EdElevation"
        << "45" << Message("Standlinie in m", "Zahl erwartet");
    // An accepted fill appears in the first cell of the table with two decimals, "0,50 l".
    QTest::newRow("a chosen fill") << "EdFill"
                                   << "0,5" << QString();
}

void UiTest::modelWindowReadsLikeTheMainWindow() {
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, message);
    // Set, Click and Get are const members, so a const fixture can still drive the window.
    const ModelFixture fixture;
    // The table and the height chart before the click, to prove that a refusal changes neither.
    const QStringList before = fixture.Table();
    const QImage chart = fixture.Get<df::ChartView>("ChartHeights").Picture().copy();
    fixture.Set(field.toUtf8().constData(), text);
    // A refusal shows in LblMessage, not in a box, so the click returns an empty list both when
    // the text is accepted and when it is refused.
    QCOMPARE(fixture.Click("BtnCompute"), QStringList());
    QCOMPARE(fixture.Label("LblMessage"), message);
    if (message.isEmpty()) {
        QCOMPARE(fixture.Cell(0, 0), QStringLiteral("0,50 l"));
        return;
    }
    // Refused: the field has the focus, and nothing else has changed.
    const QString refused =
        message.section(QStringLiteral("»"), 1).section(QStringLiteral("«"), 0, 0);
    QWidget* focus = fixture.window->focusWidget();
    QVERIFY(focus != nullptr);
    // The focused field must sit in a QFormLayout, because its label is found through that layout.
    // A field placed outside a form layout fails here.
    const auto* form = qobject_cast<QFormLayout*>(focus->parentWidget()->layout());
    QVERIFY(form != nullptr);
    const auto* label = qobject_cast<QLabel*>(form->labelForField(focus));
    QVERIFY(label != nullptr);
    QCOMPARE(label->text(), refused);
    QCOMPARE(fixture.Table(), before);
    QVERIFY(fixture.Get<df::ChartView>("ChartHeights").Picture() == chart);
}

void UiTest::modelWindowComparesWithTheMeasurement() {
    const ModelFixture fixture;
    // Semicolon and space both separate the times. The mean is (5 + 6 + 7) / 3 = 6,00 s from 3
    // times.
    fixture.Set("EdTimes", QStringLiteral("5,0; 6,0 7,0"));
    fixture.Set("EdBaseLine", QStringLiteral("20"));
    // A 20 m base line at 45° gives 20 · tan 45° = 20 m. Adding the eye height of 1,6 m gives the
    // 21,60 m shown.
    fixture.Set("EdElevation", QStringLiteral("45"));
    fixture.Set("EdEyeHeight", QStringLiteral("1,6"));
    // Shown as they are typed.
    QCOMPARE(fixture.Label("LblMeanTime"), QStringLiteral("Mittelwert: 6,00 s aus 3 Zeiten"));
    QCOMPARE(fixture.Label("LblSightedHeight"), QStringLiteral("Gipfelhöhe: 21,60 m"));
    QCOMPARE(fixture.Click("BtnCompute"), QStringList());
    QCOMPARE(fixture.Label("LblMessage"), QString());

    // The expected deviation comes from the same library functions, so the test checks which
    // numbers reach the table, not the formula itself.
    const auto deviation = [](double model, double measured) {
        return QString::fromStdString(df::DeviationText(df::DeviationPercent(model, measured)));
    };
    // The basic model's columns: the main window's default Start.
    const df::TFlightResults& basic = df::FlightResults;
    // Column 0 holds the basic model, column 2 the measurement, column 3 the deviation; column 4
    // must end in " %".
    QCOMPARE(fixture.Cell(int(df::kTotalTimeRow), 0), QStringLiteral("5,82 s"));
    QCOMPARE(fixture.Cell(int(df::kTotalTimeRow), 2), QStringLiteral("6,00 s"));
    QCOMPARE(fixture.Cell(int(df::kTotalTimeRow), 3), deviation(basic.PhaseEndTime[3], 6.0));
    QCOMPARE(fixture.Cell(int(df::kMaxHeightRow), 0), QStringLiteral("40,72 m"));
    QCOMPARE(fixture.Cell(int(df::kMaxHeightRow), 2), QStringLiteral("21,60 m"));
    QCOMPARE(fixture.Cell(int(df::kMaxHeightRow), 3), deviation(basic.MaxHeight, 21.6));
    QVERIFY(fixture.Cell(int(df::kTotalTimeRow), 4).endsWith(QStringLiteral(" %")));
    // The stopwatch fit, found beside the window: the basic model is slower
    // with a smaller cw.
    QTRY_VERIFY_WITH_TIMEOUT(!fixture.Label("LblCwFit").contains(QStringLiteral("wird gesucht")),
                             kFitWait);
    const QString fits = fixture.Label("LblCwFit");
    // "cw = 0," means the basic model's fitted cw lies below 1.
    QVERIFY2(fits.contains(QStringLiteral("Grundmodell: cw = 0,")), qPrintable(fits));
    QVERIFY2(fits.contains(QStringLiteral("erweitertes Modell: cw = ")), qPrintable(fits));
}

// Ctrl+Plus grows fonts, fields and charts as one, the charts drawn afresh at
// the zoom; a step that would not fit on the screen is refused; Ctrl+0 gives
// back the window of 100 % to the pixel.
void UiTest::modelWindowZooms() {
    const ModelFixture fixture;
    df::ModelWindow& window = *fixture.window;
    auto& chart = fixture.Get<df::ChartView>("ChartHeights");
    // Snapshots at 100 %: picture, drawn size, font, field width and window size, for the checks
    // after the reset.
    const QImage before = chart.Picture().copy();
    const df::Size drawnBefore = chart.ChartSize();
    const QFont fontBefore = window.font();
    const int editBefore = fixture.Get<QLineEdit>("EdFill").width();
    const QSize sizeBefore = window.size();

    // The keys, also as the submenu "Ansicht" of both charts' menus.
    const auto* view = window.findChild<QMenu*>(QStringLiteral("MwMenuView"));
    QVERIFY(view != nullptr);
    for (const char* name : {"ChartHeights", "ChartEnergy"}) {
        QVERIFY2(fixture.Get<df::ChartView>(name).actions().contains(view->menuAction()), name);
    }
    // One step is 100 → 125 %. A field 110 px wide, for example, gets a maximum width of 110 · 125
    // / 100 = 137 px, cut to whole pixels.
    QCOMPARE(fixture.Trigger("MwActZoomIn"), QStringList());
    QCOMPARE(window.Zoom(), 125);
    QCOMPARE(window.size(), sizeBefore * 125 / 100);
    QCOMPARE(window.font(), df::ScaledFont(fontBefore, 125));
    QCOMPARE(fixture.Get<QLineEdit>("EdFill").maximumWidth(), editBefore * 125 / 100);
    QCOMPARE(chart.PixelRatio(), 1.25);
    // The picture's pixel ratio equals its width in device pixels over the chart's logical width
    // `cx`. The drawing is therefore rendered at the zoom, not scaled afterwards.
    QCOMPARE(chart.Picture().devicePixelRatio(),
             double(chart.Picture().width()) / chart.ChartSize().cx);
    // The drawing spans the view's device pixels and is painted pixel for
    // pixel: larger type, not a stretched bitmap.
    QVERIFY2(std::abs(chart.Picture().width() - chart.width()) <= 1,
             qPrintable(QString::number(chart.Picture().width())));
    // The widget is grabbed as painted and compared pixel for pixel with its picture. With the
    // pixel ratio set to 1 on both images, `rect()` counts device pixels and the overlap compares
    // the same grid.
    QImage picture = chart.Picture();
    QImage painted = chart.grab().toImage().convertToFormat(picture.format());
    picture.setDevicePixelRatio(1);
    painted.setDevicePixelRatio(1);
    const QRect both = picture.rect().intersected(painted.rect());
    QVERIFY(painted.copy(both) == picture.copy(both));

    // From the lower right of the screen: growing, the window stays whole on it.
    window.move(window.screen()->availableGeometry().center());
    // Eight steps try to go past 300 %. Steps that would not fit are refused, so the zoom ends
    // somewhere above 125 % and at most at 300 %.
    for (int step = 0; step < 8; ++step) {
        fixture.Trigger("MwActZoomIn");
    }
    QVERIFY(window.screen()->availableGeometry().contains(window.frameGeometry()));
    QVERIFY2(window.Zoom() > 125 && window.Zoom() <= 300,
             qPrintable(QString::number(window.Zoom())));
    // At whatever zoom was reached, the window's least size must fit the available area, or the
    // refusal would have been wrong.
    const QSize room = window.screen()->availableGeometry().size();
    QVERIFY2(window.minimumSizeHint().width() <= room.width() &&
                 window.minimumSizeHint().height() <= room.height(),
             qPrintable(QStringLiteral("%1 x %2")
                            .arg(window.minimumSizeHint().width())
                            .arg(window.minimumSizeHint().height())));

    // Reset goes back to 100 % and the original font, but the size stays until the window is
    // resized.
    QCOMPARE(fixture.Trigger("MwActZoomReset"), QStringList());
    QCOMPARE(window.Zoom(), 100);
    QCOMPARE(window.font(), fontBefore);
    // The window keeps the size a larger step gave it, until it is made smaller.
    window.resize(sizeBefore);
    QTRY_COMPARE(chart.ChartSize(), drawnBefore);
    QVERIFY(chart.Picture() == before);
}

// Opened from a zoomed main window, the window starts at its zoom.
void UiTest::modelWindowStartsAtTheMainZoom() {
    const StartedForm started;
    // Two steps in the main window, 100 → 125 → 150 %. The model window takes that zoom when it
    // opens.
    for (int step = 0; step < 2; ++step) {
        started.form.findChild<QAction*>(QStringLiteral("ActZoomIn"))->trigger();
    }
    started.form.findChild<QAction*>(QStringLiteral("ActModelWindow"))->trigger();
    const auto* window = started.form.findChild<df::ModelWindow*>(QStringLiteral("ModelWindow"));
    QVERIFY(window != nullptr);
    QCOMPARE(window->Zoom(), 150);
    // 1200 px wide at 100 %, so 1200 · 150 / 100 = 1800 px at 150 %.
    QCOMPARE(window->width(), 1200 * 150 / 100);
    QVERIFY(window->screen()->availableGeometry().contains(window->frameGeometry()));
    QCOMPARE(window->findChild<df::ChartView*>(QStringLiteral("ChartHeights"))->PixelRatio(), 1.5);
}

// A newer measurement stops the search for the older one: the fits shown are
// those of the last computation, whichever search would end first.
void UiTest::modelWindowShowsTheNewestFit() {
    const ModelFixture fixture;
    // A second computation is started before the first search for 7,0 s can end. Only the fits for
    // 5,0 s may appear.
    fixture.Set("EdTimes", QStringLiteral("7,0"));
    QCOMPARE(fixture.Click("BtnCompute"), QStringList());
    fixture.Set("EdTimes", QStringLiteral("5,0"));
    QCOMPARE(fixture.Click("BtnCompute"), QStringList());
    QTRY_VERIFY_WITH_TIMEOUT(!fixture.Label("LblCwFit").contains(QStringLiteral("wird gesucht")),
                             kFitWait);
    const df::RocketTexts texts{df::DefaultInputTexts(), df::DefaultExtraTexts()};
    const auto flights = std::get<df::ModelFlights>(df::FlyBothModels(texts));
    // The same fits computed here for 5,0 s. The basic model's fit needs the texts, the extended
    // model's only the flights.
    const df::CwSearch basic = df::FitBasicCw(texts, flights, 5.0);
    const df::CwSearch extended = df::FitExtendedCw(flights, 5.0);
    QVERIFY(basic.cw && extended.cw);
    // The range: the cw of the times a stopwatch's 0,1 s later and earlier.
    const auto range = [](const df::CwSearch& later, const df::CwSearch& earlier) {
        return QStringLiteral(" (cw-Bereich ±0,1 s: %1 bis %2)")
            .arg(QString::fromStdString(df::FormatGeneral(later.cw.value_or(df::kFitLeastCw))),
                 QString::fromStdString(df::FormatGeneral(earlier.cw.value_or(df::kFitMostCw))));
    };
    const QString fits = fixture.Label("LblCwFit");
    for (const QString& expected :
         {QStringLiteral("Grundmodell: cw = ") +
              QString::fromStdString(df::FormatGeneral(*basic.cw)) +
              range(df::FitBasicCw(texts, flights, 5.1), df::FitBasicCw(texts, flights, 4.9)),
          QStringLiteral("erweitertes Modell: cw = ") +
              QString::fromStdString(df::FormatGeneral(*extended.cw)) +
              range(df::FitExtendedCw(flights, 5.1), df::FitExtendedCw(flights, 4.9))}) {
        // `contains` allows other text around each model's line and any order of the two lines.
        QVERIFY2(fits.contains(expected), qPrintable(fits + " / " + expected));
    }
}

void UiTest::rocketSetRoundTrip() {
    // The four measurement texts are times, base line, elevation and eye height. An empty
    // elevation checks that empty texts survive the round trip.
    const df::RocketSet set{TwoRockets(), df::MeasurementTexts{"4,1; 4,3", "30", "", "1,6"}};
    // Written to JSON and read back, the set must equal what went in.
    const auto read = df::ReadRocketSet(df::RocketSetJson(set));
    QVERIFY(std::holds_alternative<df::RocketSet>(read));
    QVERIFY(std::get<df::RocketSet>(read) == set);

    // Through the window: kept, saved, removed, loaded.
    ModelFixture fixture;
    // The second rocket also gets the 15 cm tube, because Keep leaves the other fields as they
    // are.
    fixture.Keep(QStringLiteral("Erste"), QStringLiteral("0,7"));
    fixture.Set("EdTubeLength", QStringLiteral("15"));
    fixture.Keep(QStringLiteral("Zweite"), QStringLiteral("0,5"));
    QCOMPARE(fixture.Kept(), (QStringList{"Erste", "Zweite"}));
    // The dialog answers "Satz" without a suffix; the window writes "Satz.json".
    fixture.answer = fixture.folder.filePath(QStringLiteral("Satz"));
    QCOMPARE(fixture.Click("BtnSaveSet"), QStringList());
    const QByteArray saved = fixture.Written(QStringLiteral("Satz.json"));
    const QImage chart = fixture.Get<df::ChartView>("ChartHeights").Picture().copy();
    // Row 0 is selected before each removal, so two rounds empty the list of two.
    for (int i = 0; i < 2; ++i) {
        fixture.Get<QTableWidget>("TblKept").selectRow(0);
        fixture.Click("BtnRemoveKept");
    }
    QCOMPARE(fixture.Kept(), QStringList());
    fixture.answer = fixture.folder.filePath(QStringLiteral("Satz.json"));
    QCOMPARE(fixture.Click("BtnLoadSet"), QStringList());
    QCOMPARE(fixture.Kept(), (QStringList{"Erste", "Zweite"}));
    // After loading, the chart must show the same pixels as before the removal, when both rockets
    // were kept.
    QVERIFY(fixture.Get<df::ChartView>("ChartHeights").Picture() == chart);
    fixture.answer = fixture.folder.filePath(QStringLiteral("Wieder.json"));
    QCOMPARE(fixture.Click("BtnSaveSet"), QStringList());
    // Saving the loaded set again must produce identical bytes, so saving depends only on the set.
    QCOMPARE(fixture.Written(QStringLiteral("Wieder.json")), saved);
}

void UiTest::brokenRocketSetChangesNothing_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    // All broken rows start from this valid set of two rockets without a measurement.
    const QByteArray valid = df::RocketSetJson({TwoRockets(), df::MeasurementTexts{}});
    const QJsonObject set = QJsonDocument::fromJson(valid).object();
    // The parsed object is copied, changed and serialized again, so each row differs from the
    // valid set only by its change.
    const auto changed = [&](const std::function<void(QJsonObject&)>& change) {
        QJsonObject copy = set;
        change(copy);
        return QJsonDocument(copy).toJson();
    };
    // QJsonArray and QJsonObject hand out copies. The changed first rocket has to be written back
    // into the array, and the array back into the set.
    const auto rocketChanged = [&](const std::function<void(QJsonObject&)>& change) {
        return changed([&](QJsonObject& copy) {
            QJsonArray rockets = copy[QStringLiteral("rockets")].toArray();
            QJsonObject first = rockets[0].toObject();
            change(first);
            rockets[0] = first;
            copy[QStringLiteral("rockets")] = rockets;
        });
    };
    // An undefined value removes the key; any other value replaces the text.
    const auto inputChanged = [&](const char* key, const QJsonValue& value) {
        return rocketChanged([&](QJsonObject& rocket) {
            QJsonObject inputs = rocket[QStringLiteral("inputs")].toObject();
            if (value.isUndefined()) {
                inputs.remove(QLatin1String(key));
            } else {
                inputs[QLatin1String(key)] = value;
            }
            rocket[QStringLiteral("inputs")] = inputs;
        });
    };
    QTest::newRow("empty") << QByteArray() << "kein gültiges JSON";
    // Half of a valid file ends inside an object, which is no valid JSON.
    QTest::newRow("cut off") << valid.left(valid.size() / 2) << "kein gültiges JSON";
    QTest::newRow("a picture") << QByteArray("\x89PNG\r\n\x1A\n") << "kein gültiges JSON";
    QTest::newRow("an array") << QByteArray("[]") << "kein Raketensatz von Druckflieger";
    QTest::newRow("another program's")
        << changed([](QJsonObject& s) { s[QStringLiteral("format")] = QStringLiteral("x"); })
        << "kein Raketensatz von Druckflieger";
    QTest::newRow("a newer version")
        << changed([](QJsonObject& s) { s[QStringLiteral("version")] = 4; })
        << "unbekannte Version";
    QTest::newRow("no rockets") << changed([](QJsonObject& s) {
        s.remove(QStringLiteral("rockets"));
    }) << "fehlt die Liste der Raketen";
    // Copies of the first rocket fill the list up to seven, one more than the six allowed.
    QTest::newRow("seven rockets") << changed([](QJsonObject& s) {
        QJsonArray rockets = s[QStringLiteral("rockets")].toArray();
        while (rockets.size() < 7) {
            rockets.append(rockets[0]);
        }
        s[QStringLiteral("rockets")] = rockets;
    }) << "höchstens 6 Raketen, diese Datei hat 7";
    // A name of only a blank counts as no name.
    QTest::newRow("no name") << rocketChanged([](QJsonObject& r) {
        r[QStringLiteral("name")] = QStringLiteral(" ");
    }) << "Rakete 1 des Raketensatzes hat keinen Namen";
    QTest::newRow("a text missing")
        << inputChanged("cw", QJsonValue::Undefined) << "fehlt der Text „cw“";
    // A number where a text belongs is reported like a missing text.
    QTest::newRow("a number instead of a text")
        << inputChanged("volume", 1.5) << "fehlt der Text „volume“";
    // A text the fields would refuse is refused with the field's message, prefixed by that
    // rocket's name.
    QTest::newRow("a refused text")
        << inputChanged("volume", QStringLiteral("1.5"))
        << "Rakete „Flasche „A“ mit Ü“: " +
               Message("Volumen in l", "Dezimalkomma statt Punkt verwenden");
    // The test uses `contains`, so only the field's message is checked, whatever text stands
    // before it.
    QTest::newRow("a refused model text")
        << inputChanged("discharge-coefficient", QStringLiteral("2"))
        << Message("Ausflusszahl μ der Düse", "Wert darf höchstens 1 sein");
}

void UiTest::brokenRocketSetChangesNothing() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    ModelFixture fixture;
    // One rocket is kept first, so a load that did go through would change Kept() and the chart.
    fixture.Keep(QStringLiteral("Alt"), QStringLiteral("0,6"));
    const QImage chart = fixture.Get<df::ChartView>("ChartHeights").Picture().copy();
    fixture.answer = fixture.folder.filePath(QStringLiteral("Satz.json"));
    QFile file(fixture.answer);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    const QStringList messages = fixture.Click("BtnLoadSet");
    // Exactly one box, which names the reason.
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages[0].contains(reason), qPrintable(messages[0]));
    QCOMPARE(fixture.Kept(), QStringList{"Alt"});
    QVERIFY(fixture.Get<df::ChartView>("ChartHeights").Picture() == chart);
    // The file itself is left as it was.
    QCOMPARE(fixture.Written(QStringLiteral("Satz.json")), bytes);
}

// Every file of both charts, the height chart's by its keys, the energy
// chart's from its menu; the dialogs leave flags raised as Qt's do.
void UiTest::modelWindowChartFiles_data() {
    QTest::addColumn<QString>("chart");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("how"); // clipboard, or the filter picked for the file
    QTest::addColumn<QByteArray>("start");
    // The UTF-8 byte order mark with which both CSV files begin.
    const QByteArray bom("\xEF\xBB\xBF");
    for (const char* chart : {"ChartHeights", "ChartEnergy"}) {
        const QString name = QString::fromUtf8(chart);
        // `chart + 5` skips "Chart", giving row names such as "Heights copy" and "Energy PNG".
        // Returning QTestData& lets the row's other columns follow.
        const auto row = [&](const char* what) -> QTestData& {
            return QTest::addRow("%s %s", chart + 5, what) << name;
        };
        row("copy") << "MwActCopyChart"
                    << "clipboard" << QByteArray();
        row("PNG") << "MwActSaveChartPicture"
                   << "PNG-Bild (*.png)" << QByteArray("\x89PNG");
        row("PDF") << "MwActSaveChartPicture"
                   << "PDF-Dokument (*.pdf)" << QByteArray("%PDF-");
        row("SVG") << "MwActSaveChartPicture"
                   << "SVG-Grafik (*.svg)" << QByteArray("<?xml");
        // The height chart's header also has a column for the rocket "Erste", which
        // modelWindowChartFiles keeps before it exports.
        row("values") << "MwActSaveChartValues"
                      << "CSV-Tabelle (*.csv)"
                      << bom +
                             (name == QLatin1String("ChartHeights")
                                  ? QByteArray("Zeit in s;Höhe Grundmodell in m;Höhe erweitertes "
                                               "Modell in m;Erste: Höhe Grundmodell in m")
                                  : QByteArray("Energie;Grundmodell in J;Erweitertes Modell in J"));
        row("report") << "MwActSaveReportPdf"
                      << "PDF-Dokument (*.pdf)" << QByteArray("%PDF-");
        // Printing goes through SetUpPrinter, which writes the PDF file named by `answer`.
        row("report printed") << "MwActPrintReport"
                              << "PDF-Dokument (*.pdf)" << QByteArray("%PDF-");
    }
}

void UiTest::modelWindowChartFiles() {
    QFETCH(QString, chart);
    QFETCH(QString, action);
    QFETCH(QString, how);
    QFETCH(QByteArray, start);
    ModelFixture fixture;
    fixture.Keep(QStringLiteral("Erste"), QStringLiteral("0,6"));
    auto& view = fixture.Get<df::ChartView>(chart.toUtf8().constData());
    // With the energy tab in front, the height chart's files must still come from the height chart
    // and not from the chart on screen.
    fixture.Get<QTabWidget>("TabDetails").setCurrentIndex(1); // the energy chart in front
    // Both sides are compared as RGB32, so a different format in the file or on the clipboard does
    // not matter.
    const QImage shown = view.Picture().convertToFormat(QImage::Format_RGB32);
    // "PNG-Bild (*.png)" gives "png)" after "*.", and chopped(1) turns it into "png". For
    // "clipboard" the suffix is empty.
    const QString suffix = how.section(QStringLiteral("*."), 1).chopped(1);
    fixture.filter = how;
    // The printer is given the whole name; the file dialog adds the suffix.
    fixture.answer = fixture.folder.filePath(action == QLatin1String("MwActPrintReport")
                                                 ? QStringLiteral("Datei.pdf")
                                                 : QStringLiteral("Datei"));
    const QStringList messages = MessagesOf([&] {
        auto* act = fixture.window->findChild<QAction*>(action);
        // The height chart is served by its actions' keys, the energy chart through its context
        // menu. There the entry is found by the action's text without its & accelerator.
        if (chart == QLatin1String("ChartHeights")) {
            act->trigger();
        } else {
            QVERIFY(ChooseInContextMenu(view, act->text().remove(QLatin1Char('&'))));
        }
    });
    QCOMPARE(messages.join(QLatin1Char('\n')), QString());
    if (how == QLatin1String("clipboard")) {
        QVERIFY(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32) ==
                shown);
        return;
    }
    // The file name the window gave by adding the picked filter's suffix.
    const QByteArray bytes = fixture.Written(QStringLiteral("Datei.") + suffix);
    QVERIFY2(bytes.startsWith(start), bytes.left(80).constData());
    if (suffix == QLatin1String("png")) {
        // The PNG file must decode to exactly the picture shown.
        QVERIFY(QImage::fromData(bytes, "PNG").convertToFormat(QImage::Format_RGB32) == shown);
    }
    if (suffix == QLatin1String("svg")) { // the drawing is titled with its chart
        const QByteArray title = chart == QLatin1String("ChartHeights")
                                     ? QByteArray("<title>Modell und Messung</title>")
                                     : QByteArray("<title>Energie beim Antrieb</title>");
        QVERIFY2(bytes.contains(title), bytes.left(400).constData());
    }
}

// The window's geometry at each step, written down at 100 % (px) and grown
// with the step: the inputs' column, every field and the list of kept rockets
// with fractions of a px cut off, the least chart, and the font rounded.
void UiTest::modelWindowZoomGeometry_data() {
    QTest::addColumn<int>("percent");
    QTest::addColumn<int>("column");   // px, the inputs' column
    QTest::addColumn<int>("field");    // px, every field's width
    QTest::addColumn<int>("list");     // px, the kept rockets' list at the most
    QTest::addColumn<QSize>("chart");  // px, a chart at the least
    QTest::addColumn<int>("fontSize"); // px, the window's font
    // At 100 %: a 360 px column, 110 px fields, a list of at most 110 px, charts of at least 320 ×
    // 220 px and an 11 px font.
    QTest::newRow("100 %") << 100 << 360 << 110 << 110 << QSize(320, 220) << 11;
    // At 125 %, 110 · 1,25 = 137,5 is cut to 137 px, while the font's 13,75 px is rounded to 14.
    QTest::newRow("125 %") << 125 << 450 << 137 << 137 << QSize(400, 275) << 14;
    QTest::newRow("150 %") << 150 << 540 << 165 << 165 << QSize(480, 330) << 17;
    // At 175 %, 110 · 1,75 = 192,5 is cut to 192 px and the font's 19,25 px is rounded to 19.
    QTest::newRow("175 %") << 175 << 630 << 192 << 192 << QSize(560, 385) << 19;
    QTest::newRow("200 %") << 200 << 720 << 220 << 220 << QSize(640, 440) << 22;
    QTest::newRow("250 %") << 250 << 900 << 275 << 275 << QSize(800, 550) << 28;
    QTest::newRow("300 %") << 300 << 1080 << 330 << 330 << QSize(960, 660) << 33;
}

void UiTest::modelWindowZoomGeometry() {
    QFETCH(int, percent);
    QFETCH(int, column);
    QFETCH(int, field);
    QFETCH(int, list);
    QFETCH(QSize, chart);
    QFETCH(int, fontSize);
    const ModelFixture fixture;
    df::ModelWindow& window = *fixture.window;
    // ZoomTo refuses a step whose window would not fit on the screen. Zoom() then stays at the
    // last step that did fit.
    window.ZoomTo(percent);
    if (window.Zoom() != percent) {
        // The test's screen of 1920 x 1080 px holds the window up to 200 %:
        // a larger step is refused.
        QVERIFY2(percent > 200, qPrintable(QString::number(window.Zoom())));
        QCOMPARE(window.Zoom(), 200);
        return;
    }
    // The column is the field's parent's parent.
    QCOMPARE(fixture.Get("MwEdVol").parentWidget()->parentWidget()->width(), column);
    for (const char* name : {"MwEdVol", "MwEdCw", "EdFill", "EdTimes", "EdEyeHeight"}) {
        QCOMPARE(fixture.Get(name).width(), field);
    }
    QCOMPARE(fixture.Get("TblKept").maximumHeight(), list);
    for (const char* name : {"ChartHeights", "ChartEnergy"}) {
        QCOMPARE(fixture.Get(name).minimumSize(), chart);
    }
    // Window and button must carry the same pixel size, so every control's font grows with the
    // step.
    QCOMPARE(window.font().pixelSize(), fontSize);
    QCOMPARE(fixture.Get("BtnCompute").font().pixelSize(), fontSize);
}

// Nothing kept, one, six; a seventh is refused; each set goes to its file and
// comes back as it was kept.
void UiTest::keptRocketsAtTheirLimits() {
    ModelFixture fixture;
    // Saving with nothing kept must work too; the set file then has no rockets.
    fixture.answer = fixture.folder.filePath(QStringLiteral("Keiner.json"));
    QCOMPARE(fixture.Click("BtnSaveSet"), QStringList());
    fixture.Keep(QStringLiteral("Eine"), QStringLiteral("0,6"));
    fixture.answer = fixture.folder.filePath(QStringLiteral("Eine.json"));
    QCOMPARE(fixture.Click("BtnSaveSet"), QStringList());
    const QImage one = fixture.Get<df::ChartView>("ChartHeights").Picture().copy();

    QStringList six{"Eine"};
    for (const char* cw : {"0,5", "0,4", "0,3", "0,2", "0,8"}) {
        six << QStringLiteral("cw ") + QString::fromUtf8(cw);
        fixture.Keep(six.back(), QString::fromUtf8(cw));
    }
    QCOMPARE(fixture.Kept(), six);
    // The chart holds the rocket in the fields too: the first one again.
    fixture.Set("MwEdCw", QStringLiteral("0,6"));
    fixture.Click("BtnCompute");
    const QImage chartOfSix = fixture.Get<df::ChartView>("ChartHeights").Picture().copy();
    fixture.Set("EdKeptName", QStringLiteral("Siebte"));
    // A seventh is refused with a box, and the list and the chart stay as they were.
    QCOMPARE(fixture.Click("BtnKeep"),
             QStringList{"Es lassen sich höchstens sechs Raketen behalten. Bitte erst eine "
                         "entfernen."});
    QCOMPARE(fixture.Kept(), six);
    QVERIFY(fixture.Get<df::ChartView>("ChartHeights").Picture() == chartOfSix);
    fixture.answer = fixture.folder.filePath(QStringLiteral("Sechs.json"));
    QCOMPARE(fixture.Click("BtnSaveSet"), QStringList());

    // Each file with the names it must bring back and the chart it must show; the null picture of
    // the empty set is not compared.
    const struct {
        const char* file;
        QStringList names;
        QImage chart;
    } sets[] = {
        {"Keiner.json", {}, {}}, {"Eine.json", {"Eine"}, one}, {"Sechs.json", six, chartOfSix}};
    for (const auto& set : sets) {
        fixture.answer = fixture.folder.filePath(QString::fromUtf8(set.file));
        // Joined, the messages of a failing load show up in full in the comparison.
        QCOMPARE(fixture.Click("BtnLoadSet").join(QLatin1Char('\n')), QString());
        QCOMPARE(fixture.Kept(), set.names);
        if (!set.chart.isNull()) {
            QVERIFY2(fixture.Get<df::ChartView>("ChartHeights").Picture() == set.chart, set.file);
        }
    }
    // Six loaded: still no seventh.
    QCOMPARE(fixture.Click("BtnKeep").size(), 1);
    QCOMPARE(fixture.Kept(), six);
}

// A rocket kept without a name gets "Rakete n", a name that no kept rocket
// has, in the list and in the chart's legend with each model; the window says so.
void UiTest::keptRocketsGetFreeDefaultNames() {
    const ModelFixture fixture;
    // Three keeps without a name give "Rakete 1" to "Rakete 3".
    for (int i = 0; i < 3; ++i) {
        fixture.Click("BtnKeep");
    }
    QCOMPARE(fixture.Kept(), (QStringList{"Rakete 1", "Rakete 2", "Rakete 3"}));
    QVERIFY2(
        fixture.Label("LblMessage").contains(QStringLiteral("Ohne Namen behalten als „Rakete 3“")),
        qPrintable(fixture.Label("LblMessage")));
    // After "Rakete 1" is removed, the next unnamed keep becomes "Rakete 4". The typed "  Rakete 5
    // " is kept trimmed, and the last keep becomes "Rakete 6".
    fixture.Get<QTableWidget>("TblKept").selectRow(0);
    fixture.Click("BtnRemoveKept");
    fixture.Click("BtnKeep");
    fixture.Set("EdKeptName", QStringLiteral("  Rakete 5 "));
    fixture.Click("BtnKeep");
    fixture.Click("BtnKeep");
    const QStringList names{"Rakete 2", "Rakete 3", "Rakete 4", "Rakete 5", "Rakete 6"};
    QCOMPARE(fixture.Kept(), names);

    // The canvas logs every drawing call. Replaying the chart's drawing into it shows the legend
    // texts in the order they are drawn.
    df::test::RecordingCanvas canvas;
    fixture.Get<df::ChartView>("ChartHeights").Drawing()(canvas);
    QStringList legend;
    for (const std::string& entry : canvas.Log()) {
        const QString text = QString::fromStdString(entry);
        // Only text calls that draw something. An entry ending in "'')" draws an empty string.
        if (text.startsWith(QStringLiteral("TextOut(")) && !text.endsWith(QStringLiteral("'')"))) {
            // The text between the first and the last quote, so quotes inside a name stay part of
            // it.
            const QString shown = text.section(QLatin1Char('\''), 1, -2);
            if (shown.startsWith(QStringLiteral("Rakete")) ||
                shown.contains(QStringLiteral("modell"), Qt::CaseInsensitive)) {
                legend << shown;
            }
        }
    }
    QStringList expected;
    for (const QString& name : names) {
        expected << name + QStringLiteral(" (Grundmodell)")
                 << name + QStringLiteral(" (erweitert)");
    }
    // Each kept rocket comes with both models first, then the two lines of the rocket in the
    // fields.
    QCOMPARE(legend, expected + QStringList({"Grundmodell", "Erweitertes Modell"}));
}

// "Bild kopieren" and "Bild speichern" from a chart's menu act on that chart;
// the keys act on the height chart, also after the other chart's menu was
// used or closed unchosen. Each copy is compared with the picture shown.
void UiTest::modelWindowCopiesTheChartAsked() {
    ModelFixture fixture;
    auto& details = fixture.Get<QTabWidget>("TabDetails");
    auto& energy = fixture.Get<df::ChartView>("ChartEnergy");
    auto& heights = fixture.Get<df::ChartView>("ChartHeights");
    // The energy chart in front. Its size differs from the height chart's, so `which` can tell the
    // two pictures apart.
    details.setCurrentWidget(&energy);
    const QImage energyShown = energy.Picture().convertToFormat(QImage::Format_RGB32);
    const QImage heightsShown = heights.Picture().convertToFormat(QImage::Format_RGB32);
    QVERIFY(energyShown.size() != heightsShown.size());
    // Which chart a picture is, as the user would tell.
    const auto which = [&](const QImage& picture) {
        const QImage image = picture.convertToFormat(QImage::Format_RGB32);
        return image == energyShown    ? QStringLiteral("ChartEnergy")
               : image == heightsShown ? QStringLiteral("ChartHeights")
                                       : QStringLiteral("another picture");
    };
    const auto copied = [&] { return which(QGuiApplication::clipboard()->image()); };

    // Chosen from the energy chart's menu, the copy is the energy chart; the key afterwards copies
    // the height chart.
    QVERIFY(ChooseInContextMenu(energy, QStringLiteral("Bild kopieren")));
    QCOMPARE(copied(), QStringLiteral("ChartEnergy"));
    QCOMPARE(fixture.Trigger("MwActCopyChart"), QStringList());
    QCOMPARE(copied(), QStringLiteral("ChartHeights"));

    // An empty text opens the menu and closes it unchosen. The key must still act on the height
    // chart.
    QVERIFY(ChooseInContextMenu(energy, QString()));
    QCOMPARE(fixture.Trigger("MwActCopyChart"), QStringList());
    QCOMPARE(copied(), QStringLiteral("ChartHeights"));

    fixture.answer = fixture.folder.filePath(QStringLiteral("Energie.png"));
    // Saved from the energy chart's menu, the file shows the energy chart, even though the key
    // would save the height chart.
    QVERIFY(ChooseInContextMenu(energy, QStringLiteral("Bild speichern unter …")));
    QCOMPARE(which(QImage(fixture.answer)), QStringLiteral("ChartEnergy"));
    QVERIFY(ChooseInContextMenu(heights, QStringLiteral("Bild kopieren")));
    QCOMPARE(copied(), QStringLiteral("ChartHeights"));
    fixture.answer = fixture.folder.filePath(QStringLiteral("Höhen.png"));
    QCOMPARE(fixture.Trigger("MwActSaveChartPicture"), QStringList());
    QCOMPARE(which(QImage(fixture.answer)), QStringLiteral("ChartHeights"));
}

namespace {

// How the program is closed: the main window's close button, its key, or the
// window system's close (Alt+F4 sends the same close event).
enum class CloseBy { Button, EnterOnButton, System };
// How the question is answered.
enum class Answer { Escape, Cancel, DontSave, Save };

} // namespace

// Declared as metatypes so the two enums can be QTest columns and read back by QFETCH.
Q_DECLARE_METATYPE(CloseBy)
Q_DECLARE_METATYPE(Answer)

// Closing the program with kept rockets or a typed measurement that no set
// file holds asks first; Escape and "Abbrechen" keep it open.
void UiTest::closingAsksForUnsavedWork_data() {
    QTest::addColumn<QString>("work"); // "", "keep", "measure", "kept and saved"
    QTest::addColumn<CloseBy>("by");
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("closed");
    QTest::newRow("nothing to lose") << "" << CloseBy::Button << Answer::Escape << false << true;
    // A set that was saved, so nothing is lost: closing by the window system asks nothing and
    // closes.
    QTest::newRow("saved set") << "kept and saved" << CloseBy::System << Answer::Escape << false
                               << true;
    QTest::newRow("kept, Escape") << "keep" << CloseBy::Button << Answer::Escape << true << false;
    QTest::newRow("kept, Enter, Abbrechen")
        << "keep" << CloseBy::EnterOnButton << Answer::Cancel << true << false;
    // "Nicht speichern" closes without a file.
    QTest::newRow("kept, not saved")
        << "keep" << CloseBy::System << Answer::DontSave << true << true;
    QTest::newRow("measured, Escape")
        << "measure" << CloseBy::System << Answer::Escape << true << false;
    QTest::newRow("measured, saved")
        << "measure" << CloseBy::Button << Answer::Save << true << true;
}

void UiTest::closingAsksForUnsavedWork() {
    QFETCH(QString, work);
    QFETCH(CloseBy, by);
    QFETCH(Answer, answer);
    QFETCH(bool, asked);
    QFETCH(bool, closed);
    ModelFixture fixture;
    df::TForm1& form = fixture.started.form;
    // "keep" and "kept and saved" both keep one rocket first.
    if (work.startsWith(QStringLiteral("kept")) || work == QStringLiteral("keep")) {
        fixture.Keep(QStringLiteral("Erste"), QStringLiteral("0,6"));
    }
    if (work == QStringLiteral("measure")) {
        fixture.Set("EdTimes", QStringLiteral("4,2; 4,4"));
    }
    // Set before the question, so that "Speichern …" writes Satz.json without a further answer.
    fixture.answer = fixture.folder.filePath(QStringLiteral("Satz.json"));
    if (work == QStringLiteral("kept and saved")) {
        QCOMPARE(fixture.Click("BtnSaveSet"), QStringList());
    }
    // The main window must be active so that Return reaches its button and Escape reaches the box.
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QStringList questions;
    // The first function closes the program one of three ways; the second answers each modal
    // dialog that comes up meanwhile.
    WithModals(
        [&] {
            auto& button = fixture.started.Get<QPushButton>("BtnClose");
            switch (by) {
            case CloseBy::Button:
                button.click();
                break;
            case CloseBy::EnterOnButton:
                button.setFocus();
                QTest::keyClick(&button, Qt::Key_Return);
                break;
            case CloseBy::System:
                form.close();
                break;
            }
        },
        [&](QDialog& dialog) {
            // Other dialogs are left alone; only message boxes are counted and answered.
            auto* box = qobject_cast<QMessageBox*>(&dialog);
            if (box == nullptr) {
                return;
            }
            questions << box->text();
            // Buttons are matched by their text without the & accelerator. A missing button fails
            // the test from inside the handler.
            const auto click = [&](const QString& text) {
                for (QAbstractButton* button : box->buttons()) {
                    if (button->text().remove(QLatin1Char('&')) == text) {
                        button->click();
                        return;
                    }
                }
                QFAIL(qPrintable("no button " + text));
            };
            switch (answer) {
            case Answer::Escape:
                QTest::keyClick(box, Qt::Key_Escape);
                break;
            case Answer::Cancel:
                click(QStringLiteral("Abbrechen"));
                break;
            case Answer::DontSave:
                click(QStringLiteral("Nicht speichern"));
                break;
            case Answer::Save:
                click(QStringLiteral("Speichern …"));
                break;
            }
        });
    QCOMPARE(questions.size(), asked ? 1 : 0);
    if (asked) {
        QVERIFY2(questions[0].contains(QStringLiteral("nicht gespeichert")),
                 qPrintable(questions[0]));
    }
    // When the program closes, the main window is no longer visible.
    QCOMPARE(form.isVisible(), !closed);
    if (answer == Answer::Save) {
        // The saved set holds the measurement and reads back whole.
        const auto read = df::ReadRocketSet(fixture.Written(QStringLiteral("Satz.json")));
        QVERIFY(std::holds_alternative<df::RocketSet>(read));
        const auto& measurement = std::get<df::RocketSet>(read).measurement;
        QVERIFY(measurement.has_value());
        // The first measurement text holds the stopwatch times as typed.
        QCOMPARE(QString::fromStdString((*measurement)[0]), QStringLiteral("4,2; 4,4"));
    }
}

// A set written before the measurement was kept (version 1) still loads: its
// rockets come in, the typed measurement stays, and closing asks for it.
void UiTest::olderRocketSetKeepsTheTypedMeasurement() {
    QJsonObject set =
        QJsonDocument::fromJson(df::RocketSetJson({TwoRockets(), df::MeasurementTexts{"9"}}))
            .object();
    // Without "measurement" and with version 1, the set looks like one written before measurements
    // were kept.
    set.remove(QStringLiteral("measurement"));
    set[QStringLiteral("version")] = 1;
    ModelFixture fixture;
    fixture.Set("EdTimes", QStringLiteral("4,5"));
    fixture.answer = fixture.folder.filePath(QStringLiteral("Alt.json"));
    QFile file(fixture.answer);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(set).toJson());
    file.close();
    QCOMPARE(fixture.Click("BtnLoadSet"), QStringList());
    QCOMPARE(fixture.Kept(), (QStringList{QStringLiteral("Flasche „A“ mit Ü"), "B"}));
    QCOMPARE(fixture.Text("EdTimes"), QStringLiteral("4,5"));
    // The loaded set had no measurement, so the typed 4,5 is in no set file. MayClose refuses and
    // shows exactly one box.
    QCOMPARE(MessagesOf([&] { QVERIFY(!fixture.window->MayClose()); }).size(), 1);

    // A set of version 2 brings its measurement into the fields and the table.
    const QString newer = fixture.folder.filePath(QStringLiteral("Neu.json"));
    QFile second(newer);
    QVERIFY(second.open(QIODevice::WriteOnly));
    // The measurement texts are times, base line, elevation and eye height; loading puts them into
    // those fields.
    second.write(df::RocketSetJson({TwoRockets(), df::MeasurementTexts{"5,1", "20", "60", ""}}));
    second.close();
    fixture.answer = newer;
    QCOMPARE(fixture.Click("BtnLoadSet"), QStringList());
    QCOMPARE(fixture.Text("EdTimes"), QStringLiteral("5,1"));
    QCOMPARE(fixture.Text("EdElevation"), QStringLiteral("60"));
    // One time is counted in the singular: "aus 1 Zeit".
    QVERIFY2(fixture.Label("LblMeanTime").contains(QStringLiteral("aus 1 Zeit")) &&
                 !fixture.Label("LblMeanTime").contains(QStringLiteral("Zeiten")),
             qPrintable(fixture.Label("LblMeanTime")));
    QVERIFY2(fixture.Table().join(' ').contains(QStringLiteral("5,1")),
             qPrintable(fixture.Table().join(' ')));
    // The fields now hold the loaded set's measurement, so closing needs no question.
    QVERIFY(fixture.window->MayClose());
}

// The mean of the stopwatch times in the singular and the plural.
void UiTest::modelWindowCountsTheTimes_data() {
    QTest::addColumn<QString>("times");
    QTest::addColumn<QString>("shown");
    QTest::newRow("one") << "4,1"
                         << "Mittelwert: 4,10 s aus 1 Zeit";
    QTest::newRow("two") << "4,1; 4,3"
                         << "Mittelwert: 4,20 s aus 2 Zeiten";
    // With no times the label stays empty.
    QTest::newRow("none") << ""
                          << "";
}

void UiTest::modelWindowCountsTheTimes() {
    QFETCH(QString, times);
    QFETCH(QString, shown);
    const ModelFixture fixture;
    fixture.Set("EdTimes", times);
    QCOMPARE(fixture.Label("LblMeanTime"), shown);
}

// The kept rockets' table holds each rocket's apex and flight time in both
// models, as the comparison showed them; a tooltip and a line explain the
// numbers; a double click brings a kept rocket back into the fields, the
// measurement left as typed.
void UiTest::keptRocketsTableAndDeviationExplained() {
    const ModelFixture fixture;
    fixture.Set("EdTimes", QStringLiteral("4,4"));
    fixture.Keep(QStringLiteral("Schwer"), QStringLiteral("0,6"));
    // The table at the moment "Schwer" was kept, to compare with its row in TblKept.
    const QStringList heavy = fixture.Table();
    fixture.Keep(QStringLiteral("Leicht"), QStringLiteral("0,3"));
    const auto& kept = fixture.Get<QTableWidget>("TblKept");
    const int columns = int(df::kComparisonColumns.size());
    const struct {
        int row;
        QStringList table;
    } rows[] = {{0, heavy}, {1, fixture.Table()}};
    for (const auto& row : rows) {
        // For one result row: the basic model's cell at `row * columns`, then the extended
        // model's, joined by " / ".
        const auto both = [&](std::size_t result) {
            return row.table[int(result) * columns] + " / " + row.table[int(result) * columns + 1];
        };
        QCOMPARE(kept.item(row.row, 1)->text(), both(df::kMaxHeightRow));
        QCOMPARE(kept.item(row.row, 2)->text(), both(df::kTotalTimeRow));
    }
    QVERIFY(kept.horizontalHeaderItem(1)->toolTip().contains(QStringLiteral("Doppelklick")));

    const QString formula = QStringLiteral("Abweichung = (Modell − Messung) / Messung");
    QVERIFY2(fixture.Label("LblDeviation").contains(formula),
             qPrintable(fixture.Label("LblDeviation")));
    const auto& table = fixture.Get<QTableWidget>("TblComparison");
    // Only the deviation columns explain the formula in their tooltip.
    for (int column = 0; column < columns; ++column) {
        const bool deviation = table.horizontalHeaderItem(column)->text().startsWith("Abweichung");
        QCOMPARE(table.horizontalHeaderItem(column)->toolTip().contains(formula), deviation);
    }

    // Back to the first: its cw, its numbers; the measurement stays.
    fixture.Set("EdTimes", QStringLiteral("4,6"));
    // Emitting the signal directly stands for the user's double click on the first kept rocket.
    emit fixture.Get<QTableWidget>("TblKept").cellDoubleClicked(0, 0);
    QCOMPARE(fixture.Text("MwEdCw"), QStringLiteral("0,6"));
    QCOMPARE(fixture.Text("EdTimes"), QStringLiteral("4,6"));
    QCOMPARE(fixture.Text("EdKeptName"), QStringLiteral("Schwer"));
    const QStringList again = fixture.Table();
    // The first two cells, both models in row 0, come back as they were for "Schwer". The measured
    // time column shows the new 4,60 s.
    QCOMPARE(again.mid(0, 2), heavy.mid(0, 2));
    QCOMPARE(again[int(df::kTotalTimeRow) * columns + 2], QStringLiteral("4,60 s"));
}

// Tab from "Berechnen" reaches the name field, then "Behalten": the chain as
// Tab walks it, over the controls that take focus by Tab.
void UiTest::keptNameIsInTheTabChain() {
    const ModelFixture fixture;
    QStringList visited;
    QWidget* at = &fixture.Get("BtnCompute");
    // Four stops after "Berechnen". Only controls that take focus by Tab, are visible in the
    // window and are enabled count as stops.
    while (visited.size() < 4) {
        at = at->nextInFocusChain();
        if ((at->focusPolicy() & Qt::TabFocus) != 0 && at->isVisibleTo(fixture.window) &&
            at->isEnabled()) {
            visited << at->objectName();
        }
    }
    const qsizetype name = visited.indexOf(QStringLiteral("EdKeptName"));
    // The name field must be among them, directly followed by "Behalten".
    QVERIFY2(name >= 0 && visited.indexOf(QStringLiteral("BtnKeep")) == name + 1,
             qPrintable(visited.join(' ')));
}

// The window filling a screen of each size (a 1920 x 1080 screen at twice the
// system scale has 960 x 540 logical px): at every zoom step whose least size
// fits, no visible control is narrower or lower than its least size; what
// does not fit scrolls.
void UiTest::modelWindowFitsEachScreen_data() {
    QTest::addColumn<QSize>("screen"); // logical px
    QTest::addColumn<int>("largest");  // %, the largest zoom step that fits at least
    QTest::newRow("1920 x 1080") << QSize(1920, 1080) << 200;
    QTest::newRow("1280 x 800") << QSize(1280, 800) << 125;
    QTest::newRow("1024 x 768") << QSize(1024, 768) << 125;
    // 1920 × 1080 at twice the system scale gives 960 × 540 logical px; only 100 % fits there.
    QTest::newRow("1920 x 1080 at 2x") << QSize(960, 540) << 100;
}

void UiTest::modelWindowFitsEachScreen() {
    QFETCH(QSize, screen);
    QFETCH(int, largest);
    const ModelFixture fixture;
    df::ModelWindow& window = *fixture.window;
    QStringList zooms;
    for (const int step : df::kZoomSteps) {
        window.ZoomTo(step);
        // A refused step or a least size too large for the screen ends the walk. Larger steps
        // would not fit either.
        if (window.Zoom() != step) {
            break;
        }
        const QSize least = window.minimumSizeHint();
        if (least.width() > screen.width() || least.height() > screen.height()) {
            break;
        }
        zooms << QString::number(step);
        // The window is given the screen's size, and its layout is applied before the children are
        // measured.
        window.resize(screen);
        window.layout()->activate();
        QCoreApplication::processEvents();
        QStringList crushed;
        for (const QWidget* child : window.findChildren<QWidget*>()) {
            const QSize hint = child->minimumSizeHint();
            // Hidden controls, controls without a valid least size and unnamed layout helpers are
            // skipped.
            if (!child->isVisibleTo(&window) || !hint.isValid() || child->objectName().isEmpty()) {
                continue;
            }
            if (child->width() < hint.width() || child->height() < hint.height()) {
                crushed << QStringLiteral("%1 %2x%3 < %4x%5")
                               .arg(child->objectName())
                               .arg(child->width())
                               .arg(child->height())
                               .arg(hint.width())
                               .arg(hint.height());
            }
        }
        QVERIFY2(crushed.isEmpty(),
                 qPrintable(QStringLiteral("%1 %: ").arg(step) + crushed.join(", ")));
    }
    // The largest step the row expects must have been reached.
    QVERIFY2(zooms.contains(QString::number(largest)), qPrintable(zooms.join(' ')));
}

// Random typing, clicks and keys, the same each run: no crash, no hang, only
// the boxes the window means to show, and after each successful computation
// the table is that of the texts in the fields.
void UiTest::modelWindowFuzzed() {
    constexpr int kEvents = 400;
    const char* const fields[] = {"MwEdVol",     "MwEdMass",    "MwEdPress",    "MwEdDiaRak",
                                  "MwEdDiaDü",   "MwEdCw",      "EdTubeLength", "EdTubeDiameter",
                                  "EdDischarge", "EdFill",      "EdTimes",      "EdBaseLine",
                                  "EdElevation", "EdEyeHeight", "EdKeptName"};
    // Valid and invalid texts mixed: a point instead of a comma, negatives, zero, huge values,
    // letters, blanks and an empty text.
    const char* const texts[] = {"1,5",  "0,6", "5",    "214,5",    "1.5", "-5",  "0",    "",
                                 "abc",  "1e9", "2,2",  "4,1; 4,3", "30",  "45",  "89,9", "optimal",
                                 "0,75", "20",  "9999", "0,001",    "Ü",   " 7 ", "1,6",  "100"};
    const char* const buttons[] = {"BtnCompute",    "BtnKeep",    "BtnTakeInputs",
                                   "BtnRemoveKept", "BtnSaveSet", "BtnLoadSet"};
    // The only boxes allowed, matched by their start.
    const QStringList expectedBoxes = {
        QStringLiteral("Es lassen sich höchstens sechs Raketen behalten"),
        QStringLiteral("Bitte erst eine Rakete berechnen")};
    ModelFixture fixture; // its file dialogs answer Cancel
    // A fixed seed gives the same 400 events on every run, so a failure can be replayed.
    std::mt19937 random(2612);
    const auto pick = [&](auto& list) {
        return list[std::uniform_int_distribution<std::size_t>(0, std::size(list) - 1)(random)];
    };
    fixture.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(fixture.window));
    for (int event = 0; event < kEvents; ++event) {
        // Kinds 0–1 type, 2–3 click, 4 double-clicks a kept rocket and 5 presses a key. Typing and
        // clicks come about twice as often as the others.
        const int kind = std::uniform_int_distribution<int>(0, 5)(random);
        QStringList boxes;
        QString what;
        boxes = MessagesOf([&] {
            switch (kind) {
            case 0:
            case 1: {
                const char* field = pick(fields);
                what = QStringLiteral("%1 = %2").arg(field, pick(texts));
                // The text is taken from `what`, so the failure message shows exactly what was
                // typed.
                fixture.Set(field, what.section(QStringLiteral(" = "), 1));
                break;
            }
            case 2:
            case 3: {
                what = QString::fromUtf8(pick(buttons));
                fixture.Get<QPushButton>(qPrintable(what)).click();
                break;
            }
            case 4: {
                const auto& kept = fixture.Get<QTableWidget>("TblKept");
                // With nothing kept there is no row to double-click, and the event does nothing.
                if (kept.rowCount() > 0) {
                    const int row =
                        std::uniform_int_distribution<int>(0, kept.rowCount() - 1)(random);
                    what = QStringLiteral("double click %1").arg(row);
                    fixture.Get<QTableWidget>("TblKept").selectRow(row);
                    emit fixture.Get<QTableWidget>("TblKept").cellDoubleClicked(row, 0);
                }
                break;
            }
            default: {
                const std::pair<Qt::Key, Qt::KeyboardModifiers> keys[] = {
                    {Qt::Key_Tab, Qt::NoModifier},       {Qt::Key_Return, Qt::NoModifier},
                    {Qt::Key_Plus, Qt::ControlModifier}, {Qt::Key_Minus, Qt::ControlModifier},
                    {Qt::Key_Backspace, Qt::NoModifier}, {Qt::Key_Comma, Qt::NoModifier}};
                const auto [key, modifiers] = pick(keys);
                what = QStringLiteral("key %1").arg(key);
                // The key goes to the widget that has the focus, or to the window if none has it.
                QWidget* target = QApplication::focusWidget();
                QTest::keyClick(target != nullptr ? target : fixture.window, key, modifiers);
                break;
            }
            }
        });
        for (const QString& box : boxes) {
            const bool expected = std::ranges::any_of(
                expectedBoxes, [&](const QString& start) { return box.startsWith(start); });
            QVERIFY2(expected,
                     qPrintable(QStringLiteral("event %1 (%2): %3").arg(event).arg(what, box)));
        }
    }
    // The table shown is that of the fields, when they read.
    QCOMPARE(fixture.Click("BtnCompute"), QStringList());
    // A refused field leaves the table of the last computation, which the typed texts no longer
    // describe.
    if (fixture.Label("LblMessage").startsWith(QStringLiteral("Ungültige Eingabe"))) {
        return;
    }
    // The texts read from the fields in the order of the model's input and extra fields.
    df::RocketTexts typed;
    for (std::size_t i = 0; i < df::kInputFieldCount; ++i) {
        typed.six[i] = fixture.Text(kSixNames[i]).toStdString();
    }
    for (std::size_t i = 0; i < df::kExtraFieldCount; ++i) {
        typed.extra[i] = fixture.Text(fields[df::kInputFieldCount + i]).toStdString();
    }
    const auto flown = df::FlyBothModels(typed);
    QVERIFY(std::holds_alternative<df::ModelFlights>(flown));
    df::MeasuredFlight measured;
    // ReadMeasuredFlight gives a value that tests false when the measurement reads.
    QVERIFY(!df::ReadMeasuredFlight(typed.extra, measured));
    const df::ComparisonTable table =
        df::CompareWithMeasurement(std::get<df::ModelFlights>(flown), measured);
    QStringList expected;
    for (const auto& row : table) {
        for (const std::string& cell : row) {
            expected << QString::fromStdString(cell);
        }
    }
    // Flattened row by row, the library's table must equal what the window shows.
    QCOMPARE(fixture.Table(), expected);
}
