// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// A vertical up/down stepper: an up arrow above a down arrow, a position
// within a range, no wrap-around; optionally bound to an edit that shows the position.
#pragma once

#include <QLineEdit>
#include <QToolButton>
#include <QWidget>

namespace df {

class UpDown : public QWidget {
    Q_OBJECT
public:
    // Which arrow was clicked: btNext the up arrow, btPrev the down arrow.
    enum Button { btNext, btPrev };
    Q_ENUM(Button)

    UpDown(QWidget* parent, const QRect& geometry, int min, int max, int position);

    int Position() const { return position_; }
    // Clamped to the range.
    void SetPosition(int position);

    // Binds `edit`: every move writes the position into it as a whole number
    // without digit grouping, a number typed into it is taken over before a
    // step (one with a decimal comma as the whole number the step passes), and the Up and Down keys
    // in it step too.
    void Associate(QLineEdit* edit);

    // One click on an arrow: moves the position by 1 unless it stands at that
    // end of the range, and only then emits Click.
    void Step(Button button);

signals:
    void Click(df::UpDown::Button button);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void AddArrow(Qt::ArrowType arrow, Button button, const QRect& geometry);
    void TakeOverBuddyText(Button button);

    int min_;
    int max_;
    int position_;
    QLineEdit* buddy_ = nullptr;
};

} // namespace df
