// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// The window's zoom: its steps, and the scaling of a window's controls from
// their designed geometry and fonts, so that the window grows as one.
#pragma once

#include <array>
#include <functional>
#include <initializer_list>
#include <vector>

#include <QFont>
#include <QMenu>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include "ui/application.h"

namespace df {

// The zoom steps in percent, smallest first.
inline constexpr std::array<int, 7> kZoomSteps = {100, 125, 150, 175, 200, 250, 300};

// `design` scaled to `percent`: each edge rounded on its own, so that
// neighbouring controls stay neighbours.
QRect ScaledRect(const QRect& design, int percent);
// A font of `design`'s pixel (or point) size scaled to `percent`.
QFont ScaledFont(const QFont& design, int percent);

// The largest step at which `design` (px at 100 %) fits into `available`;
// the smallest step when none does.
int LargestFittingZoom(const QSize& design, const QSize& available);
// The step after (`up`) or before `percent`, not beyond `largest`; `percent`
// itself at either end.
int NextZoom(int percent, bool up, int largest);
// `percent` if it is a step, else the smallest step.
int ValidZoom(int percent);

// Menus, tooltips and dialogs (message boxes, the file and print dialogs)
// take their fonts at `percent` % of Qt's, as `window` has: a class reads
// them from the back row as well as the window. The window remembers its
// zoom, and the popups follow it again whenever it becomes active.
void ZoomPopups(QWidget& window, int percent);
// The popups at the zoom `window` last gave them; nothing for a window
// without a zoom (a dialog).
void PopupsFollow(const QWidget& window);

// What the view actions of a window call.
struct ViewHandlers {
    std::function<void()> zoomIn;
    std::function<void()> zoomOut;
    std::function<void()> zoomReset;
    std::function<void()> fullScreen;
};

// The menu "Ansicht" of `window`, named `menuName`: Vergrößern (Ctrl+Plus,
// Ctrl+=), Verkleinern (Ctrl+Minus), Originalgröße (Ctrl+0) and Vollbild (F11),
// actions named `actionPrefix` + ZoomIn, ZoomOut, ZoomReset, FullScreen whose
// keys work anywhere in the window.
QMenu* AddViewMenu(QWidget& window, const char* menuName, const char* actionPrefix,
                   ViewHandlers handlers);

// The same for a window with ZoomIn, ZoomOut, ZoomReset and ToggleFullScreen;
// the menu is also offered after a separator in the context menus of `charts`.
template <typename Window>
QMenu* AddViewMenu(Window& window, const char* menuName, const char* actionPrefix,
                   std::initializer_list<QWidget*> charts) {
    QMenu* view =
        AddViewMenu(window, menuName, actionPrefix,
                    {[&window] { window.ZoomIn(); }, [&window] { window.ZoomOut(); },
                     [&window] { window.ZoomReset(); }, [&window] { window.ToggleFullScreen(); }});
    AddMenuSeparator(charts);
    for (QWidget* chart : charts) {
        chart->addAction(view->menuAction());
    }
    return view;
}

// The designed geometry and fonts of the controls a window places by hand:
// its children and those of its plain panels and steppers, as they stand
// when it is made; Apply lays them out again at a zoom. Controls inside
// managed containers (pages of a tab control) follow their container.
class ZoomLayout {
public:
    explicit ZoomLayout(QWidget& window);
    // Every recorded control at `percent`, shifted by `offset` px (full screen).
    void Apply(int percent, QPoint offset) const;

private:
    struct Placed {
        QPointer<QWidget> widget;
        QRect geometry;
        QFont font;
        bool ownFont;
        bool topLevel; // a child of the window itself: shifted by the offset
    };
    QWidget& window_;
    QFont windowFont_;
    std::vector<Placed> placed_;
};

} // namespace df
