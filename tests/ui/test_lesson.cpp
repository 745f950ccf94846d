// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// The window in a lesson: its look at 100 %, zoom and full screen, marks on
// results of other inputs, reasons for a rejected field, the keyboard, the
// start-up, explained error boxes and dialogs on the screen.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <iterator>
#include <stdexcept>
#include <thread>

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>

#include "model/fields.h"
#include "ui/about_box.h"
#include "ui/application.h"
#include "ui/image_control.h"
#include "ui/up_down.h"
#include "ui/zoom.h"
#include "ui_test.h"

namespace {

// The window at 100 % after the start-up Start, as it looked before zoom,
// marks and tab stops came: none of them may change a pixel of it.
QString ReferencePath() {
    // DF_SOURCE_DIR names the source tree holding the reference image; if it is unset, QDir of the
    // empty string stands for the current directory.
    return QDir(qEnvironmentVariable("DF_SOURCE_DIR"))
        .filePath(QStringLiteral("tests/ui/data/window-100.png"));
}

// Compares the window's picture with the reference; a differing picture is
// written to the temporary folder for a look.
void CompareWithReference(const QImage& actual) {
    // Both images go to RGB32 because QImage equality also compares formats; a reference that
    // cannot be loaded is a null image, differs, and is reported as 0x0.
    const QImage reference = QImage(ReferencePath()).convertToFormat(QImage::Format_RGB32);
    const QImage shown = actual.convertToFormat(QImage::Format_RGB32);
    if (reference != shown) {
        const QString written = QDir::temp().filePath(QStringLiteral("window-100-actual.png"));
        // The differing picture is saved under a fixed name in the temporary folder, replacing the
        // one from an earlier failure.
        shown.save(written);
        QFAIL(qPrintable(
            QStringLiteral("the window differs from %1 (%2x%3 against %4x%5); it is in %6")
                .arg(ReferencePath())
                .arg(shown.width())
                .arg(shown.height())
                .arg(reference.width())
                .arg(reference.height())
                .arg(written)));
    }
}

// Notes the charts carry: the stale one after a Start that failed, the changed one while the
// inputs differ from the charted run.
const QString kStaleNote = QStringLiteral("Zeigt die letzte gültige Rechnung");
const QString kChangedNote = QStringLiteral("Eingaben geändert: „Start“ rechnet neu");
// The seven result fields; noLiftOffNamesItsCause expects Results() to hold the same number of
// entries.
constexpr const char* kResults[] = {"EdOptFill", "EdHmax",  "EdVel",   "EdTtot",
                                    "EdTasc",    "EdTdesc", "EdVtouch"};

// `px` (>= 0) at 100 % on the screen at `percent` %, halves rounded up.
int Scaled(int px, int percent) {
    // Doubling the product and adding 100 before dividing by 200 gives px * percent / 100 rounded
    // half up in integers: 3 px at 150 % is 4.5 and becomes 5, 743 px at 125 % is 928.75 and
    // becomes 929; px must not be negative because integer division truncates toward zero.
    return (2 * px * percent + 100) / 200;
}

// A control at `percent` %: each of its edges where the zoom takes that edge
// of its 100 % geometry, so that neighbours stay neighbours.
QRect Zoomed(const QRect& at100, int percent) {
    // Right and bottom are scaled as the exclusive edges right()+1 and bottom()+1 and turned back
    // into inclusive ones, so a control ending where another begins still does after zooming;
    // Panel1, 133 x 520 at 100 %, becomes Scaled(133, 125) = 166 by Scaled(520, 125) = 650 at 125
    // %.
    return QRect(
        QPoint(Scaled(at100.left(), percent), Scaled(at100.top(), percent)),
        QPoint(Scaled(at100.right() + 1, percent) - 1, Scaled(at100.bottom() + 1, percent) - 1));
}

// Controls of each kind the zoom places, as the window lays them out at 100 %
// (px in their parent): panels, buttons, input and result fields, steppers
// and their arrows, the tab control and a chart.
const std::pair<const char*, QRect> kPlacedAt100[] = {
    {"Panel1", {0, 0, 133, 520}},         {"Panel2", {626, 0, 117, 520}},
    {"PageControl1", {125, 1, 500, 520}}, {"BtnStart", {28, 388, 75, 25}},
    {"BtnInfo", {28, 437, 75, 33}},       {"BtnAbout", {21, 432, 75, 25}},
    {"BtnClose", {17, 481, 82, 25}},      {"EdVol", {28, 39, 58, 21}},
    {"EdCw", {28, 350, 58, 21}},          {"EdHmax", {29, 82, 58, 21}},
    {"EdVtouch", {30, 376, 58, 21}},      {"UpDMass", {86, 98, 16, 21}},
    {"UpDDü", {85, 284, 17, 25}},
};

// The form in front with the keyboard focus, as a user has it.
void Activate(QWidget& form) {
    // Keys sent to the form and context menus need it to be the active window;
    // qWaitForWindowActive waits until the window system reports that, and the check fails
    // otherwise.
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
}

// Whether the result fields are greyed and their tooltips name the inputs.
bool ResultsMarked(const StartedForm& started) {
    // all and none are both tracked so that a mix of marked and unmarked fields throws, which the
    // test framework reports as a failure; a return value therefore speaks for all seven fields at
    // once.
    bool all = true;
    bool none = true;
    for (const char* name : kResults) {
        auto& field = started.Get<QLineEdit>(name);
        // Marked means the exact grey 128,128,128 as text colour together with a tooltip naming
        // the volume input by its caption.
        const bool grey = field.palette().color(QPalette::Text) == QColor(128, 128, 128);
        const bool named = field.toolTip().contains(QStringLiteral("Volumen in l: "));
        all = all && grey && named;
        none = none && !grey && !named;
    }
    if (!all && !none) {
        throw std::runtime_error("some result fields are marked, some not");
    }
    return all;
}

// The reason line over the charts: its text while shown, else empty.
QString Reason(const StartedForm& started) {
    auto& line = started.Get<QLabel>("LblReason");
    // The label's text counts only while it is visible, so a hidden label with leftover text reads
    // as no reason.
    return line.isVisible() ? line.text() : QString();
}

QStringList Notes(const StartedForm& started) {
    return {started.Get<df::ImageControl>("ImageF").Note(),
            started.Get<df::ImageControl>("ImageO").Note()};
}

// The texts of the popup menu that `action` opens (closed again), submenus as "name >".
QStringList PopupOf(const std::function<void()>& action) {
    QStringList texts;
    // The timer only fires while action runs an event loop, as a popup's modal exec does; a menu
    // shown without one is never read and the list stays empty.
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // Each tick with no popup open returns at once; the first tick that finds one reads it and
        // closes it, which ends its loop and lets action return.
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr) {
            return;
        }
        for (const QAction* item : menu->actions()) {
            if (!item->isSeparator()) {
                // Ampersands marking shortcut letters are removed, and an entry that opens a
                // submenu gets " >" appended.
                texts << item->text().remove(QLatin1Char('&')) +
                             (item->menu() != nullptr ? QStringLiteral(" >") : QString());
            }
        }
        menu->close();
    });
    poll.start();
    action();
    return texts;
}

} // namespace

