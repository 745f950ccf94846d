// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// A measured trace in the window "Modell und Messung": its rows against the
// tool's for the same file, cw fitted to a trace flown at a known cw, a file
// that does not read, and the trace kept in the set file and its exports.
#include <QAction>
#include <QDropEvent>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <variant>

#include "model/comparison.h"
#include "model/trace_fit.h"
#include "platform/checked.h"
#include "tests/cli/cli_tool.h"
#include "ui/model_window.h"
#include "ui/rocket_set.h"
#include "ui_test.h"

namespace {

constexpr int kFitWait = 120000; // ms: the fits run beside the window, slowly under the sanitizers
constexpr int kRows = int(df::kComparisonRows); // the table's rows without a trace
constexpr double kTrueCw = 0.45;

// The window "Modell und Messung" of a started main window; the file dialogs
// answer with `answer`.
struct TraceFixture {
    StartedForm started;
    QTemporaryDir folder;
    QString answer;
    df::ModelWindow* window = nullptr;

    TraceFixture() {
        started.form.findChild<QAction*>(QStringLiteral("ActModelWindow"))->trigger();
        window = started.form.findChild<df::ModelWindow*>(QStringLiteral("ModelWindow"));
        if (window == nullptr) {
            throw std::runtime_error("no window Modell und Messung");
        }
        window->dialogs.OpenFileName = [this](QWidget*, const QString&, const QString&,
                                              const QStringList&) { return answer; };
        window->dialogs.SaveFileName = [this](QWidget*, const QString&, const QString&,
                                              const QStringList&, QString*) { return answer; };
    }
    template <typename T = QWidget> T& Get(const char* name) const {
        T* control = window->findChild<T*>(QString::fromUtf8(name));
        if (control == nullptr) {
            throw std::runtime_error(std::string("no control named ") + name);
        }
        return *control;
    }
    QStringList Click(const char* button) const {
        return MessagesOf([&] { Get<QPushButton>(button).click(); });
    }
    // Loads `path` by the button, as the user picks it in the dialog.
    QStringList Load(const QString& path) {
        answer = path;
        return Click("BtnTrace");
    }
    QString Write(const QString& name, const std::string& contents) const {
        const QString path = folder.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) {
            throw std::runtime_error("cannot write the test's file");
        }
        file.write(contents.data(), qint64(contents.size()));
        return path;
    }
    // Every cell with its row's caption, the trace's rows included.
    QStringList Table() const {
        const auto& table = Get<QTableWidget>("TblComparison");
        QStringList cells;
        for (int row = 0; row < table.rowCount(); ++row) {
            cells << table.verticalHeaderItem(row)->text();
            for (int column = 0; column < table.columnCount(); ++column) {
                const QTableWidgetItem* item = table.item(row, column);
                cells << (item == nullptr ? QString() : item->text());
            }
        }
        return cells;
    }
    QString Cell(int row, int column) const {
        const QTableWidgetItem* item = Get<QTableWidget>("TblComparison").item(row, column);
        return item == nullptr ? QString() : item->text();
    }
    QString Fits() const { return Get<QLabel>("LblTraceFit").text(); }
    bool WaitForFits() const {
        return QTest::qWaitFor([&] { return !Fits().contains(QStringLiteral("wird gesucht")); },
                               kFitWait);
    }
};

// The default rocket flown at cw 0,45 by one model, sampled at 20 Hz in an
// Arduino's table (semicolons, decimal commas) 100 m above sea level, 1,23 s
// on the pad before the launch.
std::string TraceFile(bool extended) {
    df::RocketTexts texts{df::DefaultInputTexts(), df::DefaultExtraTexts()};
    texts.six[df::Index(df::InputField::Cw)] = "0,45";
    const auto flights = std::get<df::ModelFlights>(df::FlyBothModels(texts));
    const df::HeightAt height =
        extended ? df::ExtendedHeightAt(flights.extended.flight) : df::BasicHeightAt(flights.basic);
    std::string text = "Zeit in s;Höhe in m\n";
    char row[64];
    for (int i = 0; i < 200; ++i) {
        const double t = 0.05 * i; // s
        std::snprintf(row, sizeof row, "%.2f;%.3f\n", t, 100 + height(t - 1.23));
        text += row;
    }
    for (char& c : text) {
        c = c == '.' ? ',' : c;
    }
    return text;
}

