// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/labeled_edit.h"

#include "ui/tag.h"

namespace df {

namespace {

constexpr int kLabelSpacing = 3; // px between the label's bottom and the edit's top
// px above the text: the dots of a capital umlaut stand above the ascent of
// the free Tahoma
constexpr int kUmlautRoom = 2;

} // namespace

LabeledEdit::LabeledEdit(QWidget* parent, const QString& name, int tag, const QRect& geometry,
                         std::string_view caption, Qt::Alignment alignment)
    : QLineEdit(parent), label_(new QLabel(parent)) {
    setObjectName(name);
    SetTag(this, tag);
    setGeometry(geometry);
    setAlignment(alignment | Qt::AlignVCenter);
    setFocusPolicy(Qt::ClickFocus);

    label_->setObjectName(name + QStringLiteral("Label"));
    label_->setTextFormat(Qt::PlainText);
    label_->setText(QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size()))
                        .replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    label_->setContentsMargins(0, kUmlautRoom, 0, 0);
    label_->adjustSize();
    label_->move(geometry.left(), geometry.top() - kLabelSpacing - label_->height());
}

} // namespace df
