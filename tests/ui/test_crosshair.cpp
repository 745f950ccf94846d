// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// The crosshair that follows the mouse over the flight chart.
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "platform/errors.h"
#include "ui/image_control.h"
#include "ui_test.h"

namespace {

// Empty when `now` is `chart` with exactly one crosshair for the mouse at
// `mouse`: inverted pixels on row mouse.y - 1 and column mouse.x - 1 only,
// some on each. Otherwise the first fault found.
QString CrosshairFault(const QImage& chart, const QImage& now, QPoint mouse) {
    const int row = mouse.y() - 1;
    const int column = mouse.x() - 1;
    int onRow = 0;
    int onColumn = 0;
    for (int y = 0; y < chart.height(); ++y) {
        for (int x = 0; x < chart.width(); ++x) {
            const QRgb before = chart.pixel(x, y);
            const QRgb after = now.pixel(x, y);
            if (before == after) {
                continue;
            }
            if ((y != row && x != column) || (after ^ before) != 0x00FFFFFFu) {
                return QStringLiteral("pixel (%1, %2) %3 -> %4")
                    .arg(x)
                    .arg(y)
                    .arg(before, 0, 16)
                    .arg(after, 0, 16);
            }
            onRow += y == row ? 1 : 0;
            onColumn += x == column ? 1 : 0;
        }
    }
    if (onRow == 0 || onColumn == 0) {
        return QStringLiteral("%1 pixels on the row, %2 on the column").arg(onRow).arg(onColumn);
    }
    return {};
}

} // namespace

void UiTest::crosshairFollowsTheMouse() {
    StartedForm started;
    started.Get<QTabWidget>("PageControl1").setCurrentWidget(&started.Get("TabSheetF"));
    QVERIFY(QTest::qWaitForWindowExposed(&started.form));
    auto& image = started.Get<df::ImageControl>("ImageF");
    const QImage chart = image.Picture().copy();

    // The first move after a drawing erases nothing and draws one crosshair.
    QTest::mouseMove(&image, QPoint(100, 120));
    QTRY_VERIFY(image.Picture() != chart);
    QCOMPARE(CrosshairFault(chart, image.Picture(), QPoint(100, 120)), QString());

    QTest::mouseMove(&image, QPoint(250, 60));
    QTRY_COMPARE(CrosshairFault(chart, image.Picture(), QPoint(250, 60)), QString());

    // A second move to the same point erases and redraws in place.
    const QImage shown = image.Picture().copy();
    started.form.ImageFMouseMove(&image, Qt::NoModifier, 250, 60);
    QVERIFY(image.Picture() == shown);

    // At (0, 0) the lines lie outside the bitmap. (QTest reads a null point as
    // the widget's centre, so aim from the window.)
    QTest::mouseMove(&started.form, image.mapTo(&started.form, QPoint(0, 0)));
    QTRY_VERIFY(image.Picture() == chart);
}

void UiTest::crosshairPrecondition() {
    StartedForm started;
    started.Get<QTabWidget>("PageControl1").setCurrentWidget(&started.Get("TabSheetF"));
    QVERIFY(QTest::qWaitForWindowExposed(&started.form));
    auto& image = started.Get<df::ImageControl>("ImageF");
    const QImage chart = image.Picture().copy();

    QVERIFY_THROWS_EXCEPTION(
        df::AssertionError,
        started.form.ImageFMouseMove(&started.Get("BtnStart"), Qt::NoModifier, 9, 9));

    // A drawing that ended with a clear brush fails every move.
    image.DrawWith([](df::Canvas& canvas) { canvas.SetBrush(df::BrushStyle::Clear); });
    const QStringList messages = MessagesOf([&] { QTest::mouseMove(&image, QPoint(40, 50)); });
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages[0].startsWith(QStringLiteral("Assertion fehlgeschlagen (")),
             qPrintable(messages[0]));
    QVERIFY(image.Picture() == chart);
}
