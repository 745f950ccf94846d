// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// The input fields and their steppers.
#include <algorithm>
#include <iterator>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "model/records.h"
#include "ui/up_down.h"
#include "ui_test.h"

namespace {

// One click on the stepper's up (btNext) or down (btPrev) arrow.
void ClickArrow(const StartedForm& started, const char* stepper, bool up) {
    // The arrow is looked up among the stepper's children by its object name, btNext for up and
    // btPrev for down, and clicked there, so the stepper's own click handling does the work.
    started.Get<df::UpDown>(stepper)
        .findChild<QToolButton*>(up ? QStringLiteral("btNext") : QStringLiteral("btPrev"))
        ->click();
}

} // namespace

// Each row gives the edit field, the stepper that moves it, the text before the click, the
// direction and the text expected after it.
void UiTest::stepperMovesItsFieldByATenth_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("stepper");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("up");
    QTest::addColumn<QString>("expected");
    // Names and texts are read as UTF-8, so object names with ü such as EdDiaDü and UpDDü reach
    // the form unchanged.
    const auto row = [](const char* name, const char* field, const char* stepper, const char* text,
                        bool up, const char* expected) {
        QTest::newRow(name) << QString::fromUtf8(field) << QString::fromUtf8(stepper)
                            << QString::fromUtf8(text) << up << QString::fromUtf8(expected);
    };
    row("6,0 up", "EdPress", "UpDPress", "6,0", true, "6,1");
    row("6,0 down", "EdPress", "UpDPress", "6,0", false, "5,9");
    row("9,0 up", "EdDiaRak", "UpDRak", "9,0", true, "9,1");
    row("nozzle down", "EdDiaDü", "UpDDü", "2,2", false, "2,1");
    row("cw up", "EdCw", "UpDcw", "0,7", true, "0,8");
    row("0,1 down to 0", "EdVol", "UpDVol", "0,1", false, "0");
    row("0 down below 0", "EdVol", "UpDVol", "0", false, "-0,1");
    row("-0,1 up to 0", "EdVol", "UpDVol", "-0,1", true, "0");
    // The text is taken to the nearest tenth first, halves to even, and then moved: 2,25 becomes
    // 2,2, so up gives 2,3 and down 2,1; 2,75 becomes 2,8, giving 2,9 and 2,7.
    row("2,25 rounds to even, up", "EdVol", "UpDVol", "2,25", true, "2,3");
    row("2,25 rounds to even, down", "EdVol", "UpDVol", "2,25", false, "2,1");
    row("2,75 rounds to even, up", "EdVol", "UpDVol", "2,75", true, "2,9");
    row("2,75 rounds to even, down", "EdVol", "UpDVol", "2,75", false, "2,7");
    // 1,96 rounds to 2,0 before the step and ends at 2,1; 1,94 rounds to 1,9 and ends at the whole
    // 2,0, which is written as 2.
    row("1,96 up", "EdVol", "UpDVol", "1,96", true, "2,1");
    row("1,94 up", "EdVol", "UpDVol", "1,94", true, "2");
    // Blanks around the number are ignored, and 1,5e1 is read as 15, so the exponent row ends at
    // 15,1.
    row("blanks around", "EdVol", "UpDVol", " 1,5 ", true, "1,6");
    row("exponent", "EdVol", "UpDVol", "1,5e1", true, "15,1");
}

void UiTest::stepperMovesItsFieldByATenth() {
    QFETCH(QString, field);
    QFETCH(QString, stepper);
    QFETCH(QString, text);
    QFETCH(bool, up);
    QFETCH(QString, expected);
    const StartedForm started;
    // fieldName is kept as a variable because its constData() pointer is passed to SetText and
    // Text and must stay valid for the whole test.
    const QByteArray fieldName = field.toUtf8();
    started.SetText(fieldName.constData(), text);
    QStringList inputs = started.Inputs();

    ClickArrow(started, stepper.toUtf8().constData(), up);

    // Only this one field changes.
    const auto named = [&](const char* name) { return fieldName == name; };
    // The position of the field in kInputNames is used as its position in Inputs(), so both lists
    // are taken to be in the same order.
    inputs.replace(std::ranges::find_if(kInputNames, named) - std::begin(kInputNames), expected);
    QCOMPARE(started.Text(fieldName.constData()), expected);
    QCOMPARE(started.Inputs(), inputs);
}