void UiTest::cleanup() {
    // The stored zoom carries over between forms within one test, as
    // zoomIsRememberedForTheNextStart needs, so it is removed only after each test.
    QSettings().remove(QStringLiteral("Ansicht/Zoom")); // every test starts at 100 %
}

void UiTest::windowAt100PercentIsAsBefore() {
    const StartedForm started;
    QCOMPARE(started.form.Zoom(), 100);
    CompareWithReference(started.form.grab().toImage());
    // There and back again.
    started.form.SetZoom(200);
    started.form.SetZoom(100);
    CompareWithReference(started.form.grab().toImage());
}

void UiTest::zoomScalesTheWholeWindow_data() {
    QTest::addColumn<int>("percent");
    for (const int percent : df::kZoomSteps) {
        QTest::newRow(qPrintable(QStringLiteral("%1 %").arg(percent))) << percent;
    }
}

void UiTest::zoomScalesTheWholeWindow() {
    QFETCH(int, percent);
    const StartedForm started;
    started.form.SetZoom(percent);
    QCOMPARE(started.form.Zoom(), percent);
    // The window is 743 x 524 at 100 %; at 125 % that is 929 x 655, the size
    // fullScreenCentresTheLargestStepThatFits expects after leaving full screen.
    QCOMPARE(started.form.size(), QSize(Scaled(743, percent), Scaled(524, percent)));
    const auto* lowerArrow = started.Get("UpDDü").findChild<QWidget*>(QStringLiteral("btPrev"));
    QVERIFY(lowerArrow != nullptr);
    QStringList misplaced;
    // Misplaced controls are collected instead of failing at the first, so one failure message
    // lists all of them with their shown and expected geometry.
    const auto check = [&](const char* name, const QWidget& control, const QRect& at100) {
        const QRect shown = control.geometry();
        const QRect expected = Zoomed(at100, percent);
        if (shown != expected) {
            misplaced << QStringLiteral("%1 at %2,%3 %4x%5 instead of %6,%7 %8x%9")
                             .arg(QString::fromUtf8(name))
                             .arg(shown.x())
                             .arg(shown.y())
                             .arg(shown.width())
                             .arg(shown.height())
                             .arg(expected.x())
                             .arg(expected.y())
                             .arg(expected.width())
                             .arg(expected.height());
        }
    };
    for (const auto& [name, at100] : kPlacedAt100) {
        check(name, started.Get(name), at100);
    }
    // The lower arrow is 17 x 13 at y 12 inside the 25 px tall stepper, so it ends at the
    // stepper's bottom; at 125 % it runs from Scaled(12) = 15 to Scaled(25) = 31 and still ends
    // with the 31 px stepper.
    check("lower arrow of UpDDü", *lowerArrow, QRect(0, 12, 17, 13));
    QVERIFY2(misplaced.isEmpty(), qPrintable(misplaced.join(QStringLiteral("; "))));
    // The caption above a field: at its left edge, a scaled 3 px above it.
    for (const char* name : {"EdVol", "EdCw", "EdHmax"}) {
        const QRect edit = started.Get(name).geometry();
        // The caption's object name is the field's with "Label" appended; the std::string
        // temporary lives until the end of the statement, so c_str() stays valid during Get.
        const QRect label = started.Get((std::string(name) + "Label").c_str()).geometry();
        QCOMPARE(label.left(), edit.left());
        // The gap is counted from the caption's exclusive bottom edge, bottom() + 1, to the
        // field's top.
        QCOMPARE(edit.top() - (label.bottom() + 1), Scaled(3, percent));
    }
    // Fonts: the window's and a bold one of its own.
    QCOMPARE(started.form.font().pixelSize(), Scaled(11, percent));
    QCOMPARE(started.Get("BtnStart").font().pixelSize(), Scaled(11, percent));
    QVERIFY(started.Get("BtnStart").font().bold());
    QCOMPARE(started.Get("EdVolLabel").font().pixelSize(), Scaled(11, percent));
    // The charts: drawn afresh, one bitmap pixel per screen pixel.
    for (const char* name : {"ImageF", "ImageO"}) {
        // Each chart is 492 px square at 100 %, and its bitmap has the widget's size, so no
        // scaling stands between bitmap and screen.
        QCOMPARE(started.Get(name).size(), QSize(Scaled(492, percent), Scaled(492, percent)));
        const QImage& picture = started.Picture(name);
        QCOMPARE(picture.size(), QSize(Scaled(492, percent), Scaled(492, percent)));
        QCOMPARE(picture.pixel(picture.width() / 2, 0),
                 qRgb(192, 192, 192)); // the background's top
    }
    // The crosshair's readout still reads the chart's pixels: column 200 is 2,0x s.
    started.Get<QTabWidget>("PageControl1").setCurrentWidget(&started.Get("TabSheetF"));
    QVERIFY(QTest::qWaitForWindowExposed(&started.form));
    // The point is scaled like the chart, so the readout at every step must match the one at 100
    // %.
    const QPoint at(Scaled(200, percent), Scaled(150, percent));
    QWidget& chart = started.Get("ImageF");
    // The move is sent straight to the chart with its local and global position and no button
    // held.
    QMouseEvent move(QEvent::MouseMove, at, chart.mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(&chart, &move);
    // QTRY waits for the tooltip to appear; hiding it afterwards keeps it from reaching the next
    // data row.
    QTRY_VERIFY2(QToolTip::text().startsWith(QStringLiteral("t = 2,0")),
                 qPrintable(QToolTip::text()));
    QToolTip::hideText();
}

void UiTest::zoomKeysStepAsFarAsTheScreenHolds() {
    const StartedForm started;
    Activate(started.form);
    const auto press = [&](QKeyCombination key) {
        QTest::keyClick(&started.form, key.key(), key.keyboardModifiers());
        return started.form.Zoom();
    };
    QList<int> steps;
    for (int i = 0; i < 7; ++i) {
        steps << press(Qt::CTRL | Qt::Key_Plus);
    }
    // 250 % would not fit on the test's 1920 x 1080 screen.
    QCOMPARE(steps, (QList<int>{125, 150, 175, 200, 200, 200, 200}));
    // From 200 % one Ctrl+Minus steps back to 175, Ctrl+0 returns to 100, and Ctrl+Minus at 100
    // stays at 100.
    QCOMPARE(press(Qt::CTRL | Qt::Key_Minus), 175);
    QCOMPARE(press(Qt::CTRL | Qt::Key_0), 100);
    QCOMPARE(press(Qt::CTRL | Qt::Key_Minus), 100);
}

void UiTest::zoomIsRememberedForTheNextStart() {
    {
        // Each block destroys its form at its closing brace, and the next StartedForm reads
        // whatever zoom the previous one left.
        const StartedForm started;
        started.form.SetZoom(150);
    }
    {
        const StartedForm started;
        QCOMPARE(started.form.Zoom(), 150);
        // The reset is remembered too: the third start opens at 100 %.
        started.form.ZoomReset();
    }
    {
        // 200 % needs all of the screen's 1080 px but for 32: the frame
        // guessed before showing must not take the step back.
        const StartedForm started;
        QCOMPARE(started.form.Zoom(), 100);
        // SetZoom must keep 200 here, which the next form then reads at its start.
        started.form.SetZoom(200);
        QCOMPARE(started.form.Zoom(), 200);
    }
    const StartedForm started;
    QCOMPARE(started.form.Zoom(), 200);
    started.form.ZoomReset();
}

void UiTest::fullScreenCentresTheLargestStepThatFits() {
    const StartedForm started;
    started.form.SetZoom(125);
    // Full screen picks the largest step that fits 1920 x 1080, not the current one: 200 % needs
    // 1486 x 1048, while 250 % would need Scaled(524, 250) = 1310 rows.
    started.form.ToggleFullScreen();
    QTRY_VERIFY(started.form.isFullScreen());
    QTRY_COMPARE(started.form.size(), QSize(1920, 1080));
    QCOMPARE(started.form.Zoom(), 200);
    // 1486 x 1048 px of content in the middle of 1920 x 1080.
    QCOMPARE(started.Get("Panel1").geometry(), QRect(217, 16, 266, 1040));
    QCOMPARE(started.Get("ImageO").size(), QSize(984, 984));
    // Leaving full screen restores the step taken before it, 125 %, with the window at Scaled(743)
    // x Scaled(524) = 929 x 655 and Panel1 at 166 x 650.
    started.form.ToggleFullScreen();
    QTRY_VERIFY(!started.form.isFullScreen());
    QCOMPARE(started.form.Zoom(), 125);
    QCOMPARE(started.form.size(), QSize(929, 655));
    QCOMPARE(started.Get("Panel1").geometry(), QRect(0, 0, 166, 650));
}

void UiTest::viewMenuIsInTheContextMenus() {
    const StartedForm started;
    Activate(started.form);
    QWidget& chart = started.Get("ImageO");
    const QStringList texts = PopupOf([&] {
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(10, 10),
                                chart.mapToGlobal(QPoint(10, 10)));
        QCoreApplication::sendEvent(&chart, &event);
    });
    QVERIFY2(texts.endsWith(QStringLiteral("Ansicht >")), qPrintable(texts.join(" | ")));
    const QStringList panel = PopupOf([&] {
        QWidget& panel1 = started.Get("Panel1");
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 500),
                                panel1.mapToGlobal(QPoint(5, 500)));
        QCoreApplication::sendEvent(&panel1, &event);
    });
    QCOMPARE(panel,
             (QStringList{"Vergrößern", "Verkleinern", "Originalgröße (100 %)", "Vollbild"}));
}

