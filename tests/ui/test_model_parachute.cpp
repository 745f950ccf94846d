// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// The window "Modell und Messung" with a flight plan: the group
// "Fallschirm", the criterion and the contest against the model's own
// results, the refusals at their fields, kept rockets and set files.
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <variant>

#include "model/comparison.h"
#include "model/input_reasons.h"
#include "tests/support/recording_canvas.h"
#include "ui/application.h"
#include "ui/model_window.h"
#include "ui/rocket_set.h"

namespace {

// The window on its own, started from the main window's default texts; its
// file dialogs answer with `answer`.
struct Fixture {
    // Temporary folder that holds the set files the tests write and read; it is removed with its
    // contents when the fixture is destroyed.
    QTemporaryDir folder;
    // Path handed back by both dialog hooks; it stays empty until a test assigns it, and the hooks
    // read it at call time, so an assignment made after construction still takes effect.
    QString answer;
    // The window under test, made without a parent and given a callback that yields the default
    // input texts whenever the window asks for them.
    std::unique_ptr<df::ModelWindow> window;

    // Replaces the window's save and open dialogs with lambdas that capture `this`, so no real
    // dialog ever opens and the window must not outlive the fixture that owns it.
    Fixture()
        : window(
              std::make_unique<df::ModelWindow>(nullptr, [] { return df::DefaultInputTexts(); })) {
        window->dialogs.SaveFileName = [this](QWidget*, const QString&, const QString&,
                                              const QStringList&, QString*) { return answer; };
        window->dialogs.OpenFileName = [this](QWidget*, const QString&, const QString&,
                                              const QStringList&) { return answer; };
    }
    // Looks a control up by its object name among the window's descendants and throws instead of
    // returning null, so a misspelt name fails the test with that name in the message.
    template <typename T = QWidget> T& Get(const char* name) const {
        T* control = window->findChild<T*>(QString::fromUtf8(name));
        if (control == nullptr) {
            throw std::runtime_error(std::string("no control named ") + name);
        }
        return *control;
    }
    void Set(const char* name, const QString& text) const { Get<QLineEdit>(name).setText(text); }
    QString Label(const char* name) const { return Get<QLabel>(name).text(); }
    void Click(const char* name) const { Get<QPushButton>(name).click(); }
    // Flattens the comparison table row by row, so cell (row, column) lands at row * columnCount +
    // column; an empty item becomes an empty string, keeping later cells in their places.
    QStringList Table() const {
        QStringList cells;
        const auto& table = Get<QTableWidget>("TblComparison");
        for (int row = 0; row < table.rowCount(); ++row) {
            for (int column = 0; column < table.columnCount(); ++column) {
                const QTableWidgetItem* item = table.item(row, column);
                cells << (item == nullptr ? QString() : item->text());
            }
        }
        return cells;
    }
    // The canopy's three fields, the criterion's item and the contest, then Berechnen.
    void Plan(const QString& diameter, const QString& cw, const QString& opens, int criterion,
              bool contest) const {
        Set("EdChuteDia", diameter);
        Set("EdChuteCw", cw);
        Set("EdChuteOpens", opens);
        Get<QComboBox>("CbCriterion").setCurrentIndex(criterion);
        Get<QCheckBox>("ChkContest").setChecked(contest);
        Click("BtnCompute");
    }
    // Replays the height chart's drawing function into a recording canvas and returns the calls it
    // logged, so curves can be measured without painting on screen.
    df::test::CallLog Chart() const {
        df::test::RecordingCanvas canvas;
        Get<df::ChartView>("ChartHeights").Drawing()(canvas);
        return canvas.Log();
    }
};

// The default texts for both input groups, the same texts the fixture's window starts from.
df::RocketTexts Standard() {
    return {df::DefaultInputTexts(), df::DefaultExtraTexts()};
}

// Unwraps the model's result and throws when the model refused the texts, so a helper built on it
// fails loudly instead of comparing against nothing.
df::ModelFlights Flown(const df::RocketTexts& texts, const df::FlightPlan& plan) {
    auto flown = df::FlyBothModels(texts, plan);
    if (!std::holds_alternative<df::ModelFlights>(flown)) {
        throw std::runtime_error("the model refused the texts");
    }
    return std::get<df::ModelFlights>(std::move(flown));
}

// The table the model gives for `texts` under `plan`, with no measurement.
QStringList ModelTable(const df::RocketTexts& texts, const df::FlightPlan& plan) {
    // Flattens the rows in the same row-major order as Fixture::Table, so the two lists compare
    // cell for cell; the empty MeasuredFlight leaves only the model's columns filled.
    QStringList cells;
    for (const auto& row : df::CompareWithMeasurement(Flown(texts, plan), df::MeasuredFlight{})) {
        for (const std::string& cell : row) {
            cells << QString::fromStdString(cell);
        }
    }
    return cells;
}

// How far each curve of the chart reaches to the right of its start (px),
// in the order drawn: a curve is a run of at least 50 points in one pen.
std::vector<int> CurveReaches(const df::test::CallLog& log) {
    // A "Pen=" entry ends the current run and starts a new one; runs shorter than 50 points, such
    // as axes and ticks, are dropped. A run from x 40 whose rightmost point is at x 340 reaches
    // 300 px.
    std::vector<int> reaches;
    std::vector<df::Point> run;
    const auto close = [&] {
        if (run.size() >= 50) {
            int right = run.front().x;
            for (const df::Point& p : run) {
                right = std::max(right, p.x);
            }
            reaches.push_back(right - run.front().x);
        }
        run.clear();
    };
    for (const std::string& entry : log) {
        if (entry.starts_with("Pen=")) {
            close();
        } else if (entry.starts_with("MoveTo(") || entry.starts_with("LineTo(")) {
            run.push_back(df::test::PointOf(entry));
        }
    }
    // Closes the run drawn after the last pen change, which no further "Pen=" entry would close.
    close();
    return reaches;
}

// Builds a plan in the aggregate's member order: criterion, canopy, contest. The data rows pair
// the text "Gipfel" with an empty openAt and an empty criterion with item kOwn.
df::FlightPlan PlanOf(double diameter, double cw, std::optional<double> openAt,
                      std::optional<df::Criterion> criterion, bool contest) {
    return {criterion, df::Parachute{diameter, cw, openAt}, contest};
}

// Items of CbCriterion.
constexpr int kOwn = 0;
constexpr int kHeight = 2;
constexpr int kTime = 3;

// Builds a rocket-set file holding one rocket named "Alt"; %2 is placed right after the rocket's
// inputs object, so `rocketExtra` must be empty or begin with a comma, as in `, "parachute":
// {...}`.
QByteArray SetFile(int version, const QString& rocketExtra) {
    return QStringLiteral(R"({"format": "Druckflieger-Raketensatz", "version": %1,
  "rockets": [{"name": "Alt", "inputs": {"volume": "1,5", "mass": "214", "pressure": "6,0",
    "rocket-diameter": "9,0", "nozzle-diameter": "2,2", "cw": "0,7",
    "launch-tube-length": "0", "launch-tube-diameter": "2,0", "discharge-coefficient": "1",
    "fill": "optimal"}%2}],
  "measurement": {"times": "", "base-line": "", "elevation": "", "eye-height": ""}})")
        .arg(version)
        .arg(rocketExtra)
        .toUtf8();
}

} // namespace

