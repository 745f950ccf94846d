// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// The window under stress on Qt's offscreen platform: a thousand Starts with
// changing inputs, every stepper held to its limits and over a field without
// a number, ten thousand mouse moves over the flight chart. Afterwards the
// window must show what a headless run of the same inputs gives, the flight
// chart must carry no crosshair residue, and the memory must not have grown
// beyond a bound.
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "model/fields.h"
#include "platform/numtext.h"
#include "tests/support/headless_road.h"
#include "ui/application.h"
#include "ui/image_control.h"
#include "ui/main_window.h"
#include "ui/up_down.h"

namespace {

// The input fields and their steppers, top to bottom.
constexpr std::array<const char*, df::kInputFieldCount> kInputNames = {
    "EdVol", "EdMass", "EdPress", "EdDiaRak", "EdDiaDü", "EdCw"};
constexpr std::array<const char*, df::kInputFieldCount> kStepperNames = {
    "UpDVol", "UpDMass", "UpDPress", "UpDRak", "UpDDü", "UpDcw"};
constexpr std::array<const char*, df::kResultFieldCount> kResultNames = {
    "EdOptFill", "EdHmax", "EdVel", "EdTtot", "EdTasc", "EdTdesc", "EdVtouch"};

constexpr int kStarts = 1000;
constexpr int kMouseMoves = 10'000;
constexpr int kTenthLimit = 99999; // the tenth-steppers' range is -99999 .. 99999
constexpr int kMassMin = 1;        // g, the mass spinner's range
constexpr int kMassMax = 9999;     // g
// How far the resident memory may grow from the first Starts to the end: the
// caches of Qt's text layout and of the fonts settle early, a leak of a
// chart's picture per Start (about 1 MB) would pass it many times over.
constexpr long kMemoryGrowthBound = 64L * 1024 * 1024; // bytes

// Closes every message box as soon as it shows and keeps its text: the error
// report is modal, the test goes on.
class BoxCloser {
public:
    BoxCloser() {
        poll_.setInterval(2);
        QObject::connect(&poll_, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box != nullptr && box->isVisible()) {
                messages << box->text();
                box->reject();
            }
        });
        poll_.start();
    }
    QStringList messages;

private:
    QTimer poll_;
};

long ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

constexpr bool kUnderAddressSanitizer =
#if defined(__SANITIZE_ADDRESS__)
    true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    true;
#else
    false;
#endif
#else
    false;
#endif

} // namespace

class StressTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void thousandStartsThenTheWindowMatchesAHeadlessRun();
    void steppersHeldToTheirLimits();
    void stepperHeldOverAFieldWithoutANumber_data();
    void stepperHeldOverAFieldWithoutANumber();

private:
    std::unique_ptr<df::TForm1> form_;

    template <typename T = QWidget> T& Get(const char* name) const {
        T* control = form_->findChild<T*>(QString::fromUtf8(name));
        if (control == nullptr) {
            qFatal("no control named %s", name);
        }
        return *control;
    }
    QToolButton& Arrow(const char* stepper, bool up) const {
        return *Get<df::UpDown>(stepper).findChild<QToolButton*>(up ? QStringLiteral("btNext")
                                                                    : QStringLiteral("btPrev"));
    }
    void SetInputs(const std::array<std::string, df::kInputFieldCount>& texts) const {
        for (std::size_t i = 0; i < texts.size(); ++i) {
            Get<QLineEdit>(kInputNames[i]).setText(QString::fromStdString(texts[i]));
        }
    }
    std::array<std::string, df::kInputFieldCount> Inputs() const {
        std::array<std::string, df::kInputFieldCount> texts;
        for (std::size_t i = 0; i < texts.size(); ++i) {
            texts[i] = Get<QLineEdit>(kInputNames[i]).text().toStdString();
        }
        return texts;
    }
    // Presses the arrow and keeps it down, as a user holds the mouse button,
    // until `done` holds or `patience` has passed; then releases it. Whether
    // `done` held.
    bool Hold(QToolButton& arrow, const std::function<bool()>& done,
              std::chrono::milliseconds patience) const;
};

void StressTest::init() {
    form_ =
        std::make_unique<df::TForm1>(std::chrono::milliseconds(0), std::chrono::milliseconds(0));
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
}

void StressTest::cleanup() {
    form_.reset();
}

