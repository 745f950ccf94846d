// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// The window as a user meets it: result fields, held steppers, Qt's own
// texts, the keyboard, captions, the About text, the icon, the screen.
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QStyleOptionFrame>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

#include "canvas/fonts.h"
#include "ui/about_box.h"
#include "ui/main_window.h"
#include "ui/up_down.h"
#include "ui_test.h"

namespace {

// The seven result fields whose left edges resultFieldShowsItsFirstCharacter checks.
constexpr const char* kResultFields[] = {"EdOptFill", "EdHmax",  "EdVel",   "EdTtot",
                                         "EdTasc",    "EdTdesc", "EdVtouch"};

// Words of Qt's English texts that a German user must never meet.
const QStringList kEnglish = {"Undo",   "Redo",      "Cut",      "Copy",   "Paste",
                              "Delete", "Select",    "Cancel",   "Save",   "Open",
                              "Look",   "File name", "Files of", "Yes",    "No",
                              "Close",  "Directory", "Back",     "Forward"};

// The visible texts of a menu's actions, without accelerator marks and shortcuts.
QStringList MenuTexts(QMenu& menu) {
    // The shortcut after a tab is cut off and the '&' marks removed, e.g. "Kop&ieren\tStrg+C"
    // becomes "Kopieren"; separators add nothing.
    QStringList texts;
    for (const QAction* action : menu.actions()) {
        if (!action->isSeparator()) {
            texts << action->text().section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&'));
        }
    }
    return texts;
}

// The texts of a dialog's buttons and labels.
QStringList DialogTexts(const QDialog& dialog) {
    // Tooltips are collected too, so buttons that show only an icon are checked for English as
    // well. Empty texts are removed, so the list holds only texts a user can read.
    QStringList texts;
    for (const QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
        texts << button->text().remove(QLatin1Char('&'));
        texts << button->toolTip();
    }
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
        texts << label->text().remove(QLatin1Char('&'));
    }
    texts.removeAll(QString());
    return texts;
}

QStringList FileDialogTexts() {
    // Qt's own dialog is needed so its buttons and labels exist as child widgets to be searched;
    // the dialog is never shown. Save mode and a name filter make those widgets carry their texts.
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters({QStringLiteral("CSV-Tabelle (*.csv)")});
    return DialogTexts(dialog);
}

QStringList PrintDialogTexts() {
    QPrinter printer;
    QPrintDialog dialog(&printer);
    return DialogTexts(dialog);
}

QStringList MessageBoxButtonTexts() {
    // One box with six standard buttons, so each button's translated text is collected in one
    // pass; the box is never shown.
    QMessageBox box(QMessageBox::Question, QStringLiteral("Test"), QStringLiteral("Test"),
                    QMessageBox::Ok | QMessageBox::Cancel | QMessageBox::Yes | QMessageBox::No |
                        QMessageBox::Save | QMessageBox::Close);
    QStringList texts;
    for (const QAbstractButton* button : box.buttons()) {
        texts << button->text().remove(QLatin1Char('&'));
    }
    return texts;
}

// Runs of rows of `image` inside `area` that hold dark pixels (text and its
// underlines), as (first row, last row).
QList<QPair<int, int>> InkRuns(const QImage& image, const QRect& area) {
    // A row counts as ink when any pixel in `area` has gray below 110; the inner loop stops at the
    // first. E.g. dark rows 3–9 and 14–20 give (3, 9), (14, 20).
    QList<QPair<int, int>> runs;
    bool inRun = false;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        bool ink = false;
        for (int x = area.left(); x <= area.right() && !ink; ++x) {
            ink = qGray(image.pixel(x, y)) < 110;
        }
        if (ink && !inRun) {
            runs.append({y, y});
        } else if (ink) {
            runs.last().second = y;
        }
        inRun = ink;
    }
    return runs;
}

// The area a line edit clips its text to.
QRect TextArea(const QLineEdit& field) {
    // Fills the option as a line edit does when it paints, so the style returns the same contents
    // rectangle the text is drawn into.
    QStyleOptionFrame option;
    option.initFrom(&field);
    option.rect = field.rect();
    option.lineWidth = field.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &field);
    option.state |= QStyle::State_Sunken;
    return field.style()->subElementRect(QStyle::SE_LineEditContents, &option, &field);
}