// The texts fail for different reasons: a decimal point instead of a comma, an empty field, and
// values whose step leaves a 64-bit integer or the extended floating range, each with its own
// message.
void UiTest::stepperErrorKeepsField_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("up");
    QTest::addColumn<QString>("message");
    QTest::newRow("point") << "1.5" << true
                           << QStringLiteral("'1.5' ist kein gültiger Gleitkommawert");
    QTest::newRow("empty") << "" << false << QStringLiteral("'' ist kein gültiger Gleitkommawert");
    QTest::newRow("tenfold beyond 64 bits")
        << "1E18" << true << QStringLiteral("Ungültige Gleitkommaoperation");
    QTest::newRow("step beyond 64 bits")
        << "922337203685477580,7" << true << QStringLiteral("Integerüberlauf");
    QTest::newRow("tenfold beyond extended")
        << "1E4932" << false << QStringLiteral("Gleitkommaüberlauf");
}

void UiTest::stepperErrorKeepsField() {
    QFETCH(QString, text);
    QFETCH(bool, up);
    QFETCH(QString, message);
    const StartedForm started;
    started.SetText("EdVol", text);
    const QStringList inputs = started.Inputs();

    const QStringList messages = MessagesOf([&] { ClickArrow(started, "UpDVol", up); });

    // Exactly one message is expected, and Inputs() must equal the snapshot, so a failed step
    // leaves EdVol as it was.
    QCOMPARE(messages, QStringList{message});
    QCOMPARE(started.Inputs(), inputs);
}

void UiTest::stepperAtItsLimitDoesNothing() {
    const StartedForm started;
    // With the position at 99999 an up click leaves the default 1,5 unchanged, while a down click
    // still steps the field to 1,4.
    started.Get<df::UpDown>("UpDVol").SetPosition(99999);
    ClickArrow(started, "UpDVol", true);
    QCOMPARE(started.Text("EdVol"), QStringLiteral("1,5"));
    ClickArrow(started, "UpDVol", false);
    QCOMPARE(started.Text("EdVol"), QStringLiteral("1,4"));
}

void UiTest::massSpinner_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("byKey");
    QTest::addColumn<bool>("up");
    QTest::addColumn<QString>("expected");
    QTest::newRow("default up") << "" << false << true << "215";
    QTest::newRow("upper limit") << "9999" << false << true << "9999";
    QTest::newRow("lower limit") << "1" << false << false << "1";
    QTest::newRow("1000 without grouping") << "999" << false << true << "1000";
    QTest::newRow("typed number taken over") << "500" << false << false << "499";
    QTest::newRow("Up key") << "" << true << true << "215";
    // A decimal mass moves to the whole gram in the direction of the step: 214,5 goes to 215 up
    // and 214 down, and 9,9 goes to 9 down.
    QTest::newRow("decimal grams up") << "214,5" << false << true << "215";
    QTest::newRow("decimal grams down") << "214,5" << false << false << "214";
    QTest::newRow("decimal grams by key") << "9,9" << true << false << "9";
    QTest::newRow("Down key at the lower limit") << "1" << true << false << "1";
}

void UiTest::massSpinner() {
    QFETCH(QString, typed);
    QFETCH(bool, byKey);
    QFETCH(bool, up);
    QFETCH(QString, expected);
    const StartedForm started;
    auto& mass = started.Get<QLineEdit>("EdMass");
    if (!typed.isEmpty()) {
        mass.setText(typed);
    }
    if (byKey) {
        QTest::keyClick(&mass, up ? Qt::Key_Up : Qt::Key_Down);
    } else {
        ClickArrow(started, "UpDMass", up);
    }
    QCOMPARE(mass.text(), expected);
}

void UiTest::massOfThousandGramsReadsBack() {
    const StartedForm started;
    started.SetText("EdMass", QStringLiteral("999"));
    ClickArrow(started, "UpDMass", true);
    // 999 stepped up gives 1000 g, which the Start must read without a message and store as 1.0 in
    // EmptyMass, so the value is kept in kilograms.
    QCOMPARE(MessagesOf([&] { started.Get<QPushButton>("BtnStart").click(); }), QStringList());
    QCOMPARE(df::RocketParameters.EmptyMass, 1.0f);
}

void UiTest::massFieldTakesDigitsAndOneComma() {
    const StartedForm started;
    auto& mass = started.Get<QLineEdit>("EdMass");
    mass.clear();
    // Only the digits and the first comma survive: the letter, point, blank, minus and second
    // comma are dropped, leaving 123,456.
    QTest::keyClicks(&mass, QStringLiteral("1a2.3,4 5-,6"));
    QCOMPARE(mass.text(), QStringLiteral("123,456"));
}