// The value of the tool's line `caption` ("Abweichung (RMSE)\t7,40 m").
QString ToolValue(const std::string& out, const std::string& caption) {
    const std::size_t at = out.find("\n" + caption + "\t");
    if (at == std::string::npos) {
        return QStringLiteral("(keine Zeile %1)").arg(QString::fromStdString(caption));
    }
    const std::size_t from = at + caption.size() + 2;
    return QString::fromStdString(out.substr(from, out.find('\n', from) - from));
}

} // namespace

void UiTest::traceRowsAreTheTools_data() {
    QTest::addColumn<bool>("extended");
    QTest::newRow("Grundmodell") << false;
    QTest::newRow("erweitertes Modell") << true;
}

// The trace's rows and each model's numbers are the tool's for the same file
// and rocket; cw fitted to the trace finds the cw it was flown at.
void UiTest::traceRowsAreTheTools() {
    QFETCH(bool, extended);
    TraceFixture fixture;
    const QString path = fixture.Write(QStringLiteral("flug.csv"), TraceFile(extended));
    QCOMPARE(fixture.Load(path), QStringList());
    QCOMPARE(fixture.Get<QTableWidget>("TblComparison").rowCount(), kRows + 6);
    // The fits run beside the window: the table is there at once.
    QVERIFY2(fixture.Fits().contains(QStringLiteral("wird gesucht")), qPrintable(fixture.Fits()));
    QVERIFY(!fixture.Get<QWidget>("ChartResiduals").isHidden());

    QStringList got;
    QStringList want;
    for (const bool toolExtended : {false, true}) {
        QStringList options{QStringLiteral("--measured-trace=") + path};
        if (toolExtended) {
            options << QStringLiteral("--model=extended");
        }
        const df::ToolRun run = df::RunTool(options);
        QCOMPARE(run.status, 0);
        const int column = toolExtended ? 1 : 0;
        const QString m = QStringLiteral(" m");
        const QString s = QStringLiteral(" s");
        got << fixture.Cell(kRows, 2) + m << fixture.Cell(kRows + 1, 2) + s
            << fixture.Cell(kRows + 2, 2) + s << fixture.Cell(kRows + 3, column) + m
            << fixture.Cell(kRows + 4, column) + m << fixture.Cell(kRows + 5, column) + m;
        for (const char* caption :
             {"Messreihe: Gipfelhöhe", "Messreihe: Gipfelzeit", "Messreihe: Flugzeit",
              "Abweichung (RMSE)", "Mittlere absolute Abweichung", "Größte Abweichung"}) {
            want << ToolValue(run.out, caption);
        }
        want << (toolExtended ? QStringLiteral("erweitertes Modell: ")
                              : QStringLiteral("Grundmodell: ")) +
                    ToolValue(run.out, "cw aus Messreihe");
    }
    QVERIFY(fixture.WaitForFits());
    const QString fits = fixture.Fits();
    // The fitted cw as the label shows them, in the order the tool's were read.
    const QRegularExpression shown(QStringLiteral("(Grundmodell: [0-9,]+).*(erweitertes Modell: "
                                                  "[0-9,]+)"));
    const QRegularExpressionMatch match = shown.match(fits);
    QVERIFY2(match.hasMatch(), qPrintable(fits));
    got.insert(6, match.captured(1));
    got << match.captured(2);
    QCOMPARE(got, want);

    // The model the trace was flown by finds its cw within 1 %.
    const QString own = match.captured(extended ? 2 : 1);
    const double cw = own.mid(own.lastIndexOf(QLatin1Char(' ')) + 1)
                          .replace(QLatin1Char(','), QLatin1Char('.'))
                          .toDouble();
    QVERIFY2(std::abs(cw - kTrueCw) < 0.01 * kTrueCw, qPrintable(fits));
}

