// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>

#include "model/input_reasons.h"

namespace df {
namespace {

// Each case pairs a field and its rejected text with the whole message FieldReason builds: the
// field's caption, a colon, then the reason. The point and the unit get their own hints only when
// the rest reads as a number. "1.000,5" and "1.5 l" fall back to the plain number-expected reason.
TEST(FieldReason, NamesTheCaptionOnOneLineAndTheReason) {
    struct Case {
        InputField field;
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {InputField::Volume, "1.5", "Volumen in l: Dezimalkomma statt Punkt verwenden"},
        {InputField::Volume, "1.000,5", "Volumen in l: Zahl erwartet"},
        {InputField::Mass, "", "Leermasse in g: Zahl erwartet"},
        {InputField::Pressure, "0", "Überdruck in bar: Wert muss größer als 0 sein"},
        {InputField::RocketDiameter, "-9,0",
         "Raketendurchmesser in cm: Wert muss größer als 0 sein"},
        {InputField::NozzleDiameter, "1E-50", "Düsendurchmesser in cm: Wert zu klein"},
        {InputField::Cw, "abc", "Widerstandsbeiwert cw: Zahl erwartet"},
        // A number with its unit: the unit is what is wrong.
        {InputField::Volume, "1,5 l", "Volumen in l: Einheit weglassen"},
        {InputField::Pressure, "6 bar ", "Überdruck in bar: Einheit weglassen"},
        {InputField::Mass, "214g", "Leermasse in g: Einheit weglassen"},
        // No number before the letters.
        {InputField::Cw, "l", "Widerstandsbeiwert cw: Zahl erwartet"},
        {InputField::Volume, "1.5 l", "Volumen in l: Zahl erwartet"},
    };
    // The offending text is streamed on a mismatch, so the failing case shows.
    for (const Case& c : cases) {
        EXPECT_EQ(FieldReason(c.field, c.text), c.expected) << c.text;
    }
}

// A caption broken over two lines carries a hyphen and CR LF. Both are dropped and the halves
// joined. A trailing blank is dropped too.
TEST(OneLineCaption, JoinsBrokenWordsAndDropsTrailingBlanks) {
    EXPECT_EQ(OneLineCaption("Raketendurch-\r\nmesser in cm"), "Raketendurchmesser in cm");
    EXPECT_EQ(OneLineCaption("opt. Füllung "), "opt. Füllung");
    EXPECT_EQ(OneLineCaption("Gesamt-\r\nflugzeit"), "Gesamtflugzeit");
}

} // namespace
} // namespace df
