// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// Captions of one or more lines laid out as Windows lays them out: one line
// every ascent + descent px of the font's Windows metrics, the charts' line
// measure. Qt's own line spacing of the free Tahoma is 3 px smaller, which
// puts an accelerator's underline onto the next line.
#pragma once

#include <QLabel>
#include <QPushButton>

namespace df {

// Width and height of `text` ("\n" between lines) in `font`.
QSize CaptionSize(const QFont& font, const QString& text);

// A label whose lines are spaced by the Windows metrics.
class CaptionLabel : public QLabel {
    Q_OBJECT
public:
    CaptionLabel(QWidget* parent, const QString& text);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A push button whose caption lines are spaced by the Windows metrics, the
// block centred; "&" marks the accelerator as usual.
class CaptionButton : public QPushButton {
    Q_OBJECT
public:
    CaptionButton(QWidget* parent, const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace df