// The leftmost column of `area` with a dark pixel; -1 for none.
int FirstInkColumn(const QImage& image, const QRect& area) {
    // Scans column by column, so the first dark pixel found lies in the leftmost column that has
    // one. The threshold of 128 is looser than InkRuns' 110.
    for (int x = area.left(); x <= area.right(); ++x) {
        for (int y = area.top(); y <= area.bottom(); ++y) {
            if (qGray(image.pixel(x, y)) < 128) {
                return x;
            }
        }
    }
    return -1;
}

// Formats runs for failure messages, e.g. "3-9, 14-20".
QString RunsText(const QList<QPair<int, int>>& runs) {
    QStringList parts;
    for (const auto& run : runs) {
        parts << QStringLiteral("%1-%2").arg(run.first).arg(run.second);
    }
    return parts.join(QStringLiteral(", "));
}

} // namespace

// The second row must make at least one result text wider than its field, so the scrolled case is
// really tested there.
void UiTest::resultFieldShowsItsFirstCharacter_data() {
    QTest::addColumn<QStringList>("inputs");
    QTest::addColumn<bool>("overlong"); // some text is wider than its field
    QTest::newRow("default inputs")
        << QStringList{"1,5", "214", "6,0", "9,0", "2,2", "0,7"} << false;
    QTest::newRow("large values") << QStringList{"1000", "1000", "100", "20", "5", "0,01"} << true;
}

void UiTest::resultFieldShowsItsFirstCharacter() {
    QFETCH(QStringList, inputs);
    QFETCH(bool, overlong); // else not checked
    const StartedForm started;
    // Inputs are set in the order of kInputNames; the Start click below must open no message box.
    for (int i = 0; i < inputs.size(); ++i) {
        started.SetText(kInputNames[i], inputs[i]);
    }
    QCOMPARE(MessagesOf([&] { started.Get<QPushButton>("BtnStart").click(); }), QStringList());
    bool sawOverlong = false;
    for (const char* name : kResultFields) {
        auto& field = started.Get<QLineEdit>(name);
        const QImage image = field.grab().toImage();
        const QRect text = TextArea(field);
        // Compares the text's width in the field's font with the width of the area the text is
        // clipped to.
        sawOverlong |= field.fontMetrics().horizontalAdvance(field.text()) > text.width();
        // A text scrolled to its end is cut at the left edge of the text area;
        // shown from its start, it begins a margin right of that edge.
        QVERIFY2(FirstInkColumn(image, text) > text.left(),
                 qPrintable(QStringLiteral("%1 '%2'").arg(name, field.text())));
    }
    // Fails only when the row expects an overlong text and none of the seven fields had one.
    QVERIFY(sawOverlong || !overlong);
}

// The field holds a text it rejects, as the expected message shows. However long the arrow is held
// and moved over, exactly one box may open and the field must keep the text.
void UiTest::heldArrowStopsAtTheFirstErrorBox() {
    const StartedForm started;
    started.SetText("EdPress", QStringLiteral("1.5"));
    auto* arrow = started.Get<df::UpDown>("UpDPress").findChild<QToolButton*>("btNext");
    // The repeat's timing is the arrow's own; here it fires at once and often.
    arrow->setAutoRepeatDelay(1);
    arrow->setAutoRepeatInterval(1);
    QStringList messages;
    WithModals(
        [&] {
            QTest::mousePress(arrow, Qt::LeftButton);
            QTest::qWait(60);
            // Still held: the mouse moves over the arrow after the box.
            QTest::mouseMove(arrow, QPoint(4, 4));
            QTest::mouseMove(arrow, QPoint(5, 5));
            QTest::qWait(60);
            QTest::mouseRelease(arrow, Qt::LeftButton);
            QTest::qWait(20);
        },
        [&](QDialog& dialog) {
            messages << qobject_cast<QMessageBox*>(&dialog)->text();
            // Waiting inside the box's own loop lets any repeat still running fire and open a
            // further box.
            QTest::qWait(40); // a repeat still running would open more boxes now
        });
    QCOMPARE(messages, QStringList{QStringLiteral("'1.5' ist kein gültiger Gleitkommawert")});
    QCOMPARE(started.Text("EdPress"), QStringLiteral("1.5"));
}

