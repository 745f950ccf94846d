// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/bit_btn.h"

#include <QDialog>
#include <QStyle>

namespace df {

BitBtn::BitBtn(QWidget* parent, const QString& name, Kind kind, const QString& caption)
    : QPushButton(caption, parent) {
    setObjectName(name);
    // Close buttons get the style's dialog-close glyph, every other kind the dialog-OK glyph.
    setIcon(style()->standardIcon(kind == Kind::Close ? QStyle::SP_DialogCloseButton
                                                      : QStyle::SP_DialogOkButton));
    if (kind == Kind::Close) {
        connect(this, &QPushButton::clicked, this, [this] { window()->close(); });
    } else {
        connect(this, &QPushButton::clicked, this, [this] {
            // An Ok button in a window that is not a QDialog does nothing when clicked.
            if (auto* dialog = qobject_cast<QDialog*>(window())) {
                dialog->accept();
            }
        });
    }
}

} // namespace df
