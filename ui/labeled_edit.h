// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// An edit with its caption label above it, 3 px apart.
#pragma once

#include <string_view>

#include <QLabel>
#include <QLineEdit>

namespace df {

inline constexpr int kLabelSpacing = 3; // px between the label's bottom and the edit's top at 100 %

class LabeledEdit : public QLineEdit {
    Q_OBJECT
public:
    // `caption` is UTF-8; "\r\n" breaks it into two lines. The edit takes no
    // tab stop (click focus only) and carries `tag`.
    LabeledEdit(QWidget* parent, const QString& name, int tag, const QRect& geometry,
                std::string_view caption, Qt::Alignment alignment);

    QLabel* EditLabel() const { return label_; }
    // Sizes the label to its text and puts it `spacing` px above the edit.
    void PlaceLabel(int spacing);

private:
    QLabel* label_;
};

} // namespace df
