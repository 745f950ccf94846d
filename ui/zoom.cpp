// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/zoom.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include <QAction>
#include <QApplication>
#include <QFrame>

#include "ui/application.h"
#include "ui/up_down.h"

namespace df {

namespace {

// Rounds half away from zero: 15 px at 125 % is 18.75, so 19.
int Scaled(int px, int percent) {
    return static_cast<int>(std::lround(px * percent / 100.0));
}

// Containers whose children the program places by hand.
bool PlacesByHand(const QWidget& widget) {
    // Only widgets whose class is exactly QFrame count, so a QLabel, a QFrame subclass, does not;
    // an UpDown counts so that its arrows are zoomed too.
    return widget.metaObject() == &QFrame::staticMetaObject ||
           qobject_cast<const UpDown*>(&widget) != nullptr;
}

constexpr char kZoomProperty[] = "dfZoom"; // %, the window's zoom for its popups

// The popup classes and their fonts as Qt gives them, before any zoom.
const std::vector<std::pair<const char*, QFont>>& PopupFonts() {
    // The first call stores the fonts before ScalePopupFonts sets any, so every later zoom scales
    // from these and never from an already zoomed font.
    static const std::vector<std::pair<const char*, QFont>> fonts = [] {
        std::vector<std::pair<const char*, QFont>> designed;
        for (const char* name : {"QMenu", "QTipLabel", "QDialog"}) {
            designed.emplace_back(name, QApplication::font(name));
        }
        return designed;
    }();
    return fonts;
}

void ScalePopupFonts(int percent) {
    for (const auto& [name, font] : PopupFonts()) {
        QApplication::setFont(ScaledFont(font, percent), name);
    }
    // Qt tells only the widgets inside windows of a class font's change; a
    // menu kept by its window or a tooltip still shown takes it from here.
    QEvent changed(QEvent::ApplicationFontChange);
    // Only top-level widgets inheriting one of the three classes get the event.
    for (QWidget* popup : QApplication::topLevelWidgets()) {
        if (std::ranges::any_of(PopupFonts(), [popup](const auto& entry) {
                return popup->inherits(entry.first);
            })) {
            QCoreApplication::sendEvent(popup, &changed);
        }
    }
}

} // namespace

void ZoomPopups(QWidget& window, int percent) {
    // Kept on the window so PopupsFollow can bring this zoom back; for a window never zoomed the
    // property is invalid and PopupsFollow does nothing.
    window.setProperty(kZoomProperty, percent);
    ScalePopupFonts(percent);
}

void PopupsFollow(const QWidget& window) {
    const QVariant percent = window.property(kZoomProperty);
    if (percent.isValid()) {
        ScalePopupFonts(percent.toInt());
    }
}

QMenu* AddViewMenu(QWidget& window, const char* menuName, const char* actionPrefix,
                   ViewHandlers handlers) {
    auto* view = new QMenu(QStringLiteral("&Ansicht"), &window);
    view->setObjectName(QString::fromUtf8(menuName));
    const auto add = [&](const char* name, const QString& text,
                         const QList<QKeySequence>& shortcuts, std::function<void()> slot) {
        QAction* action =
            NewWindowAction(view, (std::string(actionPrefix) + name).c_str(), text, shortcuts);
        view->addAction(action);
        // The slot runs through Guarded, and `window` as context ends the connection together with
        // the window.
        QObject::connect(action, &QAction::triggered, &window,
                         [slot = std::move(slot)] { Guarded(slot); });
        window.addAction(action); // the shortcuts work anywhere in the window
    };
    add("ZoomIn", QStringLiteral("&Vergrößern"),
        {QKeySequence::ZoomIn, QKeySequence(Qt::CTRL | Qt::Key_Equal)}, std::move(handlers.zoomIn));
    add("ZoomOut", QStringLiteral("Ver&kleinern"), {QKeySequence::ZoomOut},
        std::move(handlers.zoomOut));
    add("ZoomReset", QStringLiteral("&Originalgröße (100 %)"), {QKeySequence(Qt::CTRL | Qt::Key_0)},
        std::move(handlers.zoomReset));
    view->addSeparator();
    add("FullScreen", QStringLiteral("Voll&bild"), {QKeySequence(Qt::Key_F11)},
        std::move(handlers.fullScreen));
    return view;
}

QRect ScaledRect(const QRect& design, int percent) {
    const int left = Scaled(design.left(), percent);
    const int top = Scaled(design.top(), percent);
    // Edges are scaled, not the size, so touching rectangles stay touching: left 1, width 1 at 150
    // % give left 2 and right 3, width 1, where scaling the width alone would give 2.
    return {left, top, Scaled(design.left() + design.width(), percent) - left,
            Scaled(design.top() + design.height(), percent) - top};
}

QFont ScaledFont(const QFont& design, int percent) {
    QFont font = design;
    // A font set in pixels keeps at least 1 px; otherwise pixelSize() is -1 and the point size is
    // scaled without rounding.
    if (design.pixelSize() > 0) {
        font.setPixelSize(std::max(1, Scaled(design.pixelSize(), percent)));
    } else {
        font.setPointSizeF(design.pointSizeF() * percent / 100.0);
    }
    return font;
}

int LargestFittingZoom(const QSize& design, const QSize& available) {
    // Starts at the first step so a design too large for every step still gets that one; the last
    // step that fits wins.
    int largest = kZoomSteps.front();
    for (const int percent : kZoomSteps) {
        if (Scaled(design.width(), percent) <= available.width() &&
            Scaled(design.height(), percent) <= available.height()) {
            largest = percent;
        }
    }
    return largest;
}

int NextZoom(int percent, bool up, int largest) {
    if (up) {
        const auto* next = std::ranges::upper_bound(kZoomSteps, percent);
        // Up goes to the first step above `percent` unless that exceeds `largest`; from between
        // two steps it goes to the upper one.
        return next != kZoomSteps.end() && *next <= largest ? *next : percent;
    }
    const auto* at = std::ranges::lower_bound(kZoomSteps, percent);
    // Down goes to the step before the first one not below `percent`; at or below the first step
    // it stays.
    return at != kZoomSteps.begin() ? *(at - 1) : percent;
}

int ValidZoom(int percent) {
    return std::ranges::find(kZoomSteps, percent) != kZoomSteps.end() ? percent
                                                                      : kZoomSteps.front();
}

// Walks the tree depth first, recording each child's geometry and font as the 100 % design, and
// descends only into hand-placed containers while skipping separate windows; Apply always scales
// from these records, so the layout is built before any zoom.
ZoomLayout::ZoomLayout(QWidget& window) : window_(window), windowFont_(window.font()) {
    std::vector<QWidget*> parents{&window};
    while (!parents.empty()) {
        QWidget* parent = parents.back();
        parents.pop_back();
        for (QWidget* child : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (child->isWindow()) {
                continue;
            }
            placed_.push_back({child, child->geometry(), child->font(),
                               child->testAttribute(Qt::WA_SetFont), parent == &window});
            if (PlacesByHand(*child)) {
                parents.push_back(child);
            }
        }
    }
}

void ZoomLayout::Apply(int percent, QPoint offset) const {
    // The window's font is set first, so children without a font of their own follow it.
    window_.setFont(ScaledFont(windowFont_, percent));
    for (const Placed& placed : placed_) {
        if (placed.widget.isNull()) {
            continue;
        }
        if (placed.ownFont) {
            placed.widget->setFont(ScaledFont(placed.font, percent));
        }
        QRect geometry = ScaledRect(placed.geometry, percent);
        // Only the window's direct children move by `offset`; deeper ones are placed inside their
        // parent.
        if (placed.topLevel) {
            geometry.translate(offset);
        }
        placed.widget->setGeometry(geometry);
    }
}

} // namespace df