void UiTest::brokenTraceChangesNothing_data() {
    QTest::addColumn<QByteArray>("contents"); // empty name: no such file
    QTest::addColumn<QString>("reason");
    QTest::newRow("Text in einer Zahl") << QByteArray("Zeit in s;Höhe in m\n0;0\n0,05;zehn\n")
                                        << QStringLiteral("Zeile 3: „zehn“ ist keine Zahl.");
    QTest::newRow("leer") << QByteArray("") << QStringLiteral("Die Datei ist leer.");
    QTest::newRow("Zeit fällt") << QByteArray("t;h\n0;0\n0,2;0\n0,1;5\n0,3;1\n")
                                << QStringLiteral(
                                       "Zeile 4: die Zeit steigt nicht an (0,1 nach einem "
                                       "späteren Wert).");
    QTest::newRow("fehlt") << QByteArray() << QStringLiteral("Die Datei lässt sich nicht lesen.");
}

// A refused file names its reason and line; the trace shown before, the
// table, the charts and the file itself stay as they were.
void UiTest::brokenTraceChangesNothing() {
    QFETCH(QByteArray, contents);
    QFETCH(QString, reason);
    TraceFixture fixture;
    QCOMPARE(fixture.Load(fixture.Write(QStringLiteral("gut.csv"), TraceFile(false))),
             QStringList());
    QVERIFY(fixture.WaitForFits());
    const QStringList table = fixture.Table();
    const QString fits = fixture.Fits();
    const QImage heights = fixture.Get<df::ChartView>("ChartHeights").Picture().copy();
    const QImage residuals = fixture.Get<df::ChartView>("ChartResiduals").Picture().copy();

    const bool missing = QTest::currentDataTag() == QLatin1String("fehlt");
    const QString path = missing
                             ? fixture.folder.filePath(QStringLiteral("nicht da.csv"))
                             : fixture.Write(QStringLiteral("kaputt.csv"), contents.toStdString());
    // Through the action of the chart's menu this time.
    fixture.answer = path;
    QCOMPARE(MessagesOf([&] {
                 fixture.window->findChild<QAction*>(QStringLiteral("ActTrace"))->trigger();
             }),
             QStringList{QStringLiteral("Die Messreihe „%1“ wird nicht geladen. %2")
                             .arg(QDir::toNativeSeparators(path), reason)});
    QCOMPARE(fixture.Table(), table);
    QCOMPARE(fixture.Fits(), fits);
    QVERIFY(fixture.Get<df::ChartView>("ChartHeights").Picture() == heights);
    QVERIFY(fixture.Get<df::ChartView>("ChartResiduals").Picture() == residuals);
    if (!missing) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), contents);
    }
}