void UiTest::messageBoxShowsTypedTextPlain() {
    const StartedForm started;
    // As rich text this would show a heading and an image; shown plain, the label holds these
    // characters as typed.
    const QString typed = QStringLiteral("<h1>1,5</h1><img src=\"/usr/share/pixmaps/x.png\">");
    started.SetText("EdVol", typed);
    QList<Qt::TextFormat> formats;
    WithModals(
        [&] { started.Get<df::UpDown>("UpDVol").findChild<QToolButton*>("btNext")->click(); },
        [&](QDialog& dialog) {
            auto* box = qobject_cast<QMessageBox*>(&dialog);
            formats << box->textFormat();
            // The label shows the characters as typed.
            QVERIFY(
                box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))->text().contains(typed));
        });
    // Exactly one box opened, and it used plain text.
    QCOMPARE(formats, QList<Qt::TextFormat>{Qt::PlainText});
}

void UiTest::qtTextsAreGerman_data() {
    QTest::addColumn<QString>("where");
    // The menus must show exactly these seven texts in this order; dialogs and boxes are checked
    // only for English words.
    QTest::addColumn<QStringList>("expected"); // all of them, empty: only no English
    QTest::newRow("input field menu")
        << "field" << QStringList{"Rückgängig", "Wiederherstellen", "Ausschneiden",   "Kopieren",
                                  "Einfügen",   "Löschen",          "Alles auswählen"};
    QTest::newRow("About text menu")
        << "about" << QStringList{"Rückgängig", "Wiederherstellen", "Ausschneiden",   "Kopieren",
                                  "Einfügen",   "Löschen",          "Alles auswählen"};
    QTest::newRow("message box buttons") << "box" << QStringList{};
    QTest::newRow("file dialog") << "dialog" << QStringList{};
    QTest::newRow("print dialog") << "print" << QStringList{};
}

void UiTest::qtTextsAreGerman() {
    QFETCH(QString, where);
    QFETCH(QStringList, expected);
    QStringList texts;
    // Any other value of `where`, here only "print", falls to the print dialog.
    if (where == QLatin1String("field")) {
        const StartedForm started;
        std::unique_ptr<QMenu> menu(started.Get<QLineEdit>("EdVol").createStandardContextMenu());
        texts = MenuTexts(*menu);
    } else if (where == QLatin1String("about")) {
        df::TAboutBox box;
        std::unique_ptr<QMenu> menu(box.RichEdit1->createStandardContextMenu());
        texts = MenuTexts(*menu);
    } else if (where == QLatin1String("box")) {
        texts = MessageBoxButtonTexts();
    } else if (where == QLatin1String("dialog")) {
        texts = FileDialogTexts();
    } else {
        texts = PrintDialogTexts();
    }
    // An empty list would make the checks below pass without testing anything.
    QVERIFY(!texts.isEmpty());
    if (!expected.isEmpty()) {
        QCOMPARE(texts, expected);
    }
    for (const QString& text : texts) {
        for (const QString& english : kEnglish) {
            // A text fails if one of its space-separated words equals an English word or if it
            // starts with one, e.g. "Save As" or "Opened".
            QVERIFY2(!text.split(QLatin1Char(' ')).contains(english) && !text.startsWith(english),
                     qPrintable(texts.join(QStringLiteral(" | "))));
        }
    }
}

void UiTest::enterPressesTheFocusedButton_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("key");
    // Six rows: each button with Return and with the keypad's Enter.
    for (const char* button : {"BtnStart", "BtnAbout", "BtnClose"}) {
        QTest::newRow(qPrintable(QStringLiteral("%1 Return").arg(button)))
            << QString::fromUtf8(button) << int(Qt::Key_Return);
        QTest::newRow(qPrintable(QStringLiteral("%1 Enter").arg(button)))
            << QString::fromUtf8(button) << int(Qt::Key_Enter);
    }
}

void UiTest::enterPressesTheFocusedButton() {
    QFETCH(QString, button);
    QFETCH(int, key);
    const StartedForm started;
    auto& pushButton = started.Get<QPushButton>(button.toUtf8().constData());
    pushButton.setFocus();
    QSignalSpy clicked(&pushButton, &QAbstractButton::clicked);
    // A button that opens a dialog would block the key click; WithModals rejects that dialog so
    // the click returns and the count can be read.
    WithModals([&] { QTest::keyClick(&pushButton, Qt::Key(key)); });
    QCOMPARE(clicked.count(), 1);
}

void UiTest::twoLineCaptionsUseWindowsLineMetrics_data() {
    QTest::addColumn<QString>("control");
    // Each of the four controls shows a caption of two lines.
    for (const char* name : {"BtnInfo", "EdDiaRakLabel", "EdDiaDüLabel", "EdCwLabel"}) {
        QTest::newRow(name) << QString::fromUtf8(name);
    }
}