void UiTest::resultsOfOtherInputsAreMarked_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("failedStart"); // also the charts' band
    QTest::newRow("typed into a field") << "type" << false;
    QTest::newRow("tenth-stepper clicked") << "stepper" << false;
    QTest::newRow("mass spinner clicked") << "mass" << false;
    QTest::newRow("Start with a bad field") << "bad" << true;
    QTest::newRow("Start that overflows") << "overflow" << true;
}

void UiTest::resultsOfOtherInputsAreMarked() {
    QFETCH(QString, how);
    QFETCH(bool, failedStart);
    const StartedForm started;
    QVERIFY(!ResultsMarked(started));
    QCOMPARE(Notes(started), (QStringList{"", ""}));
    if (how == QLatin1String("type")) {
        QTest::keyClick(&started.Get("EdPress"), Qt::Key_5);
    } else if (how == QLatin1String("stepper")) {
        started.Get<df::UpDown>("UpDcw").findChild<QToolButton*>("btNext")->click();
    } else if (how == QLatin1String("mass")) {
        started.Get<df::UpDown>("UpDMass").findChild<QToolButton*>("btPrev")->click();
    } else {
        // A point in the volume and a volume of 1E39 both make Start fail; the messages they raise
        // are collected and dropped.
        started.SetText("EdVol", how == QLatin1String("bad") ? QStringLiteral("1.5")
                                                             : QStringLiteral("1E39"));
        MessagesOf([&] { started.Get<QPushButton>("BtnStart").click(); });
    }
    QVERIFY(ResultsMarked(started));
    // The tooltip names the inputs of the run the results come from, so it reads the pressure 6,0
    // even in the row that typed into EdPress.
    QVERIFY2(started.Get("EdHmax").toolTip().contains(QStringLiteral("Überdruck in bar: 6,0")),
             qPrintable(started.Get("EdHmax").toolTip()));
    // A failed Start leaves the stale note; any other change leaves only the changed note.
    const QString note = failedStart ? kStaleNote : kChangedNote;
    QCOMPARE(Notes(started), (QStringList{note, note}));

    // A valid volume and a Start without messages clear marks and notes in every row, including
    // the one whose pressure was typed into.
    started.SetText("EdVol", QStringLiteral("1,5"));
    QCOMPARE(MessagesOf([&] { started.Get<QPushButton>("BtnStart").click(); }), QStringList());
    QVERIFY(!ResultsMarked(started));
    QCOMPARE(Notes(started), (QStringList{"", ""}));
}

