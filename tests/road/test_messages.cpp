// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// Texts of the user's made visible, the messages of refused fields, the
// measured time read (tests/cli checks the reading against Qt's).
#include "road/messages.h"

#include <string>

#include <gtest/gtest.h>

#include "road/options.h"

namespace df {
namespace {

TEST(Visible, WritesOutControlCharacters) {
    EXPECT_EQ(Visible(std::string_view("a\x1B[2Jb")), "a\\x1B[2Jb");
    EXPECT_EQ(Visible(std::string_view("\t\n\x7F")), "\\x09\\x0A\\x7F");
    EXPECT_EQ(Visible(std::string_view("\xC2\x85")), "\\x85") << "C1 controls too";
    EXPECT_EQ(Visible(std::string_view("Überdruck »5« μ 😀")), "Überdruck »5« μ 😀");
    EXPECT_EQ(Quoted("x\x07"), "»x\\x07«");
}

TEST(Visible, ReadsMalformedUtf8AsQtDoes) {
    const std::string bom = "\xEF\xBB\xBF";
    const std::string replaced = "\xEF\xBF\xBD"; // U+FFFD
    EXPECT_EQ(Visible("a\xFF" + std::string("b")), "a" + replaced + "b");
    // Each byte of a malformed sequence is one U+FFFD.
    EXPECT_EQ(Visible(std::string_view("\xE2\x82")), replaced + replaced);
    EXPECT_EQ(Visible(std::string_view("\xED\xA0\x80")), replaced + replaced + replaced);
    EXPECT_EQ(Visible(std::string_view("\xC0\xAF")), replaced + replaced);
    // A byte order mark at the start is dropped, one later on kept.
    EXPECT_EQ(Visible(bom + "1" + bom), "1" + bom);
    EXPECT_EQ(Utf16Of(bom + "1"), u"\uFEFF1");
    EXPECT_EQ(Utf16Of("a\xF0\x9F\x98\x80"), u"a\U0001F600");
}

TEST(Visible, CutsLongTextsToEightyUnits) {
    EXPECT_EQ(Visible(std::string(80, 'x')), std::string(80, 'x'));
    EXPECT_EQ(Visible(std::string(81, 'x')), std::string(79, 'x') + "…");
    // A character of two UTF-16 units is not cut in half.
    EXPECT_EQ(Visible(std::string(78, 'x') + "😀yz"), std::string(78, 'x') + "…");
    EXPECT_EQ(Visible(std::string(77, 'x') + "😀yz"), std::string(77, 'x') + "😀…");
    // Written-out controls count with their four characters.
    EXPECT_EQ(Visible(std::string(78, 'x') + "\x01y"), std::string(78, 'x') + "\\…");
    const std::u16string unpaired = {u'a', char16_t{0xD800}, u'b'};
    EXPECT_EQ(Visible(unpaired), "a?b");
}

TEST(RejectedField, NamesCaptionOptionAndReason) {
    EXPECT_EQ(RejectedFieldMessage(InputField::Volume, "x"),
              "Ungültige Eingabe im Feld »Volumen in l« (--volume=x): Zahl erwartet");
    EXPECT_EQ(RejectedFieldMessage(InputField::NozzleDiameter, "1E39", true),
              "Ungültige Eingabe im Feld »Düsendurchmesser in cm« (--nozzle-diameter=1E39): "
              "Wert zu groß");
    EXPECT_EQ(RejectedFieldMessage(ExtraField::Fill, "viel\x1B", "Zahl erwartet oder »optimal«"),
              "Ungültige Eingabe im Feld »Füllung in l« (--fill=viel\\x1B): Zahl erwartet oder "
              "»optimal«");
}

TEST(MeasuredTime, ReadsSecondsAndUncertainty) {
    const MeasuredTime plain = ParseMeasuredTime("5,2");
    EXPECT_EQ(plain.seconds, 5.2L);
    EXPECT_EQ(plain.uncertainty, 0.1L);
    const MeasuredTime both = ParseMeasuredTime("5,2:0");
    EXPECT_EQ(both.seconds, 5.2L);
    EXPECT_EQ(both.uncertainty, 0.0L);
    // Several stopwatch times, as the window's stopwatch field takes them: their mean.
    const MeasuredTime several = ParseMeasuredTime("5;5,2  5,4");
    EXPECT_EQ(several.seconds, static_cast<long double>((5.0 + 5.2 + 5.4) / 3)) << several.seconds;
    const MeasuredTime spaced = ParseMeasuredTime(" 4,9 ; 5,3 :0,2");
    EXPECT_EQ(spaced.seconds, static_cast<long double>((4.9 + 5.3) / 2)) << spaced.seconds;
    EXPECT_EQ(spaced.uncertainty, 0.2L);
    const struct {
        const char* text;
        const char* message;
    } refused[] = {
        {"5:1:2", "Ungültige Flugzeit »5:1:2«: erwartet SEKUNDEN oder SEKUNDEN:UNSICHERHEIT, "
                  "z. B. 5,2:0,2"},
        {"0", "Ungültige Flugzeit »0« bei --measured-flight-time: Sekunden größer als 0 erwartet"},
        {"5:-1", "Ungültige Messunsicherheit »-1« bei --measured-flight-time: Sekunden ab 0 "
                 "erwartet"},
        {"1E30", "Ungültige Flugzeit »1E30« bei --measured-flight-time: Wert zu groß"},
        {"5.2", "Ungültige Flugzeit »5.2« bei --measured-flight-time: Dezimalkomma statt Punkt "
                "verwenden"},
        {":1", "Ungültige Flugzeit »« bei --measured-flight-time: Zahl erwartet"},
        // A byte order mark is a character here, as in the tool's argument.
        {"\uFEFF5", "Ungültige Flugzeit »\uFEFF5« bei --measured-flight-time: Zahl erwartet"},
        {"5;x", "Ungültige Flugzeit »5;x« bei --measured-flight-time: Zahl erwartet: »x«"},
        {"5 0:1", "Ungültige Flugzeit »5 0« bei --measured-flight-time: Wert muss größer als 0 "
                  "sein: »0«"},
        {"5;5.2", "Ungültige Flugzeit »5;5.2« bei --measured-flight-time: Dezimalkomma statt "
                  "Punkt verwenden: »5.2«"},
        {"1E30 1E30", "Ungültige Flugzeit »1E30 1E30« bei --measured-flight-time: Wert zu groß"},
    };
    for (const auto& c : refused) {
        try {
            ParseMeasuredTime(c.text);
            ADD_FAILURE() << c.text << " was read";
        } catch (const UsageError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

} // namespace
} // namespace df