bool StressTest::Hold(QToolButton& arrow, const std::function<bool()>& done,
                      std::chrono::milliseconds patience) const {
    QTest::mousePress(&arrow, Qt::LeftButton);
    const bool reached = QTest::qWaitFor(done, static_cast<int>(patience.count()));
    QTest::mouseRelease(&arrow, Qt::LeftButton);
    return reached;
}

void StressTest::thousandStartsThenTheWindowMatchesAHeadlessRun() {
    // The inputs change on every Start: good ones, fields that are rejected,
    // and inputs whose computation fails with an error box. (An overpressure
    // of 1E22 bar, whose axes have too many ticks, takes seconds per Start
    // today and stays out.)
    const std::array<std::string, df::kInputFieldCount> defaults = df::DefaultInputTexts();
    const std::array<std::array<const char*, 2>, 8> changes = {{
        {"EdVol", "1.5"},      // rejected: a point
        {"EdPress", "1E34"},   // overflow on storing
        {"EdDiaDü", "1E-30"},  // the nozzle area rounds to 0
        {"EdCw", ""},          // rejected: empty
        {"EdMass", "0"},       // rejected: not positive
        {"EdDiaRak", "1E-30"}, // the drag factor rounds to 0
        {"EdVol", "\xC3"},     // not UTF-8 on its own
        {"EdDiaRak", "-9"},    // rejected: negative
    }};
    std::mt19937 random(1217);
    std::uniform_real_distribution<double> factor(0.5, 2.0);
    auto& start = Get<QPushButton>("BtnStart");
    BoxCloser closer;
    long residentAfterWarmUp = 0;

    for (int i = 0; i < kStarts; ++i) {
        SetInputs(defaults);
        if (i % 3 == 0) {
            // A good rocket near the default one.
            const std::string volume = df::FormatGeneral(1.5L * factor(random));
            Get<QLineEdit>("EdVol").setText(QString::fromStdString(volume));
        } else {
            const auto& [field, text] = changes[static_cast<std::size_t>(i) % changes.size()];
            Get<QLineEdit>(field).setText(QString::fromUtf8(text));
        }
        start.click();
        if (i == kStarts / 10) {
            residentAfterWarmUp = ResidentBytes();
        }
    }
    // The last Start is a good one: its inputs decide what the window shows.
    SetInputs(defaults);
    Get<QLineEdit>("EdVol").setText(QStringLiteral("2,25"));
    const int boxesBefore = static_cast<int>(closer.messages.size());
    start.click();
    QCOMPARE(static_cast<int>(closer.messages.size()), boxesBefore);
    QVERIFY2(closer.messages.size() > kStarts / 10, qPrintable(closer.messages.join('\n')));

    auto& pages = Get<QTabWidget>("PageControl1");
    pages.setCurrentWidget(&Get("TabSheetF"));
    auto& image = Get<df::ImageControl>("ImageF");
    QVERIFY(QTest::qWaitForWindowExposed(&image));
    std::uniform_int_distribution<int> coordinate(-5, 496);
    for (int i = 0; i < kMouseMoves; ++i) {
        QTest::mouseMove(&image, QPoint(coordinate(random), coordinate(random)));
    }
    // At (0, 0) the crosshair's lines lie outside the bitmap. (QTest reads a
    // null point as the widget's centre, so aim from the window.)
    QTest::mouseMove(form_.get(), image.mapTo(form_.get(), QPoint(0, 0)));
    QCoreApplication::processEvents();
    QCOMPARE(closer.messages.size(), boxesBefore);

    const df::test::RoadOutcome headless =
        df::test::RunHeadlessRoad(Inputs(), image.Picture().size());
    QVERIFY2(headless.Succeeded(), headless.error.c_str());
    for (std::size_t i = 0; i < df::kResultFieldCount; ++i) {
        QCOMPARE(Get<QLineEdit>(kResultNames[i]).text().toStdString(), (*headless.texts)[i]);
    }
    QVERIFY2(image.Picture() == headless.flightChart, "flight chart differs from a fresh drawing");
    QVERIFY2(Get<df::ImageControl>("ImageO").Picture() == headless.optimumChart,
             "optimisation chart differs from a fresh drawing");

    if (kUnderAddressSanitizer) {
        // Its quarantine holds freed memory back; LeakSanitizer judges leaks there.
        return;
    }
    const long growth = ResidentBytes() - residentAfterWarmUp;
    std::printf("resident memory grew by %ld KiB after the warm-up\n", growth / 1024);
    QVERIFY2(growth < kMemoryGrowthBound, qPrintable(QString::number(growth)));
}