void UiTest::chartsAndResultsStayOneRun_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::newRow("axes with too many ticks") << "EdPress"
                                              << "1E22";
}

void UiTest::chartsAndResultsStayOneRun() {
    QFETCH(QString, field);
    QFETCH(QString, text);
    const StartedForm started;
    const QStringList results = started.Results();
    const QImage flight = started.Picture("ImageF");
    const QImage optimum = started.Picture("ImageO");
    auto& edit = started.Get<QLineEdit>(field.toUtf8().constData());
    edit.setFocus();
    edit.selectAll();
    QTest::keyClicks(&edit, text);
    QCOMPARE(Notes(started), (QStringList{kChangedNote, kChangedNote}));
    const QStringList messages = MessagesOf([&] { started.Get<QPushButton>("BtnStart").click(); });
    // One message for the chart that could not be drawn; the test then expects no part of the new
    // run to show.
    QCOMPARE(messages.size(), 1);
    // The simulation ran, a chart failed: results and both charts are the last whole run's.
    QCOMPARE(started.Results(), results);
    QVERIFY(started.Picture("ImageF") == flight);
    QVERIFY(started.Picture("ImageO") == optimum);
    QVERIFY(ResultsMarked(started));
    QCOMPARE(Notes(started), (QStringList{kStaleNote, kStaleNote}));
    // Typing back the charted inputs leaves the stale band: Start has not run.
    edit.selectAll();
    QTest::keyClicks(&edit, QStringLiteral("6,0"));
    QCOMPARE(Notes(started), (QStringList{kStaleNote, kStaleNote}));
}

void UiTest::lightMarkFollowsTheFields() {
    const StartedForm started;
    auto& volume = started.Get<QLineEdit>("EdVol");
    volume.setFocus();
    // The cursor goes to the end without selecting, so the 5 is appended to 1,5.
    volume.end(false);
    QTest::keyClick(&volume, Qt::Key_5);
    QCOMPARE(Notes(started), (QStringList{kChangedNote, kChangedNote}));
    // Backspace restores the charted 1,5, and the changed note goes at once without a Start,
    // unlike the stale note after a failed Start.
    QTest::keyClick(&volume, Qt::Key_Backspace);
    QCOMPARE(Notes(started), (QStringList{"", ""}));
}

