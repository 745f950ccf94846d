// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// The road makes texts visible without Qt, the tool quotes its QStrings: both
// as Qt made them visible before the road (the reference below), for every
// byte string, so that no message of the tool or of the module changed.
#include <random>
#include <string>
#include <vector>

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include "cli/messages.h"
#include "road/options.h"

namespace df {
namespace {

// Visible as it stood on QString before the road took it over.
std::string QtVisible(const QString& text) {
    QString shown;
    for (const QChar c : text) {
        if (shown.size() >= static_cast<qsizetype>(kMostEchoed)) {
            shown.truncate(static_cast<qsizetype>(kMostEchoed) - 1);
            if (shown.back().isHighSurrogate()) {
                shown.chop(1);
            }
            shown += QChar(0x2026);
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

QString FromUtf8(const std::string& bytes) {
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

std::u16string UnitsOf(const QString& text) {
    const QStringView view(text);
    return std::u16string(view.utf16(), static_cast<std::size_t>(view.size()));
}

// Byte strings that stress the reading: malformed and cut-short sequences,
// surrogates, overlong forms, byte order marks, controls, long texts with a
// character of two units at the cut.
std::vector<std::string> Samples() {
    std::vector<std::string> samples = {
        "",
        "\xEF\xBB\xBF",
        "\uFEFF1",
        "\xEF\xBB",
        "1\xEF\xBB\xBF",
        "\uFEFF\uFEFFx",
        "a\x80\xC3(\xE2\x82\xF0\x9F\x98",
        "\xED\xA0\x80\xED\xBF\xBFx",
        "\xC0\xAF\xE0\x80\xAF\xF0\x80\x80\xAF",
        "\xF4\x8F\xBF\xBF\xF4\x90\x80\x80\xF5\xFF\xFE",
        "\xEF\xBF\xBE\xEF\xBF\xBF",
        "Ü\x1B[31m»\x7F\xC2\x85\xC2\x9F\xC2\xA0«",
        std::string("\0x", 2),
    };
    for (const std::size_t length : {77, 78, 79, 80, 81}) {
        samples.push_back(std::string(length, 'x') + "😀yz");
        samples.push_back(std::string(length, 'x') + "\x01\x02");
        samples.push_back(std::string(length, 'x') + "\xF0\x9F\x98");
    }
    std::mt19937 random(20260101);
    const std::string pieces[] = {
        "a",        "\x1B",     "\xC3\xA4", "\xE2\x80\xA6", "\xF0\x9F\x98\x80", "\x80",
        "\xC3",     "\xE2\x82", "\xF0\x9F", "\xED\xA0\x80", "\xEF\xBB\xBF",     "\x7F",
        "\xC2\x85", ":"};
    for (int k = 0; k < 3000; ++k) {
        std::string text;
        const int count = static_cast<int>(random() % 90);
        for (int n = 0; n < count; ++n) {
            if (random() % 4 == 0) {
                text += static_cast<char>(random() % 256);
            } else {
                text += pieces[random() % std::size(pieces)];
            }
        }
        samples.push_back(text);
    }
    return samples;
}

TEST(Messages, RoadReadsUtf8AsQtDoes) {
    for (const std::string& bytes : Samples()) {
        const QString qt = FromUtf8(bytes);
        EXPECT_EQ(Visible(std::string_view(bytes)), QtVisible(qt)) << Visible(bytes);
        EXPECT_EQ(Quoted(std::string_view(bytes)), "»" + QtVisible(qt) + "«");
        // Utf16Of keeps a byte order mark at the start, the rest as Qt reads it.
        EXPECT_EQ(Utf16Of("x" + bytes), UnitsOf(FromUtf8("x" + bytes))) << Visible(bytes);
    }
}

// The tool's QStrings: its arguments' characters, an unpaired surrogate
// too; and their UTF-8 read back as the same characters.
TEST(Messages, ToolQuotesItsQStringsAsBefore) {
    std::vector<QString> texts;
    for (const std::string& bytes : Samples()) {
        texts.push_back(FromUtf8(bytes));
    }
    texts.push_back(QString(QChar(0xFEFF)) + "5");
    texts.push_back(QString(79, 'x') + QChar(0xD800) + "y");
    texts.push_back(QString("a") + QChar(0xDC00) + QChar(0xD800));
    for (const QString& text : texts) {
        EXPECT_EQ(Visible(text), QtVisible(text)) << QtVisible(text);
        EXPECT_EQ(Quoted(text), "»" + QtVisible(text) + "«");
        if (text.toStdString().find('?') == std::string::npos) {
            EXPECT_EQ(Utf16Of(text.toStdString()), UnitsOf(text)) << QtVisible(text);
        }
    }
}

// The measured time's refusals quote its parts as the QString parts were
// quoted: a byte order mark is a character of the argument.
TEST(Messages, MeasuredTimeQuotesTheArgumentsCharacters) {
    for (const QString& text : {QString(QChar(0xFEFF)) + "5", QString("5:") + QChar(0xFEFF) + "1",
                                QString("5:1:") + QChar(0xFEFF),
                                QString("\x1B"
                                        "5")}) {
        const QStringList parts = text.split(':');
        const std::string expected = parts.size() > 2 ? "Ungültige Flugzeit »" + QtVisible(text) +
                                                            "«: erwartet SEKUNDEN oder "
                                                            "SEKUNDEN:UNSICHERHEIT, z. B. 5,2:0,2"
                                     : parts.size() == 2
                                         ? "Ungültige Messunsicherheit »" + QtVisible(parts[1]) +
                                               "« bei --measured-flight-time: Zahl erwartet"
                                         : "Ungültige Flugzeit »" + QtVisible(parts[0]) +
                                               "« bei --measured-flight-time: Zahl erwartet";
        try {
            ParseMeasuredTime(text.toStdString());
            ADD_FAILURE() << QtVisible(text);
        } catch (const UsageError& e) {
            EXPECT_EQ(e.what(), expected);
        }
    }
}

} // namespace
} // namespace df
