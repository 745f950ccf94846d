// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// The About box behind the About button.
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

#include "ui/about_box.h"
#include "ui_test.h"

namespace {

// Counts the open top-level windows that are TAboutBox instances, however they were shown.
int AboutBoxesAlive() {
    int count = 0;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        count += qobject_cast<df::TAboutBox*>(window) != nullptr ? 1 : 0;
    }
    return count;
}

} // namespace

void UiTest::aboutBoxIsCreatedOnceAndKeepsItsText() {
    const StartedForm started;
    // Starting from zero means the final count of one can only be the box the button created.
    QTRY_COMPARE(AboutBoxesAlive(), 0); // the splash has gone
    QList<df::TAboutBox*> shown;
    QStringList texts;
    // With byOk false, BitBtn1 is not clicked, so the box must be closed some other way; this
    // checks that either way keeps the same instance.
    const auto clickAbout = [&](bool byOk) {
        WithModals([&] { started.Get<QPushButton>("BtnAbout").click(); },
                   [&](QDialog& dialog) {
                       auto* box = qobject_cast<df::TAboutBox*>(&dialog);
                       QVERIFY(box != nullptr);
                       // The box opens as an ordinary dialog: OK button visible, window frame
                       // present, Timer1 not running.
                       QVERIFY(box->BitBtn1->isVisible());
                       QVERIFY(!box->windowFlags().testFlag(Qt::FramelessWindowHint));
                       QVERIFY(!box->Timer1->isActive());
                       shown << box;
                       texts << box->RichEdit1->toPlainText();
                       // The note appended each time shows, on the next opening, whether the same
                       // document was kept.
                       box->RichEdit1->append(QStringLiteral("Notiz"));
                       if (byOk) {
                           box->BitBtn1->click();
                       }
                   });
    };
    clickAbout(true);
    clickAbout(false);
    clickAbout(true);

    QCOMPARE(shown.size(), 3);
    // All three openings must return the same object, and only one box may exist afterwards.
    QCOMPARE(shown[1], shown[0]);
    QCOMPARE(shown[2], shown[0]);
    QCOMPARE(AboutBoxesAlive(), 1);
    QVERIFY2(texts[0].contains(QStringLiteral("Wasserrakete")), qPrintable(texts[0]));
    // Text typed into the box stays: its document is converted once.
    QCOMPARE(texts[1], texts[0] + QStringLiteral("\nNotiz"));
    // After three openings, texts[2] equals texts[0] followed by "\nNotiz\nNotiz".
    QCOMPARE(texts[2], texts[1] + QStringLiteral("\nNotiz"));
}