void UiTest::rejectedFieldSaysWhy_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("balloon");
    // Each row is named by the field and its text, and gives the reason line expected after Start:
    // the field's caption, a colon and why the text is refused.
    const auto row = [](const char* field, const char* text, const char* balloon) {
        QTest::newRow(qPrintable(
            QStringLiteral("%1 '%2'").arg(QString::fromUtf8(field), QString::fromUtf8(text))))
            << QString::fromUtf8(field) << QString::fromUtf8(text) << QString::fromUtf8(balloon);
    };
    row("EdVol", "1.5", "Volumen in l: Dezimalkomma statt Punkt verwenden");
    row("EdMass", "", "Leermasse in g: Zahl erwartet");
    row("EdMass", "0", "Leermasse in g: Wert muss größer als 0 sein");
    row("EdPress", "sechs", "Überdruck in bar: Zahl erwartet");
    row("EdPress", "6 bar", "Überdruck in bar: Einheit weglassen");
    row("EdVol", "1,5 l", "Volumen in l: Einheit weglassen");
    row("EdMass", "214g", "Leermasse in g: Einheit weglassen");
    row("EdDiaRak", "-9", "Raketendurchmesser in cm: Wert muss größer als 0 sein");
    // 1E-50 is a number above zero, yet it is refused as too small.
    row("EdDiaDü", "1E-50", "Düsendurchmesser in cm: Wert zu klein");
    row("EdCw", "0.7", "Widerstandsbeiwert cw: Dezimalkomma statt Punkt verwenden");
}

void UiTest::rejectedFieldSaysWhy() {
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, balloon);
    const StartedForm started;
    started.SetText(field.toUtf8().constData(), text);
    // A refused field shows no message box: Start collects none, the reason appears over the
    // charts, and the focus goes to that field.
    QCOMPARE(MessagesOf([&] { started.Get<QPushButton>("BtnStart").click(); }), QStringList());
    QCOMPARE(Reason(started), balloon);
    QCOMPARE(started.form.focusWidget()->objectName(), field);
    // The reason stays while the field is refused and goes once it reads.
    auto& edit = started.Get<QLineEdit>(field.toUtf8().constData());
    // Typing A leaves the field refused, possibly for another reason, so only the caption before
    // the colon is compared.
    QTest::keyClick(&edit, Qt::Key_A);
    QVERIFY2(Reason(started).startsWith(balloon.section(QLatin1Char(':'), 0, 0)),
             qPrintable(Reason(started)));
    // Replacing the text with 2 makes the field readable, and the reason goes without another
    // Start.
    edit.selectAll();
    QTest::keyClicks(&edit, QStringLiteral("2"));
    QCOMPARE(Reason(started), QString());
}

void UiTest::massFieldRefusesKeysAloud_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("reason"); // empty: the key is taken
    const auto row = [](const char* name, const char* before, Qt::Key key, const char* expected,
                        const char* reason) {
        QTest::newRow(name) << QString::fromUtf8(before) << int(key) << QString::fromUtf8(expected)
                            << QString::fromUtf8(reason);
    };
    row("comma", "214", Qt::Key_Comma, "214,", "");
    row("digit after the comma", "214,", Qt::Key_5, "214,5", "");
    row("digit", "214", Qt::Key_5, "2145", "");
    row("point", "214", Qt::Key_Period, "214",
        "Leermasse in g: Dezimalkomma statt Punkt verwenden");
    row("minus", "", Qt::Key_Minus, "", "Leermasse in g: Wert muss größer als 0 sein");
    row("letter", "214", Qt::Key_A, "214",
        "Leermasse in g: nur Ziffern und ein Dezimalkomma eingeben");
    row("second comma", "214,5", Qt::Key_Comma, "214,5",
        "Leermasse in g: nur ein Dezimalkomma eingeben");
}

void UiTest::massFieldRefusesKeysAloud() {
    QFETCH(QString, before);
    QFETCH(int, key);
    QFETCH(QString, expected);
    QFETCH(QString, reason);
    const StartedForm started;
    auto& mass = started.Get<QLineEdit>("EdMass");
    mass.setFocus();
    mass.setText(before);
    QTest::keyClick(&mass, Qt::Key(key), Qt::NoModifier);
    QCOMPARE(mass.text(), expected);
    // A taken key changes the text and shows no reason; a refused key keeps the text and shows
    // why.
    QCOMPARE(Reason(started), reason);
    // Shown until the next key, whatever that key does.
    QTest::qWait(50);
    QCOMPARE(Reason(started), reason);
    QTest::keyClick(&mass, Qt::Key_End);
    QCOMPARE(Reason(started), QString());
}

void UiTest::massWithADecimalCommaFlies_data() {
    QTest::addColumn<QString>("typed"); // key by key into the emptied field
    QTest::addColumn<QString>("shown");
    QTest::addColumn<float>("mass"); // kg, as the Start reads it
    // 214,5 g is 0.2145 kg; ",5" is read as 0,5 g, that is 0.0005 kg; and a refused minus leaves 5
    // g, 0.005 kg.
    QTest::newRow("214,5 g") << "214,5"
                             << "214,5" << 0.2145f;
    QTest::newRow("comma first") << ",5"
                                 << ",5" << 0.0005f;
    QTest::newRow("minus refused, not turned") << "-5"
                                               << "5" << 0.005f;
}