// Lets a FlightPlan be stored in a QTest data column and fetched with QFETCH.
Q_DECLARE_METATYPE(df::FlightPlan)

class ParachuteWindowTest : public QObject {
    Q_OBJECT
private slots:
    void tableIsTheModelsUnderThePlan_data();
    void tableIsTheModelsUnderThePlan();
    void refusalIsShownAtItsField_data();
    void refusalIsShownAtItsField();
    void planLinesNameCriterionCanopyAndLimits();
    void keptRocketKeepsItsPlan();
    void setFileKeepsThePlan();
    void olderSetsFlyWithoutCanopy_data();
    void olderSetsFlyWithoutCanopy();
    void refusedCanopyOfASetIsNamed();
};

// Each row pairs the window's text fields with the plan the core is expected to read from them: a
// diameter of 60 cm becomes 0.6 m, an opening of "3" becomes 3.0 s, and "Gipfel" becomes an empty
// opening time.
void ParachuteWindowTest::tableIsTheModelsUnderThePlan_data() {
    QTest::addColumn<QString>("volume");
    QTest::addColumn<QString>("diameter");
    QTest::addColumn<QString>("cw");
    QTest::addColumn<QString>("opens");
    QTest::addColumn<int>("criterion");
    QTest::addColumn<bool>("contest");
    QTest::addColumn<df::FlightPlan>("plan");
    // Returns the row by reference so the values can be chained onto it with <<.
    const auto row = [](const char* name) -> QTestData& { return QTest::newRow(name); };
    row("60 cm im Gipfel") << "1,5"
                           << "60"
                           << "0,8"
                           << "Gipfel" << kOwn << false << PlanOf(0.6, 0.8, {}, {}, false);
    // Item kTime of the combo is expected to read as the flight-time criterion.
    row("Zeitschalter, Flugzeit") << "1,5"
                                  << "45"
                                  << "1,2"
                                  << "3" << kTime << false
                                  << PlanOf(0.45, 1.2, 3.0, df::Criterion::FlightTime, false);
    // A 4-l bottle's best fills lie above the contest's litre of water.
    row("4 l, Flugzeit") << "4"
                         << "60"
                         << "0,8"
                         << " gipfel " << kTime << false
                         << PlanOf(0.6, 0.8, {}, df::Criterion::FlightTime, false);
    row("4 l, Wettbewerb") << "4"
                           << "60"
                           << "0,8"
                           << "Gipfel" << kTime << true
                           << PlanOf(0.6, 0.8, {}, df::Criterion::FlightTime, true);
    // A diameter of "0" is expected to give a plan with a canopy diameter of 0 under the height
    // criterion.
    row("4 l, Gipfelhöhe ohne Schirm")
        << "4"
        << "0"
        << "0,8"
        << "Gipfel" << kHeight << true << PlanOf(0, 0.8, {}, df::Criterion::Height, true);
}