void UiTest::twoLineCaptionsUseWindowsLineMetrics() {
    QFETCH(QString, control);
    const StartedForm started;
    QWidget& widget = started.Get(control.toUtf8().constData());
    const QImage image = widget.grab().toImage();
    const bool button = control == QLatin1String("BtnInfo");
    // Inside a button's bevel only the caption is dark.
    const QRect area = button ? image.rect().adjusted(4, 3, -4, -3) : image.rect();
    const QList<QPair<int, int>> runs = InkRuns(image, area);
    const df::LineMetrics line = df::WindowsLineMetrics(widget.font());
    // One Windows line: ascent plus descent of the widget's font.
    const int pitch = line.ascent + line.descent;
    // The first line, the accelerator's underline included, stands apart.
    QVERIFY2(runs.size() >= 2 && runs[0].second - runs[0].first < pitch,
             qPrintable(RunsText(runs)));
    if (!button) {
        // These captions have no descenders: the lines end on their baselines,
        // one Windows line apart.
        QCOMPARE(runs.last().second - runs[0].second, pitch);
    }
}

void UiTest::aboutTextFitsItsViewWithRoomToSpare() {
    df::TAboutBox box;
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    // The document's height rounded up, compared with the height of the viewport that shows it.
    const int text = qCeil(box.RichEdit1->document()->size().height());
    const int view = box.RichEdit1->viewport()->height();
    // Room for one more line of the 12 point body text.
    constexpr int kSpare = 16;
    QVERIFY2(text + kSpare <= view,
             qPrintable(QStringLiteral("text %1 px, view %2 px").arg(text).arg(view)));
    box.hide();
}

void UiTest::windowHasTheProgramIcon() {
    const StartedForm started;
    const QIcon icon = started.form.windowIcon();
    QVERIFY(!icon.isNull());
    const QImage image = icon.pixmap(32, 32).toImage();
    int painted = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Counts pixels that are not fully transparent; of the 1024 in 32 x 32, more than 100
            // must be painted.
            painted += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
        }
    }
    QVERIFY2(painted > 100, qPrintable(QString::number(painted)));
}

void UiTest::windowStaysOnTheScreen_data() {
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QPoint>("expected");
    // The window's frame: 743 x 524 inside, with a title bar and borders.
    QTest::newRow("full HD: as designed") << QRect(0, 0, 1920, 1040) << QPoint(313, 133);
    // The rows' expected points follow from the 745 x 550 frame below: at x 313 its right edge is
    // 1058, past 1024, so x becomes 1024 − 745 = 279; its bottom, 683, fits in 738, so y stays
    // 133.
    QTest::newRow("1024 x 768: left a little") << QRect(0, 0, 1024, 738) << QPoint(279, 133);
    // Here 853 − 745 gives x 108, and 550 is taller than 507, so the expected y is the top, 0.
    // With the panel, x 313 and y 133 lie left of and above the area and are expected to move to
    // 400 and 150.
    QTest::newRow("1280 x 800 at 150 %: left and up") << QRect(0, 0, 853, 507) << QPoint(108, 0);
    QTest::newRow("panel on the left and at the top")
        << QRect(400, 150, 1520, 930) << QPoint(400, 150);
    QTest::newRow("smaller than the window: top-left corner")
        << QRect(0, 0, 640, 480) << QPoint(0, 0);
}

void UiTest::windowStaysOnTheScreen() {
    QFETCH(QRect, available);
    QFETCH(QPoint, expected);
    // The frame as designed: 745 x 550 at (313, 133), which the full HD row expects to stay put.
    const QRect frame(QPoint(313, 133), QSize(745, 550));
    QCOMPARE(df::FitOnScreen(frame, available), expected);

    // The window itself on the test's screen.
    const StartedForm started;
    const QRect screen = started.form.screen()->availableGeometry();
    const QRect placed = started.form.frameGeometry();
    // The window must lie wholly within the available area, or, if it is too large for that, stand
    // at its top-left corner.
    QVERIFY2(screen.contains(placed) || placed.topLeft() == screen.topLeft(),
             qPrintable(QStringLiteral("%1,%2 %3x%4")
                            .arg(placed.x())
                            .arg(placed.y())
                            .arg(placed.width())
                            .arg(placed.height())));
}