void UiTest::massWithADecimalCommaFlies() {
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(float, mass);
    const StartedForm started;
    auto& field = started.Get<QLineEdit>("EdMass");
    field.setFocus();
    field.clear();
    QStringList reasons;
    // Each character is typed alone and the reason read right after it, so reasons[i] belongs to
    // typed[i].
    for (const QChar c : typed) {
        QTest::keyClicks(&field, QString(c));
        reasons << Reason(started);
    }
    QCOMPARE(field.text(), shown);
    // Each refused key was said.
    for (int i = 0; i < typed.size(); ++i) {
        // Only a minus is refused in these rows, and a reason must be shown exactly for the
        // refused keys.
        const bool refused = typed[i] == QLatin1Char('-');
        QVERIFY2(reasons[i].isEmpty() != refused, qPrintable(reasons.join(" | ")));
    }
    QCOMPARE(MessagesOf([&] { started.Get<QPushButton>("BtnStart").click(); }), QStringList());
    // QCOMPARE on floats compares fuzzily, so 0.2145f matches the stored mass without exact binary
    // equality.
    QCOMPARE(df::RocketParameters.EmptyMass, mass);
}

void UiTest::tabRunsThroughTheInputsToStart() {
    const StartedForm started;
    Activate(started.form);
    started.Get("EdVol").setFocus();
    // The focus starts in EdVol, and each Tab is sent to whatever widget holds the focus at that
    // moment.
    QStringList order{started.form.focusWidget()->objectName()};
    for (int i = 0; i < 6; ++i) {
        QTest::keyClick(started.form.focusWidget(), Qt::Key_Tab);
        order << started.form.focusWidget()->objectName();
    }
    QCOMPARE(order, (QStringList{"EdVol", "EdMass", "EdPress", "EdDiaRak", "EdDiaDü", "EdCw",
                                 "BtnStart"}));
}

void UiTest::enterInAFieldRunsStart_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("key");
    for (const char* field : kInputNames) {
        QTest::newRow(qPrintable(QStringLiteral("%1 Return").arg(QString::fromUtf8(field))))
            << QString::fromUtf8(field) << int(Qt::Key_Return);
    }
    QTest::newRow("EdCw Enter") << "EdCw" << int(Qt::Key_Enter);
}

void UiTest::enterInAFieldRunsStart() {
    QFETCH(QString, field);
    QFETCH(int, key);
    const StartedForm started;
    // Volume 2,0 gives another optimal fill than the start-up inputs, so the field can only show
    // 0,95 l if the key ran Start.
    started.SetText("EdVol", QStringLiteral("2,0"));
    const QString before = started.Text("EdOptFill");
    auto& edit = started.Get<QLineEdit>(field.toUtf8().constData());
    edit.setFocus();
    QTest::keyClick(&edit, Qt::Key(key));
    QCOMPARE(started.Text("EdOptFill"), QStringLiteral(" 0,95 l"));
    QCOMPARE_NE(started.Text("EdOptFill"), before);
}

void UiTest::menuKeysOpenTheChartMenu_data() {
    QTest::addColumn<QKeyCombination>("key");
    QTest::newRow("Shift+F10") << (Qt::SHIFT | Qt::Key_F10);
    QTest::newRow("menu key") << QKeyCombination(Qt::Key_Menu);
}

void UiTest::menuKeysOpenTheChartMenu() {
    QFETCH(QKeyCombination, key);
    const StartedForm started;
    Activate(started.form);
    // The focus is on Start, which is not a chart, yet the keys must still open the chart menu,
    // whose first entry copies the picture.
    started.Get("BtnStart").setFocus();
    const QStringList texts = PopupOf(
        [&] { QTest::keyClick(&started.Get("BtnStart"), key.key(), key.keyboardModifiers()); });
    QVERIFY2(texts.startsWith(QStringLiteral("Bild kopieren")), qPrintable(texts.join(" | ")));
}

void UiTest::menuKeyOnStartOpensTheChartMenu() {
    const StartedForm started;
    Activate(started.form);
    auto& start = started.Get("BtnStart");
    start.setFocus();
    // The menu key as the window system delivers it: a context menu event from the keyboard.
    const QStringList texts = PopupOf([&] {
        // A keyboard context menu event at the button's centre, with its global position.
        QContextMenuEvent event(QContextMenuEvent::Keyboard, start.rect().center(),
                                start.mapToGlobal(start.rect().center()));
        QCoreApplication::sendEvent(&start, &event);
    });
    QVERIFY2(texts.startsWith(QStringLiteral("Bild kopieren")), qPrintable(texts.join(" | ")));
}

void UiTest::clickOnSplashSkipsAndTypingWaits() {
    // During 60 s of splash and fade-in, which run no timers, an event posted
    // from another thread types into a field and then clicks on the splash.
    bool typed = false;
    // Typist reacts only to the User event; on it, it types into every EdVol it finds and clicks
    // each visible about box, recording that click in typed.
    struct Typist : QObject {
        bool& done;
        explicit Typist(bool& d) : done(d) {}
        bool event(QEvent* event) override {
            if (event->type() != QEvent::User) {
                return QObject::event(event);
            }
            // Windows are searched when the event arrives, since they only exist once the form's
            // constructor has begun.
            for (QWidget* window : QApplication::topLevelWidgets()) {
                if (auto* field = window->findChild<QLineEdit*>(QStringLiteral("EdVol"))) {
                    QTest::keyClicks(field, QStringLiteral("99"));
                }
            }
            for (QWidget* window : QApplication::topLevelWidgets()) {
                if (qobject_cast<df::TAboutBox*>(window) != nullptr && window->isVisible()) {
                    QTest::mouseClick(window, Qt::LeftButton);
                    done = true;
                }
            }
            return true;
        }
    } user(typed);
    // After 300 ms the thread posts the event; postEvent queues it for the main thread, where it
    // is delivered only if events are processed during the splash.
    std::thread later([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        QCoreApplication::postEvent(&user, new QEvent(QEvent::User));
    });
    // The form is built with 60 s of splash and 60 s of fade-in; typed can only be true below if
    // the event was handled while this constructor ran.
    const df::TForm1 form(std::chrono::seconds(60), std::chrono::seconds(60));
    // The thread is joined before any check; a std::thread still joinable when destroyed calls
    // std::terminate.
    later.join();
    QVERIFY(typed);
    for (QWidget* window : QApplication::topLevelWidgets()) {
        QVERIFY(qobject_cast<df::TAboutBox*>(window) == nullptr || !window->isVisible());
    }
    // EdVol keeps its default 1,5 and the optimal fill is the start-up one, so the 99 typed during
    // the splash changed neither.
    QCOMPARE(form.findChild<QLineEdit*>("EdVol")->text(), QStringLiteral("1,5"));
    QCOMPARE(form.findChild<QLineEdit*>("EdOptFill")->text(), QStringLiteral(" 0,74 l"));
}

