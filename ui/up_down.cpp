// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/up_down.h"

#include <algorithm>
#include <cmath>

#include <QKeyEvent>

namespace df {

// The position is clamped at once; the up arrow takes the upper half and the down arrow the rest,
// so 21 px high gives 10 and 11.
UpDown::UpDown(QWidget* parent, const QRect& geometry, int min, int max, int position)
    : QWidget(parent), min_(min), max_(max), position_(std::clamp(position, min, max)) {
    setGeometry(geometry);
    const int upperHeight = geometry.height() / 2;
    AddArrow(Qt::UpArrow, btNext, QRect(0, 0, geometry.width(), upperHeight));
    AddArrow(Qt::DownArrow, btPrev,
             QRect(0, upperHeight, geometry.width(), geometry.height() - upperHeight));
}

void UpDown::AddArrow(Qt::ArrowType arrow, Button button, const QRect& geometry) {
    auto* arrowButton = new QToolButton(this);
    arrowButton->setObjectName(button == btNext ? QStringLiteral("btNext")
                                                : QStringLiteral("btPrev"));
    arrowButton->setArrowType(arrow);
    arrowButton->setGeometry(geometry);
    // Clicking an arrow leaves the keyboard focus where it is, in the bound edit for instance.
    arrowButton->setFocusPolicy(Qt::NoFocus);
    // Holding an arrow repeats clicked, and each repeat is one Step.
    arrowButton->setAutoRepeat(true);
    connect(arrowButton, &QToolButton::clicked, this, [this, button] { Step(button); });
}

void UpDown::SetPosition(int position) {
    position_ = std::clamp(position, min_, max_);
}

void UpDown::Associate(QLineEdit* edit) {
    buddy_ = edit;
    // The filter lets the Up and Down keys pressed in the edit reach eventFilter.
    buddy_->installEventFilter(this);
}

void UpDown::TakeOverBuddyText(Button button) {
    bool isNumber = false;
    // A decimal comma steps to the next whole number in the arrow's direction.
    const double typed =
        QString(buddy_->text()).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&isNumber);
    // Text that is no number, infinite or NaN leaves the position alone. Otherwise "3,7" becomes 3
    // for the up arrow and 4 for the down arrow, so the step lands on 4 or 3; clamping before the
    // cast keeps the value inside int.
    if (isNumber && std::isfinite(typed)) {
        const double whole = button == btNext ? std::floor(typed) : std::ceil(typed);
        SetPosition(static_cast<int>(std::clamp(whole, double(min_), double(max_))));
    }
}

void UpDown::Step(Button button) {
    if (buddy_ != nullptr) {
        TakeOverBuddyText(button);
    }
    // The program's ranges lie far inside int, so the step cannot overflow.
    const int moved = std::clamp(button == btNext ? position_ + 1 : position_ - 1, min_, max_);
    // At an end of the range the edit is not rewritten and no Click is emitted.
    if (moved == position_) {
        return;
    }
    position_ = moved;
    if (buddy_ != nullptr) {
        buddy_->setText(QString::number(position_));
    }
    emit Click(button);
}

bool UpDown::eventFilter(QObject* watched, QEvent* event) {
    if (watched == buddy_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            Step(key == Qt::Key_Up ? btNext : btPrev);
            // Returning true keeps the key from the edit, so its own handling of Up and Down does
            // not run.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace df
