// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/labeled_edit.h"

#include "ui/caption.h"
#include "ui/tag.h"

namespace df {

// The label's parent is the edit's parent, so it is a sibling that can sit above the edit. "\r\n"
// becomes "\n" because CaptionLabel splits lines only at "\n".
LabeledEdit::LabeledEdit(QWidget* parent, const QString& name, int tag, const QRect& geometry,
                         std::string_view caption, Qt::Alignment alignment)
    : QLineEdit(parent),
      label_(new CaptionLabel(
          parent, QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size()))
                      .replace(QStringLiteral("\r\n"), QStringLiteral("\n")))) {
    setObjectName(name);
    SetTag(this, tag);
    setGeometry(geometry);
    setAlignment(alignment | Qt::AlignVCenter);
    setFocusPolicy(Qt::ClickFocus);

    label_->setObjectName(name + QStringLiteral("Label"));
    PlaceLabel(kLabelSpacing);
}

// adjustSize takes CaptionLabel's sizeHint. The label's left edge follows the edit's, so this must
// run again whenever the edit moves or the font's pitch changes.
void LabeledEdit::PlaceLabel(int spacing) {
    label_->adjustSize();
    label_->move(x(), y() - spacing - label_->height());
}

} // namespace df
