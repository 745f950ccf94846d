// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/messages.h"

#include <cstdio>

#include "cli/options.h"

namespace df {

std::string Visible(const QString& text) {
    QString shown;
    for (const QChar c : text) {
        if (shown.size() >= kMostEchoed) {
            // A long text (a whole file pasted into an option) would bury the message.
            shown.truncate(kMostEchoed - 1);
            if (shown.back().isHighSurrogate()) {
                shown.chop(1);
            }
            shown += QChar(0x2026); // …
            break;
        }
        if (c.category() == QChar::Other_Control) {
            char code[8];
            std::snprintf(code, sizeof code, "\\x%02X", c.unicode());
            shown += QLatin1String(code);
        } else {
            shown += c;
        }
    }
    return shown.toStdString();
}

std::string Visible(std::string_view utf8) {
    return Visible(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
}

std::string Quoted(std::string_view utf8) {
    return "»" + Visible(utf8) + "«";
}

std::string Quoted(const QString& text) {
    return "»" + Visible(text) + "«";
}

std::string RejectedFieldMessage(InputField field, std::string_view text, bool tooLarge) {
    return "Ungültige Eingabe im Feld »" + OneLineCaption(TextsOf(field).caption) + "« (--" +
           OptionOf(field).name + "=" + Visible(text) +
           "): " + (tooLarge ? kTooLarge : NumberReason(text));
}

std::string RejectedFieldMessage(ExtraField field, std::string_view text, std::string_view reason) {
    return "Ungültige Eingabe im Feld »" + std::string(kExtraFieldTexts[Index(field)].caption) +
           "« (--" + OptionOf(field).name + "=" + Visible(text) + "): " + std::string(reason);
}

void Report(std::ostream& err, std::string_view message) {
    err << kToolName << ": " << message << '\n' << std::flush;
}

} // namespace df
