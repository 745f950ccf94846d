// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// Menus, tooltips, message boxes, the About box and the file and print
// dialogs at the window's zoom, so that the back row reads them too.
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>

#include <QAbstractButton>
#include <QDir>
#include <QFontInfo>
#include <QLabel>
#include <QMenu>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>
#include <QToolTip>

#include "ui/about_box.h"
#include "ui/application.h"
#include "ui/chart_files.h"
#include "ui/image_control.h"
#include "ui_test.h"

namespace {

// The font's size in px as asked: a bitmap font (MS Sans Serif) reports the
// cell of the nearest size it draws instead.
int PixelSize(const QWidget& widget) {
    const QFont& font = widget.font();
    return font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
}

// The smallest font in px of `window` and the labels and buttons shown in
// it: a child that kept the 100 % font is the one the back row cannot read.
int SmallestFontPx(const QWidget& window) {
    int smallest = PixelSize(window);
    for (const QWidget* child : window.findChildren<QWidget*>()) {
        if (child->isVisible() && (qobject_cast<const QLabel*>(child) != nullptr ||
                                   qobject_cast<const QAbstractButton*>(child) != nullptr)) {
            smallest = std::min(smallest, PixelSize(*child));
        }
    }
    return smallest;
}

// The smallest font in px of the popup menu or modal dialog that `open` shows
// (closed again), -1 when none opened.
int FontPxOfWhatOpens(const std::function<void()>& open) {
    int px = -1;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* shown = QApplication::activePopupWidget();
        if (shown == nullptr) {
            shown = QApplication::activeModalWidget();
        }
        if (shown == nullptr || !shown->isVisible()) {
            return;
        }
        poll.stop();
        px = SmallestFontPx(*shown);
        if (auto* dialog = qobject_cast<QDialog*>(shown)) {
            dialog->reject();
        } else {
            shown->close();
        }
    });
    poll.start();
    open();
    return px;
}

// The font in px of the tooltip shown, -1 when none is.
int TooltipFontPx() {
    for (const QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->inherits("QTipLabel") && widget->isVisible()) {
            return PixelSize(*widget);
        }
    }
    return -1;
}

} // namespace

void UiTest::popupsGrowWithTheZoom_data() {
    QTest::addColumn<QString>("kind");
    for (const char* kind : {"chart menu", "view menu", "message box", "file dialog",
                             "print dialog", "About box", "crosshair tooltip"}) {
        QTest::newRow(kind) << QString::fromUtf8(kind);
    }
}

void UiTest::popupsGrowWithTheZoom() {
    QFETCH(QString, kind);
    const StartedForm started;
    auto& chart = started.Get<df::ImageControl>("ImageF");
    const std::map<QString, std::function<int()>> openers{
        {"chart menu",
         [&] { return FontPxOfWhatOpens([&] { ChooseInContextMenu(chart, QString()); }); }},
        {"view menu",
         [&] {
             // A right click on the window outside the charts.
             return FontPxOfWhatOpens([&] {
                 QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2),
                                         started.form.mapToGlobal(QPoint(2, 2)));
                 QCoreApplication::sendEvent(&started.form, &event);
             });
         }},
        {"message box",
         [&] {
             return FontPxOfWhatOpens([] {
                 df::ShowMessage(QMessageBox::Warning, QStringLiteral("Hinweis"),
                                 QStringLiteral("Erklärung"));
             });
         }},
        {"file dialog",
         [&] {
             return FontPxOfWhatOpens([&] {
                 QString chosen;
                 df::SystemDialogs().SaveFileName(&started.form, QStringLiteral("Speichern"),
                                                  QDir::tempPath(), {df::kPngFilter}, &chosen);
             });
         }},
        {"print dialog",
         [&] {
             return FontPxOfWhatOpens([&] {
                 QPrinter printer;
                 df::SystemDialogs().SetUpPrinter(&started.form, printer);
             });
         }},
        {"About box",
         [&] { return FontPxOfWhatOpens([&] { started.Get<QPushButton>("BtnAbout").click(); }); }},
        {"crosshair tooltip",
         [&] {
             QToolTip::showText(chart.mapToGlobal(QPoint(40, 40)), QStringLiteral("t = 1,00 s"),
                                &chart);
             const int px = TooltipFontPx();
             QToolTip::hideText();
             return px;
         }},
    };
    const std::function<int()>& open = openers.at(kind);
    const int at100 = open();
    started.form.SetZoom(200);
    const int at200 = open();
    started.form.SetZoom(100);
    const int backAt100 = open();
    QVERIFY2(at100 > 0, qPrintable(QString::number(at100)));
    QVERIFY2(std::abs(at200 - 2 * at100) <= 1,
             qPrintable(QStringLiteral("%1 px at 100 %, %2 px at 200 %").arg(at100).arg(at200)));
    QCOMPARE(backAt100, at100);
}

void UiTest::aboutTextGrowsWithTheZoom() {
    const StartedForm started;
    struct Seen {
        double textHeight; // px of the laid-out text
        double indent;     // px, left margin of the title paragraph
        QString text;
        bool okInside;
    };
    const auto seen = [&] {
        Seen result{};
        WithModals([&] { started.Get<QPushButton>("BtnAbout").click(); },
                   [&](QDialog& dialog) {
                       auto& box = dynamic_cast<df::TAboutBox&>(dialog);
                       QTextDocument& document = *box.RichEdit1->document();
                       result = {document.size().height(),
                                 document.findBlockByNumber(1).blockFormat().leftMargin(),
                                 box.RichEdit1->toPlainText(),
                                 box.rect().contains(box.BitBtn1->geometry())};
                   });
        return result;
    };
    const Seen at100 = seen();
    started.form.SetZoom(200);
    const Seen at200 = seen();
    started.form.SetZoom(100);
    const Seen back = seen();
    const double grown = at200.textHeight / at100.textHeight;
    QVERIFY2(grown > 1.8 && grown < 2.2, qPrintable(QString::number(grown)));
    QCOMPARE(at200.indent, 2 * at100.indent);
    QVERIFY(at200.okInside);
    QCOMPARE(at200.text, at100.text);
    QCOMPARE(back.indent, at100.indent);
    QCOMPARE(back.textHeight, at100.textHeight);
}
