// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/messages.h"

#include "cli/options.h"

namespace df {

// Views the QString's UTF-16 units without copying and makes them visible with the
// std::u16string_view overload.
std::string Visible(const QString& text) {
    const QStringView units(text);
    return Visible(std::u16string_view(units.utf16(), static_cast<std::size_t>(units.size())));
}

std::string Quoted(const QString& text) {
    return "»" + Visible(text) + "«";
}

void Report(std::ostream& err, std::string_view message) {
    // The stream is flushed after each message, so each line appears at once.
    err << kToolName << ": " << message << '\n' << std::flush;
}

} // namespace df