// First computes with only the volume changed, to get the table without a plan, then applies the
// plan. The expected table comes from the same volume put into the standard texts and passed
// straight to the model.
void ParachuteWindowTest::tableIsTheModelsUnderThePlan() {
    QFETCH(QString, volume);
    QFETCH(QString, diameter);
    QFETCH(QString, cw);
    QFETCH(QString, opens);
    QFETCH(int, criterion);
    QFETCH(bool, contest);
    QFETCH(df::FlightPlan, plan);
    Fixture fixture;
    fixture.Set("MwEdVol", volume);
    fixture.Click("BtnCompute");
    const QStringList bare = fixture.Table();
    fixture.Plan(diameter, cw, opens, criterion, contest);
    // An empty message label shows that the window accepted every field of the row.
    QCOMPARE(fixture.Label("LblMessage"), QString());
    df::RocketTexts texts = Standard();
    texts.six[df::Index(df::InputField::Volume)] = volume.toStdString();
    const QStringList expected = ModelTable(texts, plan);
    QCOMPARE(fixture.Table(), expected);
    QVERIFY(expected != bare); // each row's plan changes the flight

    // Both curves reach their model's landing: their lengths on the time
    // axis stand as the flight times do, to a pixel.
    const df::ModelFlights flights = Flown(texts, plan);
    const std::vector<int> reaches = CurveReaches(fixture.Chart());
    QCOMPARE(reaches.size(), std::size_t{2});
    // The scale comes from the second curve and the extended landing time, taking that curve to be
    // the extended model's. For example, 600 px over 12 s gives 50 px/s, so a basic landing at 10
    // s must reach 500 px, within 1.5 px.
    const double perSecond = reaches[1] / flights.ExtendedLanding(); // px/s
    QVERIFY2(std::abs(reaches[0] - flights.BasicLanding() * perSecond) <= 1.5,
             qPrintable(QStringLiteral("%1 px for %2 s at %3 px/s")
                            .arg(reaches[0])
                            .arg(flights.BasicLanding())
                            .arg(perSecond)));
}

