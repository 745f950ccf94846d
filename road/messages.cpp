// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
#include "road/messages.h"

#include <cstdio>

#include "model/input_reasons.h"
#include "road/options.h"

namespace df {

namespace {

// Each byte that starts no well-formed sequence becomes one of these, so a bad byte in the middle
// of a text never swallows the bytes after it.
constexpr char16_t kReplacement = 0xFFFD;
constexpr char16_t kEllipsis = 0x2026; // …
// These are the UTF-8 bytes of U+FEFF. Only the string_view overload of Visible removes them, and
// only at the very start.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}
bool IsHighSurrogate(char32_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsLowSurrogate(char32_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// The code point of the sequence at `at` and its length, or nothing for a
// byte that starts no well-formed sequence (a stray continuation byte, an
// overlong form, a surrogate, beyond U+10FFFF, cut short).
struct Decoded {
    char32_t code = 0;
    std::size_t length = 0; // 0: malformed
};
// `at` must be below utf8.size(). On a malformed sequence the caller moves on by one byte, so the
// following bytes are read again.
Decoded DecodeAt(std::string_view utf8, std::size_t at) {
    const auto lead = static_cast<unsigned char>(utf8[at]);
    std::size_t following = 0;
    char32_t least = 0;
    char32_t code = 0;
    if (lead < 0x80) {
        return {lead, 1};
    }
    // The range 0x80–0xBF is a stray continuation byte. 0xC0 and 0xC1 can only start two-byte
    // forms of code points below 0x80, which are overlong.
    if (lead <= 0xC1) {
        return {};
    }
    if (lead < 0xE0) {
        following = 1;
        least = 0x80;
        code = lead & 0x1F;
    } else if (lead < 0xF0) {
        following = 2;
        least = 0x800;
        code = lead & 0x0F;
    } else if (lead < 0xF5) {
        following = 3;
        least = 0x10000;
        code = lead & 0x07;
    } else {
        return {};
    }
    for (std::size_t k = 1; k <= following; ++k) {
        if (at + k >= utf8.size() || !IsContinuation(static_cast<unsigned char>(utf8[at + k]))) {
            return {};
        }
        code = (code << 6) | (static_cast<unsigned char>(utf8[at + k]) & 0x3F);
    }
    // E0 80 80 decodes to 0, which is below 0x800 and so overlong. ED A0 80 decodes to 0xD800, a
    // surrogate. Both are refused.
    if (code < least || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) {
        return {};
    }
    return {code, following + 1};
}

// `code` must not exceed U+10FFFF. The callers pass only decoded scalars or BMP units that are not
// surrogates.
void AppendUtf8(std::string& utf8, char32_t code) {
    if (code < 0x80) {
        utf8 += static_cast<char>(code);
    } else if (code < 0x800) {
        utf8 += static_cast<char>(0xC0 | (code >> 6));
        utf8 += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        utf8 += static_cast<char>(0xE0 | (code >> 12));
        utf8 += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        utf8 += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        utf8 += static_cast<char>(0xF0 | (code >> 18));
        utf8 += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        utf8 += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        utf8 += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// UTF-16 as QString::toStdString writes it: an unpaired surrogate as "?".
std::string Utf8Of(std::u16string_view units) {
    std::string utf8;
    for (std::size_t k = 0; k < units.size(); ++k) {
        const char32_t unit = units[k];
        if (IsHighSurrogate(unit) && k + 1 < units.size() && IsLowSurrogate(units[k + 1])) {
            // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            AppendUtf8(utf8, 0x10000 + ((unit - 0xD800) << 10) + (units[k + 1] - 0xDC00));
            ++k;
        } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
            utf8 += '?';
        } else {
            AppendUtf8(utf8, unit);
        }
    }
    return utf8;
}

// Unicode's control characters (category Cc).
bool IsControl(char16_t unit) {
    // This covers C0 (below 0x20), DEL, and C1 (0x80–0x9F).
    return unit < 0x20 || (unit >= 0x7F && unit <= 0x9F);
}

} // namespace

std::u16string Utf16Of(std::string_view utf8) {
    std::u16string units;
    for (std::size_t at = 0; at < utf8.size();) {
        const Decoded decoded = DecodeAt(utf8, at);
        // The cut-short "\xE2\x82" at the end of a text yields two U+FFFD: E2 fails, then 82 alone
        // is a stray continuation byte.
        if (decoded.length == 0) {
            units += kReplacement;
            ++at;
            continue;
        }
        // U+1F600 leaves 0xF600 above 0x10000, which splits into D800 + 0x3D = D83D and DC00 +
        // 0x200 = DE00.
        if (decoded.code >= 0x10000) {
            const char32_t above = decoded.code - 0x10000;
            units += static_cast<char16_t>(0xD800 + (above >> 10));
            units += static_cast<char16_t>(0xDC00 + (above & 0x3FF));
        } else {
            units += static_cast<char16_t>(decoded.code);
        }
        at += decoded.length;
    }
    return units;
}

std::string Visible(std::u16string_view utf16) {
    std::u16string shown;
    for (const char16_t c : utf16) {
        // The test runs before each character is added, so the cut happens only when another
        // character follows. A text of exactly kMostEchoed units is kept whole.
        if (shown.size() >= kMostEchoed) {
            // A long text (a whole file pasted into an option) would bury the message.
            shown.resize(kMostEchoed - 1);
            // A high surrogate whose low half was cut off is dropped here. Otherwise Utf8Of would
            // write "?" before the ellipsis.
            if (IsHighSurrogate(shown.back())) {
                shown.pop_back();
            }
            shown += kEllipsis;
            break;
        }
        if (IsControl(c)) {
            char code[8];
            // ESC becomes the four ASCII characters "\x1B", and 0x9F becomes "\x9F". Because the
            // result is ASCII, widening each char gives the same UTF-16 units.
            std::snprintf(code, sizeof code, "\\x%02X", static_cast<unsigned>(c));
            for (const char* p = code; *p != '\0'; ++p) {
                shown += static_cast<char16_t>(*p);
            }
        } else {
            shown += c;
        }
    }
    return Utf8Of(shown);
}

std::string Visible(std::string_view utf8) {
    if (utf8.starts_with(kByteOrderMark)) {
        utf8.remove_prefix(kByteOrderMark.size());
    }
    // The temporary u16string lives until the end of the full expression, so the view stays valid
    // while Visible runs.
    return Visible(std::u16string_view(Utf16Of(utf8)));
}

std::string Quoted(std::string_view utf8) {
    return "»" + Visible(utf8) + "«";
}

std::string Quoted(std::u16string_view utf16) {
    return "»" + Visible(utf16) + "«";
}

std::string RejectedFieldMessage(InputField field, std::string_view text, bool tooLarge) {
    // With `tooLarge`, the message uses kTooLarge. Otherwise NumberReason derives the reason from
    // the text itself.
    return "Ungültige Eingabe im Feld »" + OneLineCaption(TextsOf(field).caption) + "« (--" +
           OptionOf(field).name + "=" + Visible(text) +
           "): " + (tooLarge ? kTooLarge : NumberReason(text));
}

std::string RejectedFieldMessage(ExtraField field, std::string_view text, std::string_view reason) {
    return "Ungültige Eingabe im Feld »" + std::string(kExtraFieldTexts[Index(field)].caption) +
           "« (--" + OptionOf(field).name + "=" + Visible(text) + "): " + std::string(reason);
}

} // namespace df