void UiTest::errorBoxesExplainThemselves_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("explanation"); // its start
    // Each row makes Start fail with the given box text; the explanation column holds only the
    // start of the informative text.
    QTest::newRow("no lift-off") << "EdPress"
                                 << "0,01"
                                 << "Die Rakete hebt nicht ab"
                                 << "Ihr Schub ist kleiner als ihr Gewicht.";
    QTest::newRow("too large a bottle") << "EdVol"
                                        << "1E39"
                                        << "Gleitkommaüberlauf"
                                        << "Eine Zahl ist für die Rechnung zu groß";
}

void UiTest::errorBoxesExplainThemselves() {
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, message);
    QFETCH(QString, explanation);
    const StartedForm started;
    started.SetText(field.toUtf8().constData(), text);
    QStringList shown;
    QString copied;
    // The second lambda receives the dialog the click opens, records its two texts and copies the
    // box with Ctrl+C.
    WithModals([&] { started.Get<QPushButton>("BtnStart").click(); },
               [&](QDialog& dialog) {
                   auto* box = qobject_cast<QMessageBox*>(&dialog);
                   shown << box->text() << box->informativeText();
                   // The clipboard is cleared first so that copied can only hold what Ctrl+C put
                   // there.
                   QApplication::clipboard()->clear();
                   box->activateWindow();
                   QVERIFY(QTest::qWaitForWindowActive(box));
                   QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
                   copied = QApplication::clipboard()->text();
               });
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown[0], message);
    QVERIFY2(shown[1].startsWith(explanation), qPrintable(shown[1]));
    QVERIFY2(copied.contains(message) && copied.contains(explanation), qPrintable(copied));
}

void UiTest::noLiftOffNamesItsCause_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("cause");
    // Each cause ends with the start-up value that flies: the 2,2 cm nozzle, 214 g and 6,0 bar.
    QTest::newRow("nozzle too narrow") << "EdDiaDü"
                                       << "0,1"
                                       << "Die Düse ist zu eng: Düsendurchmesser vergrößern (mit "
                                          "2,2 cm hebt sie ab).";
    QTest::newRow("too heavy") << "EdMass"
                               << "90000"
                               << "Die Rakete ist zu schwer: Leermasse verringern (mit 214 g "
                                  "hebt sie ab).";
    QTest::newRow("pressure too low") << "EdPress"
                                      << "0,01"
                                      << "Der Überdruck ist zu niedrig: Überdruck erhöhen (mit "
                                         "6,0 bar hebt sie ab).";
}

void UiTest::noLiftOffNamesItsCause() {
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, cause);
    const StartedForm started;
    const QStringList flown = started.Results();
    started.SetText(field.toUtf8().constData(), text);
    QStringList shown;
    // NoIcon stays if no box is handled, which then fails the compare.
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    WithModals([&] { started.Get<QPushButton>("BtnStart").click(); },
               [&](QDialog& dialog) {
                   auto* box = qobject_cast<QMessageBox*>(&dialog);
                   icon = box->icon();
                   shown << box->text()
                         << QTextDocumentFragment::fromHtml(box->informativeText()).toPlainText();
               });
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown[0], QStringLiteral("Die Rakete hebt nicht ab"));
    QCOMPARE(icon, QMessageBox::Information);
    // The advice names this cause and no other.
    QCOMPARE(shown[1], QStringLiteral("Ihr Schub ist kleiner als ihr Gewicht. ") + cause);
    // Results and charts of no flight: dashes beside blank charts with a band.
    QCOMPARE(started.Results(), QStringList(7, QStringLiteral("–")));
    QVERIFY(!ResultsMarked(started));
    QCOMPARE(Notes(started), QStringList(2, QStringLiteral("Die Rakete hebt nicht ab")));
    for (const char* chart : {"ImageF", "ImageO"}) {
        // Each chart must be plain white at its own size, compared in RGB32 like the reference
        // image.
        QImage blank(started.Picture(chart).size(), QImage::Format_RGB32);
        blank.fill(Qt::white);
        QVERIFY2(started.Picture(chart).convertToFormat(QImage::Format_RGB32) == blank, chart);
    }
    // A rocket that flies brings both back.
    started.SetText(field.toUtf8().constData(),
                    QString::fromStdString(df::DefaultInputTexts()[static_cast<std::size_t>(
                        std::find(std::begin(kInputNames), std::end(kInputNames), field) -
                        std::begin(kInputNames))]));
    QCOMPARE(MessagesOf([&] { started.Get<QPushButton>("BtnStart").click(); }), QStringList());
    QCOMPARE(started.Results(), flown);
    QCOMPARE(Notes(started), (QStringList{"", ""}));
}