// A trace dropped on the window stays when a rocket is kept, goes into the
// set file (version 3) and its height values, comes back with the set, and
// "Messreihe entfernen" takes it out of the table; sets of version 2 still load.
void UiTest::traceStaysInTheSetFile() {
    TraceFixture fixture;
    const QString path = fixture.Write(QStringLiteral("flug.csv"), TraceFile(false));
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    // As the window manager delivers it: the drag enters, then drops.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(fixture.window, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCOMPARE(MessagesOf([&] { QApplication::sendEvent(fixture.window, &drop); }), QStringList());
    QVERIFY(drop.isAccepted());
    QCOMPARE(fixture.Get<QTableWidget>("TblComparison").rowCount(), kRows + 6);
    QVERIFY(fixture.WaitForFits());
    fixture.Get<QLineEdit>("EdKeptName").setText(QStringLiteral("Erste"));
    QCOMPARE(fixture.Click("BtnKeep"), QStringList());
    const QStringList table = fixture.Table();
    QCOMPARE(table.size(), (kRows + 6) * 6);

    fixture.answer = fixture.folder.filePath(QStringLiteral("Satz.json"));
    QCOMPARE(fixture.Click("BtnSaveSet"), QStringList());
    QFile saved(fixture.answer);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    const QJsonObject json = QJsonDocument::fromJson(bytes).object();
    QCOMPARE(json[QStringLiteral("version")].toInt(), 3);
    QCOMPARE(json[QStringLiteral("trace")].toObject()[QStringLiteral("name")].toString(),
             QStringLiteral("flug.csv"));
    QCOMPARE(json[QStringLiteral("trace")].toObject()[QStringLiteral("text")].toString(),
             QString::fromStdString(TraceFile(false)));

    // The height chart's values end with the trace's samples.
    fixture.answer = fixture.folder.filePath(QStringLiteral("Werte.csv"));
    QCOMPARE(
        MessagesOf([&] {
            fixture.window->findChild<QAction*>(QStringLiteral("MwActSaveChartValues"))->trigger();
        }),
        QStringList());
    QFile values(fixture.answer);
    QVERIFY(values.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(values.readAll()).split(QStringLiteral("\r\n"));
    const qsizetype header =
        lines.indexOf(QStringLiteral("Messreihe flug.csv: Zeit in s;Höhe in m"));
    QVERIFY2(header > 0, qPrintable(lines.mid(0, 3).join('|')));
    QCOMPARE(lines[header - 1], QString());
    // Every sample as read: t = 0 at the launch, heights above the ground.
    QCOMPARE(lines.mid(header + 1).size() - (lines.back().isEmpty() ? 1 : 0), 200);
    QVERIFY2(lines[header + 1].startsWith(QStringLiteral("-1,")) &&
                 lines[header + 1].endsWith(QStringLiteral(";0")),
             qPrintable(lines[header + 1]));

    QCOMPARE(fixture.Click("BtnRemoveTrace"), QStringList());
    QCOMPARE(fixture.Get<QTableWidget>("TblComparison").rowCount(), kRows);
    QVERIFY(fixture.Get<QWidget>("ChartResiduals").isHidden());
    QVERIFY(!fixture.Get<QPushButton>("BtnRemoveTrace").isEnabled());
    fixture.answer = fixture.folder.filePath(QStringLiteral("Satz.json"));
    QCOMPARE(fixture.Click("BtnLoadSet"), QStringList());
    QVERIFY(fixture.WaitForFits());
    QCOMPARE(fixture.Table(), table);
    QVERIFY(fixture.window->MayClose());
    fixture.answer = fixture.folder.filePath(QStringLiteral("Wieder.json"));
    QCOMPARE(fixture.Click("BtnSaveSet"), QStringList());
    QFile again(fixture.answer);
    QVERIFY(again.open(QIODevice::ReadOnly));
    QCOMPARE(again.readAll(), bytes);

    // A set of version 2, as written before traces were kept, has none.
    QJsonObject older = json;
    older.remove(QStringLiteral("trace"));
    older[QStringLiteral("version")] = 2;
    const auto read = df::ReadRocketSet(QJsonDocument(older).toJson());
    QVERIFY(std::holds_alternative<df::RocketSet>(read));
    QVERIFY(!std::get<df::RocketSet>(read).trace);
    QCOMPARE(std::get<df::RocketSet>(read).rockets.size(), std::size_t{1});
    // A trace without its text, or a version from the future, is no set.
    struct Broken {
        QJsonObject json;
        QString reason;
    };
    QJsonObject noText = json;
    noText[QStringLiteral("trace")] = QJsonObject{{QStringLiteral("name"), QStringLiteral("a")}};
    QJsonObject future = json;
    future[QStringLiteral("version")] = 4;
    for (const Broken& broken :
         {Broken{noText, QStringLiteral("Die Messreihe des Raketensatzes ist unvollständig.")},
          Broken{future, QStringLiteral("Der Raketensatz hat eine unbekannte Version; gelesen "
                                        "werden die Versionen 1 bis 3.")}}) {
        const auto refused = df::ReadRocketSet(QJsonDocument(broken.json).toJson());
        QVERIFY(std::holds_alternative<QString>(refused));
        QCOMPARE(std::get<QString>(refused), broken.reason);
    }
}
