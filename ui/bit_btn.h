// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// A push button of a fixed kind, with the kind's glyph and its own action.
#pragma once

#include <QPushButton>

namespace df {

class BitBtn : public QPushButton {
    Q_OBJECT
public:
    // Close closes the window the button sits in; Ok ends its modal dialog with Accepted.
    enum class Kind { Close, Ok };

    BitBtn(QWidget* parent, const QString& name, Kind kind, const QString& caption);
};

} // namespace df
