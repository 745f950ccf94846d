// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/caption.h"

#include <algorithm>

#include <QFontMetrics>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

#include "canvas/fonts.h"

namespace df {

namespace {

int LinePitch(const QFont& font) {
    const LineMetrics line = WindowsLineMetrics(font);
    return line.ascent + line.descent;
}

// Paints the lines of `text` from the top of `box`, each with its baseline
// at the Windows ascent below the line's top, aligned by `flags`.
void PaintLines(QPainter& painter, const QWidget& widget, const QRect& box, const QString& text,
                int flags, QPalette::ColorRole role) {
    const QFont& font = widget.font();
    const int pitch = LinePitch(font);
    // drawItemText puts the baseline at Qt's ascent below the top it is given.
    const int shift = WindowsLineMetrics(font).ascent - QFontMetrics(font).ascent();
    int top = box.top();
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const QRect lineBox(box.left(), top + shift, box.width(), pitch);
        widget.style()->drawItemText(&painter, lineBox, flags | Qt::AlignTop, widget.palette(),
                                     widget.isEnabled(), line, role);
        top += pitch;
    }
}

} // namespace

QSize CaptionSize(const QFont& font, const QString& text) {
    const QFontMetrics metrics(font);
    const QStringList lines = text.split(QLatin1Char('\n'));
    int width = 0;
    for (const QString& line : lines) {
        width = std::max(width, metrics.horizontalAdvance(line));
    }
    return {width, static_cast<int>(lines.size()) * LinePitch(font)};
}

CaptionLabel::CaptionLabel(QWidget* parent, const QString& text) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setText(text);
}

QSize CaptionLabel::sizeHint() const {
    const QMargins margins = contentsMargins();
    return CaptionSize(font(), text()).grownBy(margins);
}

void CaptionLabel::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    PaintLines(painter, *this, contentsRect(), text(), Qt::AlignLeft, foregroundRole());
}

CaptionButton::CaptionButton(QWidget* parent, const QString& text) : QPushButton(text, parent) {}

void CaptionButton::paintEvent(QPaintEvent* /*event*/) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QString caption = option.text;
    option.text.clear(); // the bevel and the focus frame only
    painter.drawControl(QStyle::CE_PushButton, option);
    const QRect contents = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    const int height = CaptionSize(font(), QString(caption).remove(QLatin1Char('&'))).height();
    const QRect block(contents.left(), contents.top() + (contents.height() - height) / 2,
                      contents.width(), height);
    const int mnemonic = style()->styleHint(QStyle::SH_UnderlineShortcut, &option, this)
                             ? Qt::TextShowMnemonic
                             : Qt::TextHideMnemonic;
    PaintLines(painter, *this, block, caption, Qt::AlignHCenter | mnemonic, QPalette::ButtonText);
}

} // namespace df