void UiTest::pressureAboveSixBarIsWarnedOf_data() {
    QTest::addColumn<QString>("pressure"); // bar
    QTest::addColumn<bool>("warned");
    // Only pressures above 6 bar are warned of: 6,0 and 3 are not, 6,5 and 60 are.
    QTest::newRow("the default 6,0") << "6,0" << false;
    QTest::newRow("6,5") << "6,5" << true;
    QTest::newRow("60") << "60" << true;
    QTest::newRow("3") << "3" << false;
}

void UiTest::pressureAboveSixBarIsWarnedOf() {
    QFETCH(QString, pressure);
    QFETCH(bool, warned);
    const StartedForm started;
    const QStringList before = started.Results();
    started.SetText("EdPress", pressure);
    QCOMPARE(MessagesOf([&] { started.Get<QPushButton>("BtnStart").click(); }), QStringList());
    const QString reason = Reason(started);
    // The warning is in the reason line and mentions Flugmappe; no message box comes with it.
    QVERIFY2(reason.contains(QStringLiteral("Flugmappe")) == warned, qPrintable(reason));
    // Computed all the same: the results are those of the new pressure, unmarked.
    QVERIFY(!ResultsMarked(started));
    // The results differ from the start-up ones exactly when the pressure is not the default 6,0,
    // so the run used the new pressure.
    QCOMPARE(started.Results() == before, pressure == QStringLiteral("6,0"));
    // Editing the field takes the warning away.
    started.SetText("EdPress", QStringLiteral("5"));
    QCOMPARE(Reason(started), QString());
}

void UiTest::optimalFillIsExplainedOnItsCaption() {
    const StartedForm started;
    QVERIFY2(started.Get("EdOptFillLabel")
                 .toolTip()
                 .contains(QStringLiteral("höchste Brennschlussgeschwindigkeit")),
             qPrintable(started.Get("EdOptFillLabel").toolTip()));
}

void UiTest::teachingDocumentWithoutViewerIsSaid_data() {
    QTest::addColumn<bool>("viewerKnown"); // the desktop names a PDF viewer
    QTest::newRow("the desktop names none") << false;
    // In both rows the Info button must end in one message naming the file's full path and a PDF
    // viewer.
    QTest::newRow("opening fails") << true;
}

void UiTest::teachingDocumentWithoutViewerIsSaid() {
    QFETCH(bool, viewerKnown);
    QTemporaryDir folder;
    const QString previous = QDir::currentPath();
    // The temporary folder becomes the working directory, and an empty Info.pdf is created in it;
    // the QFile closes when the statement ends.
    QDir::setCurrent(folder.path());
    QFile(QStringLiteral("Info.pdf")).open(QIODevice::WriteOnly);
    {
        StartedForm started;
        // HasPdfViewer is replaced so the row decides whether the desktop seems to know a viewer.
        started.form.dialogs.HasPdfViewer = [viewerKnown] { return viewerKnown; };
        // Qt's offscreen platform opens nothing.
        const QStringList messages =
            MessagesOf([&] { started.Get<QPushButton>("BtnInfo").click(); });
        QCOMPARE(messages.size(), 1);
        // The path is built from the folder, so the message must carry the file's absolute path.
        QVERIFY2(messages[0].contains(QDir(folder.path()).filePath(QStringLiteral("Info.pdf"))) &&
                     messages[0].contains(QStringLiteral("PDF-Betrachter")),
                 qPrintable(messages[0]));
    }
    // The previous directory comes back before folder is destroyed at the function's end, which
    // deletes the temporary folder.
    QDir::setCurrent(previous);
}

void UiTest::longResultShowsItsWholeTextInItsTooltip() {
    const StartedForm started;
    for (const char* name : kResults) {
        QCOMPARE(started.Get(name).toolTip(), QString());
    }
    // Large inputs and a tiny last value make at least one result longer than its field; they go
    // into the fields named by kInputNames, in order.
    const QStringList inputs{"1000", "1000", "100", "20", "5", "0,01"};
    for (int i = 0; i < inputs.size(); ++i) {
        started.SetText(kInputNames[i], inputs[i]);
    }
    QCOMPARE(MessagesOf([&] { started.Get<QPushButton>("BtnStart").click(); }), QStringList());
    int whole = 0;
    for (const char* name : kResults) {
        auto& field = started.Get<QLineEdit>(name);
        // A field with a tooltip must show its whole text there, without the surrounding blanks;
        // whole counts such fields and must end above zero.
        if (!field.toolTip().isEmpty()) {
            QCOMPARE(field.toolTip(), field.text().trimmed());
            ++whole;
        }
    }
    QVERIFY(whole > 0);
}

void UiTest::dialogsStayWholeOnTheScreen() {
    df::TAboutBox box;
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    const QRect small(0, 0, 640, 480);
    // KeepWhole fits the box into a 640 x 480 area; its frame must then lie inside it, and the
    // size is printed on failure.
    df::KeepWhole(box, small);
    QVERIFY2(small.contains(box.frameGeometry()),
             qPrintable(QStringLiteral("%1x%2")
                            .arg(box.frameGeometry().width())
                            .arg(box.frameGeometry().height())));
    QVERIFY(box.rect().contains(box.BitBtn1->geometry()));
    QCOMPARE(box.RichEdit1->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    box.hide();
}