// Each row names the field's object name, the text typed into it and the full message the window
// must show for it.
void ParachuteWindowTest::refusalIsShownAtItsField_data() {
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    // Builds the expected message from the field's caption and the core's reason text for the
    // refused number.
    const auto refused = [](const char* caption, const std::string& reason) {
        return QStringLiteral("Ungültige Eingabe im Feld »%1«: %2")
            .arg(QString::fromUtf8(caption), QString::fromStdString(reason));
    };
    // A unit typed after the number is refused, so the diameter must be a bare number.
    QTest::newRow("Durchmesser mit Einheit")
        << QByteArray("EdChuteDia") << "60 cm"
        << refused("Schirmdurchmesser in cm", df::NumberReason("60 cm"));
    // A drag coefficient of zero is refused with the general number reason.
    QTest::newRow("cw null") << QByteArray("EdChuteCw") << "0"
                             << refused("Widerstandsbeiwert des Schirms", df::NumberReason("0"));
    // The window's word for the apex is offered, not the core's.
    QTest::newRow("Öffnung als Wort")
        << QByteArray("EdChuteOpens") << "oben"
        << refused("Öffnung nach s", df::NumberReason("oben") + " oder »Gipfel«");
    // A decimal point is refused, as the window reads numbers with a decimal comma.
    QTest::newRow("Landegeschwindigkeit mit Punkt")
        << QByteArray("EdLandingSpeed") << "3.5"
        << refused("Landegeschwindigkeit in m/s", df::NumberReason("3.5"));
    QTest::newRow("Landegeschwindigkeit null")
        << QByteArray("EdLandingSpeed") << "0"
        << refused("Landegeschwindigkeit in m/s", df::NumberReason("0"));
}

// The window is shown and waited for so that keyboard focus exists and can be checked. The
// diameter is set to 60 first, so only the field under test is invalid; in the diameter row that
// field is then overwritten with the bad text.
void ParachuteWindowTest::refusalIsShownAtItsField() {
    QFETCH(QByteArray, field);
    QFETCH(QString, text);
    QFETCH(QString, message);
    Fixture fixture;
    fixture.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(fixture.window.get()));
    const QStringList before = fixture.Table();
    fixture.Set("EdChuteDia", QStringLiteral("60"));
    fixture.Set(field.constData(), text);
    fixture.Click("BtnCompute");
    QCOMPARE(fixture.Label("LblMessage"), message);
    // On refusal the window is expected to move focus to the offending field.
    QCOMPARE(QApplication::focusWidget(), &fixture.Get<QLineEdit>(field.constData()));
    // An unchanged table shows that a refused computation leaves the previous result in place.
    QCOMPARE(fixture.Table(), before);
}