void StressTest::steppersHeldToTheirLimits() {
    BoxCloser closer;
    // The tenth-steppers: a few steps below the top of their count, held up
    // to it, then from a few above the bottom held down to it; each step that
    // moves the count moves the field by a tenth.
    for (const char* name : {"UpDVol", "UpDPress", "UpDRak", "UpDDü", "UpDcw"}) {
        auto& stepper = Get<df::UpDown>(name);
        const auto index = static_cast<std::size_t>(
            std::find(kStepperNames.begin(), kStepperNames.end(), std::string_view(name)) -
            kStepperNames.begin());
        auto& field = Get<QLineEdit>(kInputNames[index]);
        field.setText(QStringLiteral("1,5"));
        stepper.SetPosition(kTenthLimit - 4);
        QVERIFY(Hold(
            Arrow(name, true), [&] { return stepper.Position() == kTenthLimit; },
            std::chrono::seconds(20)));
        // Held on at the limit: nothing moves.
        Hold(
            Arrow(name, true), [] { return false; }, std::chrono::milliseconds(700));
        QCOMPARE(field.text(), QStringLiteral("1,9"));

        stepper.SetPosition(-kTenthLimit + 3);
        QVERIFY(Hold(
            Arrow(name, false), [&] { return stepper.Position() == -kTenthLimit; },
            std::chrono::seconds(20)));
        Hold(
            Arrow(name, false), [] { return false; }, std::chrono::milliseconds(700));
        QCOMPARE(stepper.Position(), -kTenthLimit);
        QCOMPARE(field.text(), QStringLiteral("1,6"));
    }
    // The mass spinner shows its count itself.
    auto& mass = Get<QLineEdit>("EdMass");
    mass.setText(QString::number(kMassMax - 3));
    Hold(
        Arrow("UpDMass", true), [] { return false; }, std::chrono::milliseconds(1500));
    QCOMPARE(mass.text(), QString::number(kMassMax));
    mass.setText(QString::number(kMassMin + 2));
    Hold(
        Arrow("UpDMass", false), [] { return false; }, std::chrono::milliseconds(1500));
    QCOMPARE(mass.text(), QString::number(kMassMin));
    QCOMPARE(closer.messages, QStringList());
}

void StressTest::stepperHeldOverAFieldWithoutANumber_data() {
    QTest::addColumn<QString>("stepper");
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("up");
    for (std::size_t i = 0; i < df::kInputFieldCount; ++i) {
        if (std::string_view(kStepperNames[i]) != "UpDMass") {
            QTest::newRow(kStepperNames[i]) << QString::fromUtf8(kStepperNames[i])
                                            << QString::fromUtf8(kInputNames[i]) << (i % 2 == 0);
        }
    }
}

// Holding an arrow over a field without a number reports the error once: the
// report ends the hold, as a user cannot release the mouse button behind a
// modal box.
void StressTest::stepperHeldOverAFieldWithoutANumber() {
    QFETCH(QString, stepper);
    QFETCH(QString, field);
    QFETCH(bool, up);
    auto& edit = Get<QLineEdit>(field.toUtf8().constData());
    edit.setText(QStringLiteral("kein Wert"));
    const QStringList inputs = [&] {
        QStringList texts;
        for (const char* name : kInputNames) {
            texts << Get<QLineEdit>(name).text();
        }
        return texts;
    }();
    BoxCloser closer;

    Hold(
        Arrow(stepper.toUtf8().constData(), up), [] { return false; },
        std::chrono::milliseconds(1500));
    QTest::qWait(300);

    QStringList now;
    for (const char* name : kInputNames) {
        now << Get<QLineEdit>(name).text();
    }
    QCOMPARE(now, inputs);
    QVERIFY(!closer.messages.isEmpty());
    QCOMPARE(closer.messages.first(),
             QStringLiteral("'kein Wert' ist kein gültiger Gleitkommawert"));
    // The auto repeat stops at the first box: without that, one box per repeat
    // piles up behind it until the program crashes.
    QCOMPARE(closer.messages.size(), 1);
}

int main(int argc, char** argv) {
    df::Application application(argc, argv);
    df::Application::setQuitOnLastWindowClosed(false);
    StressTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_stress.moc"
