// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// The Tag number of a control: ties a stepper to its input field.
#pragma once

#include <QObject>
#include <QVariant>

namespace df {

inline void SetTag(QObject* control, int tag) {
    control->setProperty("Tag", tag);
}

inline int TagOf(const QObject* control) {
    return control->property("Tag").toInt();
}

} // namespace df