void ParachuteWindowTest::planLinesNameCriterionCanopyAndLimits() {
    Fixture fixture;
    fixture.Set("EdLandingSpeed", QStringLiteral("3"));
    fixture.Plan(QStringLiteral("60"), QStringLiteral("0,8"), QStringLiteral("Gipfel"), kOwn,
                 false);
    // The plan label is read as one line per part: the criterion, then the basic model, then the
    // extended model, then the canopy needed for the landing speed.
    QStringList lines = fixture.Label("LblPlan").split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 4);
    QVERIFY2(lines[0].contains(QStringLiteral("eigenen Kriterium jedes Modells")),
             qPrintable(lines[0]));
    // The standard rocket: the basic model opens at its apex, 2,67 s and
    // 40,72 m, and sinks at 3,74 m/s; 3 m/s need a canopy of 0,751 m.
    QCOMPARE(lines[1], QStringLiteral("Fallschirm 60 cm, Grundmodell: Öffnung nach 2,67 s in "
                                      "40,72 m Höhe, Sinkgeschwindigkeit 3,74 m/s"));
    // Only the start of the extended model's line is fixed; the digits after "2," are left free.
    QVERIFY2(lines[2].startsWith(
                 QStringLiteral("Fallschirm 60 cm, erweitertes Modell: Öffnung nach 2,")),
             qPrintable(lines[2]));
    QCOMPARE(lines[3], QStringLiteral("Fallschirm für v-Aufschlag 3 m/s: 75,1 cm"));
    // With the contest unchecked, the contest label stays hidden.
    QVERIFY(fixture.Get<QLabel>("LblContest").isHidden());

    // The contest at 6 bar with a 2-l bottle: each broken limit on a line of its own.
    fixture.Set("MwEdVol", QStringLiteral("2"));
    fixture.Set("MwEdPress", QStringLiteral("6"));
    // Emptying the landing speed and setting the diameter to 0 leaves the plan label with the
    // single sentence checked at the end.
    fixture.Set("EdLandingSpeed", QString());
    fixture.Plan(QStringLiteral("0"), QStringLiteral("0,8"), QStringLiteral("Gipfel"), kTime, true);
    QStringList broken;
    // Computes the expected broken limits directly from the core for the contest at 6e5 Pa and
    // 2e-3 m³, which is 6 bar and 2 l, and expects two of them, each on its own line in the label.
    for (const std::string& line : df::BrokenLimits(df::kFlightTimeContest, 6e5, 2e-3, {})) {
        broken << QString::fromStdString(line);
    }
    QCOMPARE(broken.size(), 2);
    QCOMPARE(fixture.Label("LblContest"), broken.join(QLatin1Char('\n')));
    QVERIFY(!fixture.Get<QLabel>("LblContest").isHidden());
    QCOMPARE(fixture.Label("LblPlan"),
             QStringLiteral("Beste Füllung nach der Flugzeit in beiden Modellen, unter höchstens "
                            "1 l Wasser (Wettbewerb)."));
}

// Keeps a rocket flown with a canopy that opens after 4 s, then changes the plan so the table
// differs. Double-clicking the kept entry must then bring back every plan field and the same
// table.
void ParachuteWindowTest::keptRocketKeepsItsPlan() {
    Fixture fixture;
    fixture.Plan(QStringLiteral("60"), QStringLiteral("1,1"), QStringLiteral("4"), kTime, true);
    const QStringList withCanopy = fixture.Table();
    fixture.Set("EdKeptName", QStringLiteral("Schirm"));
    fixture.Click("BtnKeep");
    fixture.Plan(QStringLiteral("0"), QStringLiteral("0,8"), QStringLiteral("Gipfel"), kOwn, false);
    QVERIFY(fixture.Table() != withCanopy);

    // The kept list shows the kept flight: its apex and time with the canopy.
    auto& kept = fixture.Get<QTableWidget>("TblKept");
    // The kept list's third column must show the first two cells of the total-time row joined by "
    // / ", found by the row-major index rowIndex * columns + column.
    const int columns = int(df::kComparisonColumns.size());
    QCOMPARE(kept.item(0, 2)->text(), withCanopy[int(df::kTotalTimeRow) * columns] +
                                          QStringLiteral(" / ") +
                                          withCanopy[int(df::kTotalTimeRow) * columns + 1]);
    // Emitting the signal directly restores the kept rocket without simulating a mouse.
    emit kept.cellDoubleClicked(0, 0);
    QCOMPARE(fixture.Get<QLineEdit>("EdChuteDia").text(), QStringLiteral("60"));
    QCOMPARE(fixture.Get<QLineEdit>("EdChuteCw").text(), QStringLiteral("1,1"));
    QCOMPARE(fixture.Get<QLineEdit>("EdChuteOpens").text(), QStringLiteral("4"));
    QCOMPARE(fixture.Get<QComboBox>("CbCriterion").currentIndex(), kTime);
    QVERIFY(fixture.Get<QCheckBox>("ChkContest").isChecked());
    QCOMPARE(fixture.Table(), withCanopy);
}

// The core's word "apex" stands in the file for the opening, while the window shows "Gipfel"; the
// third rocket has the default plan and the measurement has one filled text. Writing the set and
// reading it back must give an equal set.
void ParachuteWindowTest::setFileKeepsThePlan() {
    // The plan of each rocket through the file, apart from the window.
    df::RocketTexts texts = Standard();
    df::PlanTexts timer{{"45", "1,2", "3,5"}, df::Criterion::FlightTime, true};
    df::PlanTexts apex{{"60", "0,8", "apex"}, df::Criterion::Velocity, false};
    const df::RocketSet set{{{QStringLiteral("Zeit"), texts, timer},
                             {QStringLiteral("Gipfel"), texts, apex},
                             {QStringLiteral("Ohne"), texts, {}}},
                            df::MeasurementTexts{"5,1", "", "", ""}};
    const auto read = df::ReadRocketSet(df::RocketSetJson(set));
    QVERIFY(std::holds_alternative<df::RocketSet>(read));
    QVERIFY(std::get<df::RocketSet>(read) == set);

    // Through the window: saved with a canopy at the apex, loaded into a fresh one.
    Fixture saving;
    saving.Plan(QStringLiteral("60"), QStringLiteral("0,8"), QStringLiteral("Gipfel"), kHeight,
                false);
    const QStringList table = saving.Table();
    saving.Set("EdKeptName", QStringLiteral("Schirm"));
    saving.Click("BtnKeep");
    // The path is set before saving, so the save dialog hook hands it to SaveRocketSet.
    saving.answer = saving.folder.filePath(QStringLiteral("satz.json"));
    saving.window->SaveRocketSet();
    QFile file(saving.answer);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The file stores the core's word for the apex, not the window's.
    QVERIFY2(bytes.contains(R"("parachute-opens": "apex")"), bytes.constData());

    Fixture loading;
    loading.answer = saving.answer;
    loading.window->LoadRocketSet();
    emit loading.Get<QTableWidget>("TblKept").cellDoubleClicked(0, 0);
    QCOMPARE(loading.Get<QLineEdit>("EdChuteOpens").text(), QStringLiteral("Gipfel"));
    QCOMPARE(loading.Get<QComboBox>("CbCriterion").currentIndex(), kHeight);
    QCOMPARE(loading.Table(), table);
    // Right after loading, the window is expected to agree to close without asking.
    QVERIFY(loading.window->MayClose());
}

// Versions 1 to 3 without a canopy read with the default plan. A canopy with an unknown criterion,
// or one without a diameter, is refused with the rocket's name, and version 4 is refused outright.
void ParachuteWindowTest::olderSetsFlyWithoutCanopy_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("refusal"); // empty: read with the default plan
    QTest::newRow("Version 1") << SetFile(1, {}) << QString();
    QTest::newRow("Version 2") << SetFile(2, {}) << QString();
    QTest::newRow("Version 3 ohne Fallschirm") << SetFile(3, {}) << QString();
    QTest::newRow("unbekanntes Kriterium")
        << SetFile(3, QStringLiteral(R"(, "parachute": {"parachute-diameter": "60",
           "parachute-cw": "0,8", "parachute-opens": "apex", "optimise": "schnell",
           "contest": ""})"))
        << QStringLiteral("Beim Fallschirm der Rakete „Alt“: Das Kriterium „schnell“ ist "
                          "unbekannt.");
    QTest::newRow("Fallschirm ohne Durchmesser")
        << SetFile(3, QStringLiteral(R"(, "parachute": {"parachute-cw": "0,8",
           "parachute-opens": "apex", "optimise": "", "contest": ""})"))
        << QStringLiteral("Beim Fallschirm der Rakete „Alt“: Der Text „parachute-diameter“ "
                          "fehlt.");
    QTest::newRow("Version 4") << SetFile(4, {})
                               << QStringLiteral("Der Raketensatz hat eine unbekannte Version; "
                                                 "gelesen werden die Versionen 1 bis 3.");
}

// Rows with a refusal check only the exact refusal text. The others also load the file into a
// window that is flying a canopy under the contest, and expect the loaded rocket to bring the
// window back to no canopy, item kOwn and no contest.
void ParachuteWindowTest::olderSetsFlyWithoutCanopy() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, refusal);
    const auto read = df::ReadRocketSet(bytes);
    if (!refusal.isEmpty()) {
        QVERIFY(std::holds_alternative<QString>(read));
        QCOMPARE(std::get<QString>(read), refusal);
        return;
    }
    // get_if is used so that, on failure, the refusal text is printed as the test message.
    const auto* reason = std::get_if<QString>(&read);
    QVERIFY2(reason == nullptr, qPrintable(reason != nullptr ? *reason : QString()));
    QVERIFY(std::get<df::RocketSet>(read).rockets.at(0).plan == df::PlanTexts{});

    // Loaded while the window flies a canopy: the old rocket flies without one.
    Fixture fixture;
    fixture.answer = fixture.folder.filePath(QStringLiteral("alt.json"));
    QFile file(fixture.answer);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    // The canopy, criterion and contest are set before loading, so each of them is seen to be
    // reset by the loaded rocket.
    fixture.Plan(QStringLiteral("60"), QStringLiteral("0,8"), QStringLiteral("Gipfel"), kTime,
                 true);
    fixture.window->LoadRocketSet();
    emit fixture.Get<QTableWidget>("TblKept").cellDoubleClicked(0, 0);
    QCOMPARE(fixture.Get<QLineEdit>("EdChuteDia").text(), QStringLiteral("0"));
    QCOMPARE(fixture.Get<QComboBox>("CbCriterion").currentIndex(), kOwn);
    QVERIFY(!fixture.Get<QCheckBox>("ChkContest").isChecked());
    // The table must equal the model's table for the standard texts with the default plan.
    QCOMPARE(fixture.Table(), ModelTable(Standard(), {}));
}

// The file's canopy opens at "oben", which the window refuses, so the whole set is rejected with a
// modal warning and nothing is kept.
void ParachuteWindowTest::refusedCanopyOfASetIsNamed() {
    Fixture fixture;
    fixture.answer = fixture.folder.filePath(QStringLiteral("schirm.json"));
    QFile file(fixture.answer);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(SetFile(3, QStringLiteral(R"(, "parachute": {"parachute-diameter": "60",
           "parachute-cw": "0,8", "parachute-opens": "oben", "optimise": "", "contest": ""})")));
    file.close();
    // The warning is modal: read and closed as soon as it shows.
    QStringList messages;
    // LoadRocketSet blocks in the message box's own event loop, so a 5 ms timer running in that
    // loop reads the active modal box and rejects it, letting the call return.
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            messages << box->text();
            box->reject();
        }
    });
    poll.start();
    fixture.window->LoadRocketSet();
    // Stopped once loading returns, so the timer does not fire during the checks.
    poll.stop();
    QCOMPARE(messages,
             QStringList{QStringLiteral("Der Raketensatz wird nicht geladen. Rakete „Alt“: "
                                        "Ungültige Eingabe im Feld »Öffnung nach s«: %1")
                             .arg(QString::fromStdString(df::NumberReason("oben")) +
                                  QStringLiteral(" oder »Gipfel«"))});
    // No row in the kept list shows that the refused set was not loaded even in part.
    QCOMPARE(fixture.Get<QTableWidget>("TblKept").rowCount(), 0);
}

// The application object must exist before any widget is made. With quitOnLastWindowClosed off,
// closing a test's window does not end the run, and qExec calls each slot in order, each _data
// slot before its test.
int main(int argc, char** argv) {
    df::Application application(argc, argv);
    df::Application::setQuitOnLastWindowClosed(false);
    ParachuteWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_model_parachute.moc"
