// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// The teaching document as a reader gets it, its text read back from the PDF:
// the default rocket's results as the window shows them, the fuller model's
// numbers as the model computes them, the stopwatch fit of the flown fill as
// the tool prints it, none of the earlier editions' wrong statements, a
// solution for every task on a page of its own, commands that run as printed,
// drawings with their captions, minus signs and joined quantities, no line
// beyond the right margin; the chapter "Fallschirm und Flugzeit" by the laws
// it teaches and as both models fly its canopy.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <variant>
#include <vector>

#include <sys/wait.h>

#include <gtest/gtest.h>

#include "model/comparison.h"
#include "model/extended_model.h"
#include "model/fields.h"
#include "model/parameters.h"
#include "model/result_texts.h"
#include "model/simulation.h"
#include "platform/numtext.h"

namespace {

const std::string kMinus = "\u2212";
const std::string kNarrowSpace = "\u202F";

// The standard output of `command`; a command that fails fails the test.
std::string Output(const std::string& command) {
    std::string text;
    const std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) {
        ADD_FAILURE() << "cannot run " << command;
        return text;
    }
    std::array<char, 4096> buffer{};
    while (const std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe.get())) {
        text.append(buffer.data(), n);
    }
    return text;
}

std::string Quoted(const std::string& path) {
    return "'" + path + "'";
}

// The tool run as a reader runs it beside the document, where the build put
// the recorded flight that the document loads.
std::string BesideTheDocument(const std::string& options) {
    return "cd " + Quoted(std::filesystem::path(DF_INFO_PDF).parent_path().string()) + " && " +
           Quoted(DF_CLI) + options;
}

// The text with every narrow no-break space as a blank: how the reader sees it.
std::string Blanked(std::string text) {
    for (std::size_t at; (at = text.find(kNarrowSpace)) != std::string::npos;) {
        text.replace(at, kNarrowSpace.size(), " ");
    }
    return text;
}

// The document's text as pdftotext lays it out, line by line.
std::string RawText() {
    return Output("pdftotext -enc UTF-8 " + Quoted(DF_INFO_PDF) + " - 2>&1");
}

// The document's text with every run of white space as one blank: table
// cells and line breaks then read like running text.
std::string DocumentText() {
    return std::regex_replace(Blanked(RawText()), std::regex("\\s+"), " ");
}

// The document's text line by line across the columns as the page shows
// it; unlike RawText(), no word that a line break split at a hyphen is joined.
std::string LayoutText() {
    return Output("pdftotext -enc UTF-8 -layout " + Quoted(DF_INFO_PDF) + " - 2>&1");
}

// The document's text as the page shows it, line by line across the columns,
// white space as one blank: a table row reads as one line, whatever order
// its cells were drawn in.
std::string RowText() {
    return std::regex_replace(Blanked(LayoutText()), std::regex("\\s+"), " ");
}

std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    return first == std::string::npos ? ""
                                      : text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// A number as the document prints it: decimal comma, the minus sign.
std::string Printed(double value, int decimals) {
    std::string text = df::FormatFixed(value, 0, decimals);
    if (text.front() == '-') {
        text.replace(0, 1, kMinus);
    }
    return text;
}

std::string Context(const std::string& text, std::size_t at) {
    const std::size_t from = at < 60 ? 0 : at - 60;
    return "…" + text.substr(from, 120) + "…";
}

void ExpectHolds(const std::string& text, const std::string& wanted) {
    EXPECT_NE(text.find(wanted), std::string::npos) << "missing: " << wanted;
}

TEST(Flugmappe, IsAnA4DocumentWithItsTitle) {
    const std::string info = Output("pdfinfo " + Quoted(DF_INFO_PDF) + " 2>&1");
    std::smatch pages;
    ASSERT_TRUE(std::regex_search(info, pages, std::regex("Pages:\\s+(\\d+)"))) << info;
    const int count = std::stoi(pages[1]);
    EXPECT_GE(count, 4) << info;
    EXPECT_LE(count, 24) << info;
    EXPECT_NE(info.find("(A4)"), std::string::npos) << info;
    EXPECT_NE(info.find("Title:           Flugmappe Druckflieger"), std::string::npos) << info;
}

// What the window shows for the default inputs must stand in the document
// (with the minus sign for the window's hyphen): the numbers come from the
// model that ships with it.
TEST(Flugmappe, HoldsTheDefaultRocketsSevenResults) {
    df::TRocketParameters params;
    df::TFlightResults results;
    struct NoWarning : df::FieldWarner {
        void Warn(df::InputField field) override { ADD_FAILURE() << df::Index(field); }
    } warner;
    ASSERT_TRUE(df::ReadParameters(df::DefaultInputTexts(), warner, params));
    df::Simulate(params, results);
    const std::string text = DocumentText();
    for (std::string result : df::ResultTexts(results)) {
        result = Trimmed(result);
        if (result.front() == '-') {
            result.replace(0, 1, kMinus);
        }
        ExpectHolds(text, result);
    }
}

TEST(Flugmappe, HoldsTheTitleAndEverySection) {
    const std::string text = DocumentText();
    const char* const kTitles[] = {
        "Flugmappe Druckflieger",
        "1 Wie eine Wasserrakete fliegt",
        "2 Die Annahmen des Modells",
        "3 Die Gleichungen der drei Flugphasen",
        "3.2 Antriebsphase, Scheibe für Scheibe",
        "4 Die Standardrakete, durchgerechnet",
        "4.1 Energie und Impuls der Antriebsphase",
        "5 Eine kleine Studie: Wie der Überdruck wirkt",
        "6 Modell und Wirklichkeit",
        "6.2 Warum die beste Füllung von der Hälfte zu einem Drittel wandert",
        "6.3 Was nach oben, was nach unten schiebt",
        "7 Sicherheit beim Starten",
        "8 Messen im Unterricht",
        "8.2 Die Gipfelhöhe über den Höhenwinkel",
        "8.3 Die Gipfelhöhe aus der Fallzeit",
        "8.4 Messprotokoll",
        "8.5 Vergleich: Grundmodell, erweitertes Modell, Messung",
        "8.7 Das Fenster „Modell und Messung“ im Unterricht",
        "Dritte Auflage",
        "9 Fallschirm und Flugzeit",
        "9.1 Wie schnell eine Rakete am Schirm sinkt",
        "9.2 Ein Schirm für das Ei",
        "9.3 Die beste Füllung für die Flugzeit",
        "9.4 Ein Schirm, der zu früh öffnet, kostet Flugzeit",
        "10 Arbeitsaufträge",
        "11 Hinweise und Lösungen für Lehrkräfte",
        "Schutzbrille",
        "Seite 2 von",
    };
    for (const char* title : kTitles) {
        ExpectHolds(text, title);
    }
}

// Each chapter starts on the page that the contents name.
TEST(Flugmappe, ContentsNameEachChaptersPage) {
    const std::string contents =
        Output("pdftotext -enc UTF-8 -layout -f 1 -l 1 " + Quoted(DF_INFO_PDF) + " - 2>&1");
    const std::regex entry("\\n\\s*([0-9]+)\\s{2,}(\\S[^\\n]*?)\\s{2,}([0-9]+)(?=\\n)");
    std::size_t entries = 0;
    for (auto it = std::sregex_iterator(contents.begin(), contents.end(), entry);
         it != std::sregex_iterator(); ++it) {
        ++entries;
        const std::string heading = (*it)[1].str() + " " + (*it)[2].str();
        const std::string page = (*it)[3];
        const std::string text =
            std::regex_replace(Blanked(Output("pdftotext -enc UTF-8 -f " + page + " -l " + page +
                                              " " + Quoted(DF_INFO_PDF) + " - 2>&1")),
                               std::regex("\\s+"), " ");
        EXPECT_NE(text.find(heading), std::string::npos) << heading << " not on page " << page;
    }
    EXPECT_EQ(entries, 11u) << contents;
}

// Statements of the first edition that taught wrong physics or overstated a
// safety margin.
TEST(Flugmappe, HoldsNoneOfTheWrongStatements) {
    const std::string text = DocumentText();
    const char* const kWrong[] = {
        "der das Wasser hinaustreiben kann",                          // the overpressure defended
        "Den größten Teil der Energie trägt das ausgestoßene Wasser", // the energy budget
        "Der Fall dauert länger als der Aufstieg.",                   // not so at 1 bar
        "der Schub wäre winzig", // air alone: large thrust, small impulse
        "ein Mehrfaches aus",    // bursting pressure only twice the limit
        "in [",                  // units in brackets
        "[m",
        "[s]",
        "verlustfreie Düse", // the jet's contraction taught as a loss
        "Düsenverlust",
        "+0,11 m",
        "\u2011", // non-breaking hyphens, which a shell does not take
    };
    for (const char* wrong : kWrong) {
        const std::size_t at = text.find(wrong);
        EXPECT_EQ(at, std::string::npos) << "still there: " << wrong << "\n" << Context(text, at);
    }
}

// The fuller model's standard rocket in SI units, as the document flies it.
df::ExtendedInputs StandardExtended() {
    df::ExtendedInputs inputs;
    inputs.volume = 1.5e-3;        // m^3
    inputs.emptyMass = 0.214;      // kg
    inputs.overpressure = 6e5;     // Pa
    inputs.rocketDiameter = 0.09;  // m
    inputs.nozzleDiameter = 0.022; // m
    inputs.cw = 0.7;
    return inputs;
}

// The basic model's flight of the default rocket with one input text changed
// to `text`, with its best fill or with the fill `water` (m^3).
df::TFlightResults Basic(df::InputField field, const std::string& text,
                         std::optional<double> water = {}) {
    auto texts = df::DefaultInputTexts();
    texts[df::Index(field)] = text;
    df::TRocketParameters params;
    df::TFlightResults results;
    struct NoWarning : df::FieldWarner {
        void Warn(df::InputField f) override { ADD_FAILURE() << df::Index(f); }
    } warner;
    EXPECT_TRUE(df::ReadParameters(texts, warner, params));
    if (water) {
        df::SimulateFill(params, *water, results);
    } else {
        df::Simulate(params, results);
    }
    return results;
}

// The sentences the third edition adds, each with the number the program
// computes for it.
TEST(Flugmappe, StatesTheModelsNumbersInItsNewSentences) {
    const std::string text = DocumentText();
    const df::ExtendedInputs standard = StandardExtended();
    const df::ExtendedFlight fuller = df::SimulateExtended(standard).flight;
    df::ExtendedInputs contracted = standard;
    contracted.dischargeCoefficient = 0.9;
    const df::ExtendedFlight narrow = df::SimulateExtended(contracted).flight;
    df::ExtendedInputs low = standard;
    low.overpressure = 1e5; // Pa
    const df::ExtendedFlight lowFuller = df::SimulateExtended(low).flight;
    const df::TFlightResults lowBasic = Basic(df::InputField::Pressure, "1,0");
    const df::ExtendedFlight chosen = df::SimulateExtended(standard, 0.5e-3).flight;
    const df::TFlightResults chosenBasic = Basic(df::InputField::Pressure, "6,0", 0.5e-3);
    const double tubeWall = M_PI / 4 * (0.02 * 0.02 - 0.016 * 0.016) * 0.2; // m^3
    const std::string wanted[] = {
        // The basic model's 1-bar apex far above the fuller model's.
        "Bei 1,0 bar rechnet es " + Printed(lowBasic.MaxHeight, 2) +
            " m, das erweiterte Modell nur " + Printed(lowFuller.maxHeight, 2) + " m",
        // The contraction's change of apex.
        "ändert die Gipfelhöhe um " + Printed(narrow.maxHeight - fuller.maxHeight, 2) + " m",
        // A camera sees the water jet end, not the air pulse.
        "reißt der Wasserstrahl nach " + Printed(1000 * chosen.waterEndTime, 0) + " ms ab",
        "der Luftstoß endet erst nach " + Printed(1000 * chosen.airPulseEndTime.value_or(0), 0) +
            " ms",
        // The tube's inputs: the bottle less the tube's wall inside it.
        "sind das " + Printed(tubeWall * 1e6, 0) + " ml weniger",
        "Als Volumen gebt ihr den Raum ein",
        // Condensation among the simplifications.
        "kondensiert ihr Wasserdampf",
    };
    for (const std::string& sentence : wanted) {
        ExpectHolds(text, sentence);
    }
    const std::string rows = RowText();
    const std::string wantedRows[] = {
        // The study's 1,0-bar row ends with both models' apexes.
        Printed(lowBasic.MaxHeight, 2) + " " + Printed(lowBasic.PhaseEndTime[2], 2) + " " +
            Printed(lowBasic.PhaseEndTime[3] - lowBasic.PhaseEndTime[2], 2) + " " +
            Printed(lowBasic.PhaseEndTime[3], 2) + " " + Printed(lowFuller.maxHeight, 2),
        // The contraction's row.
        "Strahl eingeschnürt, μ = 0,9 " + Printed(narrow.water * 1000, 3) + " " +
            Printed(100 * narrow.water / standard.volume, 1) + " % " +
            Printed(narrow.maxHeight, 2) + " " + Printed(narrow.landingTime, 2),
        // A camera sees the water jet end, not the air pulse.
        "Ende Wasserstrahl in ms (Video) " + Printed(chosenBasic.BurnoutTime * 1000, 0) + " " +
            Printed(1000 * chosen.waterEndTime, 0) + " % %",
    };
    for (const std::string& row : wantedRows) {
        ExpectHolds(rows, row);
    }
}

// Every "Aufgabe N" of the worksheet has its "Lösung N".
TEST(Flugmappe, HasASolutionForEveryTask) {
    const std::string text = DocumentText();
    const std::regex task("Aufgabe (\\d+):");
    std::set<std::string> tasks;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), task);
         it != std::sregex_iterator(); ++it) {
        tasks.insert((*it)[1]);
    }
    EXPECT_GE(tasks.size(), 6u);
    for (const std::string& n : tasks) {
        ExpectHolds(text, "Lösung " + n);
    }
}

// A negative number has the minus sign: no hyphen-minus stands before a digit
// where a sign could be (after a blank, a bracket, an equals sign or a slash).
TEST(Flugmappe, WritesNegativeNumbersWithTheMinusSign) {
    const std::string text = DocumentText();
    const std::regex hyphen("(^|[ (=/;:])-[0-9]");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), hyphen);
         it != std::sregex_iterator(); ++it) {
        ADD_FAILURE() << "hyphen-minus before a digit: "
                      << Context(text, static_cast<std::size_t>(it->position()));
    }
}

struct Word {
    double left;   // pt
    double right;  // pt
    double height; // pt, of the word's box: about 1,11 times the type size
    std::string text;
};

// The words of each printed line with their horizontal extent.
std::vector<std::vector<Word>> PrintedLines() {
    const std::string layout =
        Output("pdftotext -enc UTF-8 -bbox-layout " + Quoted(DF_INFO_PDF) + " - 2>&1");
    std::vector<std::vector<Word>> lines;
    const std::regex line("<line [^>]*>([\\s\\S]*?)</line>");
    const std::regex word("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" "
                          "yMax=\"([0-9.]+)\">([^<]*)</word>");
    for (auto l = std::sregex_iterator(layout.begin(), layout.end(), line);
         l != std::sregex_iterator(); ++l) {
        const std::string body = (*l)[1];
        std::vector<Word> words;
        for (auto w = std::sregex_iterator(body.begin(), body.end(), word);
             w != std::sregex_iterator(); ++w) {
            words.push_back({std::stod((*w)[1]), std::stod((*w)[3]),
                             std::stod((*w)[4]) - std::stod((*w)[2]), (*w)[5]});
        }
        lines.push_back(words);
    }
    return lines;
}

const char* const kUnitPattern =
    "(m|s|l|g|N|J|K|Pa|bar|kg|cm|cm²|ms|mm|m/s|m²|m³|km/h|kg/m|kg/m³|N·s|%|°C)[.,;:)]?";

// A number and its unit are joined by a narrow no-break space: printed
// narrower than the word spaces of its line (a justified line widens both
// alike), and never a line break between them.
TEST(Flugmappe, JoinsEveryNumberToItsUnit) {
    const std::regex number("\\(?[−+]?[0-9][0-9,.]*");
    const std::regex unit(kUnitPattern);
    std::size_t pairs = 0;
    for (const std::vector<Word>& words : PrintedLines()) {
        double widest = 0; // pt, the widest space of the line that joins no quantity
        std::vector<std::tuple<double, std::string, double>> joins;
        for (std::size_t i = 1; i < words.size(); ++i) {
            const double gap = words[i].left - words[i - 1].right;
            if (std::regex_match(words[i - 1].text, number) &&
                std::regex_match(words[i].text, unit)) {
                joins.emplace_back(gap, words[i - 1].text + " " + words[i].text, words[i].height);
            } else {
                widest = std::max(widest, gap);
            }
        }
        for (const auto& [gap, quantity, height] : joins) {
            ++pairs;
            // A word space is a quarter of the type size, the narrow one a fifth.
            const double plain = 0.25 * height / 1.11; // pt
            EXPECT_LT(gap, std::max(0.9 * plain, widest - 0.3))
                << "not joined by a narrow space: " << quantity << " (" << gap << " pt)";
        }
    }
    EXPECT_GT(pairs, 100u);
    const std::string raw = Blanked(RawText());
    const std::regex broken(std::string("[0-9] ?\\n") + kUnitPattern + "(?=[ \\n])");
    for (auto it = std::sregex_iterator(raw.begin(), raw.end(), broken);
         it != std::sregex_iterator(); ++it) {
        ADD_FAILURE() << "line break inside a quantity: "
                      << Context(raw, static_cast<std::size_t>(it->position()));
    }
}

// The standard rocket in the fuller model, as the tool flies it with
// --model=extended: the chapter "Modell und Wirklichkeit" and the comparison
// table report these numbers.
TEST(Flugmappe, ReportsTheFullerModelsNumbers) {
    const df::ExtendedInputs inputs = StandardExtended();
    const df::ExtendedResults best = df::SimulateExtended(inputs);
    const df::ExtendedResults chosen = df::SimulateExtended(inputs, 0.5e-3);
    const std::string text = RowText();
    ExpectHolds(text, "absoluter Druck und Luftstoß " + Printed(best.flight.water * 1000, 3) + " " +
                          Printed(100 * best.flight.water / inputs.volume, 1) + " % " +
                          Printed(best.flight.maxHeight, 2) + " " +
                          Printed(best.flight.landingTime, 2));
    // The comparison table: both models' flight time for the chosen fill.
    df::TRocketParameters params;
    df::TFlightResults basic;
    struct NoWarning : df::FieldWarner {
        void Warn(df::InputField field) override { ADD_FAILURE() << df::Index(field); }
    } warner;
    ASSERT_TRUE(df::ReadParameters(df::DefaultInputTexts(), warner, params));
    df::SimulateFill(params, 0.5e-3, basic);
    ExpectHolds(text, Printed(basic.PhaseEndTime[3], 2) + " " +
                          Printed(chosen.flight.landingTime, 2) + " %");
}

// The tool's answer for the chosen fill of the comparison table, in both
// models: its line "Gesamtflugzeit" must stand in that table. A tool that
// does not know the options yet skips the test.
TEST(Flugmappe, ComparisonTableIsWhatTheToolAnswers) {
    const std::string basic = Output(Quoted(DF_CLI) + " --fill=0,5 2>&1");
    const std::string extended = Output(Quoted(DF_CLI) + " --model=extended --fill=0,5 2>&1");
    if (basic.find("Unbekannte Option") != std::string::npos ||
        extended.find("Unbekannte Option") != std::string::npos) {
        GTEST_SKIP() << "the tool flies no chosen fill or no fuller model yet";
    }
    const std::regex time("Gesamtflugzeit\\s+([0-9]+,[0-9]+) s");
    std::smatch b;
    std::smatch e;
    ASSERT_TRUE(std::regex_search(basic, b, time)) << basic;
    ASSERT_TRUE(std::regex_search(extended, e, time)) << extended;
    ExpectHolds(RowText(), "Gesamtflugzeit tges in s " + b[1].str() + " " + e[1].str() + " %");
}

// The worked example of the stopwatch fit is what the tool answers for the
// fill that was flown, in both models.
TEST(Flugmappe, ShowsTheToolsStopwatchFitOfTheFlownFill) {
    const std::string text = DocumentText();
    const struct {
        std::string options;
        std::string model;
    } fits[] = {{"", "im Grundmodell"}, {"--model=extended ", "im erweiterten Modell"}};
    for (const auto& fit : fits) {
        const std::string command =
            "druckflieger-cli " + fit.options + "--fill=0,5 --measured-flight-time=5";
        ExpectHolds(text, command);
        const std::string answer =
            Output(Quoted(DF_CLI) + command.substr(command.find(' ')) + " 2>&1");
        std::smatch cw;
        ASSERT_TRUE(std::regex_search(answer, cw, std::regex("Widerstandsbeiwert cw\\s+([0-9,]+)")))
            << answer;
        ExpectHolds(text, "„Widerstandsbeiwert cw " + cw[1].str() + "“ " + fit.model);
    }
}

// The worked example of a recorded flight is what the tool answers for the
// file the build wrote beside the document: a flight at cw 0,45, which the
// fit finds again.
TEST(Flugmappe, ShowsTheToolsFitOfTheRecordedFlight) {
    const std::string text = DocumentText();
    const std::string command = "druckflieger-cli --fill=0,5 --measured-trace=Beispielflug.csv";
    ExpectHolds(text, command);
    const std::string answer = Output(BesideTheDocument(command.substr(command.find(' '))));
    const auto line = [&](const std::string& name) {
        std::smatch value;
        EXPECT_TRUE(std::regex_search(answer, value, std::regex(name + "\t(-?[0-9,]+)")))
            << name << " in " << answer;
        return value.empty() ? std::string() : value[1].str();
    };
    const std::string cw = line("cw aus Messreihe");
    EXPECT_NEAR(std::stod(std::regex_replace(cw, std::regex(","), ".")), 0.45, 0.0045) << cw;
    ExpectHolds(text, "„cw aus Messreihe " + cw + "“");
    const std::string largest = line("Größte Abweichung");
    ASSERT_EQ(largest.substr(0, 1), "-") << "the rocket as given flies lower than the trace";
    ExpectHolds(text, "Gipfelhöhe der Messreihe " + line("Messreihe: Gipfelhöhe") + " m nach " +
                          line("Messreihe: Gipfelzeit") + " s, Flugzeit " +
                          line("Messreihe: Flugzeit") + " s");
    ExpectHolds(text, "im quadratischen Mittel um " + line("Abweichung \\(RMSE\\)") +
                          " m ab, im Betrag gemittelt um " + line("Mittlere absolute Abweichung") +
                          " m, am meisten um " + kMinus + largest.substr(1) + " m");
}

// Every command printed runs when copied: "druckflieger-cli" and its options
// in plain ASCII, accepted by the tool (exit status 0); and no command or
// option is broken across two lines.
TEST(Flugmappe, CommandsRunAsPrinted) {
    const std::string text = DocumentText();
    // A command: the tool's name with any hyphen, then the words that start
    // with any hyphen.
    const std::string hyphen = "(?:-|\u2010|\u2011|\u2012|\u2013|\u2212)";
    const std::regex command("druckflieger" + hyphen + "cli((?: " + hyphen + "[^ ]+)*)");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), command);
         it != std::sregex_iterator(); ++it) {
        std::string printed = it->str();
        printed.erase(printed.find_last_not_of(".,;:)") + 1);
        const bool ascii = std::all_of(printed.begin(), printed.end(),
                                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
        EXPECT_TRUE(ascii) << "not plain ASCII: " << printed;
        if (!ascii || printed.find(' ') == std::string::npos) {
            continue; // the tool named, no command
        }
        const int status = std::system(
            (BesideTheDocument(printed.substr(printed.find(' '))) + " >/dev/null 2>&1").c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << printed << " exits with " << WEXITSTATUS(status);
    }
    // A line that ends inside a command or an option: "druckflieger-", "--".
    std::istringstream lines(LayoutText());
    const std::regex broken("(^|\\s)(-\\S*|\\S*druckflieger)-\\s*$");
    for (std::string line; std::getline(lines, line);) {
        EXPECT_FALSE(std::regex_search(line, broken)) << "a command broken after: " << line;
    }
}

// The text of each page, white space as one blank.
std::vector<std::string> PageTexts() {
    std::vector<std::string> pages;
    const std::string text = Blanked(RawText());
    std::size_t from = 0;
    for (std::size_t at; (at = text.find('\f', from)) != std::string::npos; from = at + 1) {
        pages.push_back(std::regex_replace(text.substr(from, at - from), std::regex("\\s+"), " "));
    }
    return pages;
}

// A solution never stands on a page with a task, so that the tasks can be
// handed out without them, and each solution comes after its task.
TEST(Flugmappe, PrintsTheSolutionsOnPagesOfTheirOwnAfterTheTasks) {
    const std::vector<std::string> pages = PageTexts();
    std::map<std::string, std::size_t> taskPage;
    std::map<std::string, std::size_t> solutionPage;
    const std::regex task("Aufgabe (\\d+):");
    const std::regex solution("Lösung (\\d+)");
    for (std::size_t page = 0; page < pages.size(); ++page) {
        for (auto it = std::sregex_iterator(pages[page].begin(), pages[page].end(), task);
             it != std::sregex_iterator(); ++it) {
            taskPage.emplace((*it)[1], page);
        }
        for (auto it = std::sregex_iterator(pages[page].begin(), pages[page].end(), solution);
             it != std::sregex_iterator(); ++it) {
            solutionPage.emplace((*it)[1], page);
        }
    }
    ASSERT_FALSE(taskPage.empty());
    for (const auto& [n, page] : taskPage) {
        for (const auto& [m, other] : solutionPage) {
            EXPECT_NE(page, other)
                << "Aufgabe " << n << " and Lösung " << m << " on page " << page + 1;
        }
        ASSERT_TRUE(solutionPage.count(n)) << "no Lösung " << n;
        EXPECT_GT(solutionPage[n], page) << "Lösung " << n << " before its task";
    }
}

// Each drawing stands on the page of its caption "Bild N:", right above it:
// the caption lies at least a drawing's height below the top of its page.
TEST(Flugmappe, KeepsEachDrawingWithItsCaption) {
    const std::string layout =
        Output("pdftotext -enc UTF-8 -bbox-layout " + Quoted(DF_INFO_PDF) + " - 2>&1");
    constexpr double kTopMargin = 18 / 25.4 * 72;          // pt
    constexpr double kLowestDrawing = 55 / 25.4 * 72 - 10; // pt, the flattest chart, less slack
    const std::regex caption("<line [^>]*>\\s*<word xMin=\"[0-9.]+\" yMin=\"([0-9.]+)\"[^>]*>"
                             "Bild</word>\\s*<word [^>]*>([0-9]+):</word>");
    std::set<std::string> found;
    for (auto it = std::sregex_iterator(layout.begin(), layout.end(), caption);
         it != std::sregex_iterator(); ++it) {
        found.insert((*it)[2]);
        EXPECT_GT(std::stod((*it)[1]), kTopMargin + kLowestDrawing)
            << "Bild " << (*it)[2] << ": caption at the top of a page, its drawing before it";
    }
    EXPECT_EQ(found, (std::set<std::string>{"1", "2", "3", "4", "5", "6", "7"}));
}

// Every font is embedded, so the document reads the same on every machine.
TEST(Flugmappe, EmbedsEveryFont) {
    const std::string fonts = Output("pdffonts " + Quoted(DF_INFO_PDF) + " 2>&1");
    std::size_t rows = 0;
    const std::regex row("^(\\S+)\\s+.*?\\s(yes|no)\\s+(yes|no)\\s+(yes|no)\\s+\\d+\\s+\\d+$");
    std::istringstream lines(fonts);
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (std::regex_match(line, m, row)) {
            ++rows;
            EXPECT_EQ(m[2], "yes") << "not embedded: " << line;
        }
    }
    EXPECT_GT(rows, 0u) << fonts;
}

// No printed word reaches past the right margin: a command too long for its
// line runs off the page, where no reader can copy it.
TEST(Flugmappe, KeepsEveryLineWithinTheMargins) {
    constexpr double kRightEdge = (210 - 20) / 25.4 * 72; // pt, A4 less the right margin
    for (const std::vector<Word>& words : PrintedLines()) {
        for (const Word& word : words) {
            EXPECT_LE(word.right, kRightEdge + 1) << "beyond the margin: " << word.text;
        }
    }
}

// The chapter "Fallschirm und Flugzeit" with the laws it teaches: the model's
// canopy and the text must both follow them.
constexpr double kG = 9.81;         // m/s^2
constexpr double kAirDensity = 1.3; // kg/m^3, of both models' drag
constexpr double kCanopyCw = 0.8;   // of a flat round canopy
constexpr double kCanopy = 0.6;     // m, the chapter's canopy
constexpr double kLandingSpeed = 3; // m/s, the egg's

// kg/m, the canopy's drag constant ½·ρ·c_P·π·D²/4.
double CanopyDrag(double diameter) {
    return 0.5 * kAirDensity * kCanopyCw * M_PI * diameter * diameter / 4;
}

// m, the canopy that lets `mass` (kg) with the rocket's own `drag` (kg/m) sink
// at `speed` (m/s): the descent-rate law solved for the diameter.
double DiameterFor(double mass, double drag, double speed) {
    return std::sqrt(8 * (mass * kG / (speed * speed) - drag) / (M_PI * kAirDensity * kCanopyCw));
}

// The standard rocket with some texts changed, flown by both models under `plan`.
df::ModelFlights FlyPlan(const df::FlightPlan& plan,
                         const std::vector<std::pair<df::InputField, std::string>>& changes = {}) {
    df::RocketTexts texts{df::DefaultInputTexts(), df::DefaultExtraTexts()};
    for (const auto& [field, text] : changes) {
        texts.six[df::Index(field)] = text;
    }
    auto flown = df::FlyBothModels(texts, plan);
    EXPECT_TRUE(std::holds_alternative<df::ModelFlights>(flown));
    return std::get<df::ModelFlights>(std::move(flown));
}

df::FlightPlan CanopyPlan(double diameter) {
    df::FlightPlan plan;
    plan.parachute.diameter = diameter;
    return plan;
}

TEST(Flugmappe, TeachesTheDescentRateAndItsInverse) {
    const std::string text = DocumentText();
    const df::ModelFlights bare = FlyPlan({});
    const double mass = bare.params.EmptyMass;  // kg
    const double drag = bare.params.DragFactor; // kg/m
    const double total = drag + CanopyDrag(kCanopy);
    const double rate = std::sqrt(mass * kG / total); // m/s
    const df::ModelFlights egg = FlyPlan({}, {{df::InputField::Mass, "274"}});
    const double eggMass = egg.params.EmptyMass;
    const double eggDrag = egg.params.DragFactor;
    const std::string wanted[] = {
        "= " + Printed(CanopyDrag(kCanopy), 3) + " kg/m, also kges = " + Printed(total, 3) +
            " kg/m und vS = √(" + Printed(mass, 3) + " kg·9,81 m/s² / " + Printed(total, 3) +
            " kg/m) = " + Printed(rate, 2) + " m/s",
        // The inverse for the egg's landing speed.
        "m0·g/vS² = " + Printed(mass * kG / (kLandingSpeed * kLandingSpeed), 3) +
            " kg/m; davon muss der Schirm " +
            Printed(mass * kG / (kLandingSpeed * kLandingSpeed) - drag, 3) +
            " kg/m aufbringen, und D = " + Printed(DiameterFor(mass, drag, kLandingSpeed), 3) +
            " m",
        // Task 7: the rocket with its egg, and its sinking at the chapter's canopy.
        "D = √(8·" + Printed(eggMass * kG / (kLandingSpeed * kLandingSpeed) - eggDrag, 3) +
            "/(π·1,3·0,8)) m = " + Printed(DiameterFor(eggMass, eggDrag, kLandingSpeed), 3) + " m",
        "= " + Printed(std::sqrt(eggMass * kG / (eggDrag + CanopyDrag(kCanopy))), 2) + " m/s.",
    };
    for (const std::string& sentence : wanted) {
        ExpectHolds(text, sentence);
    }
}

// The chapter's table and figure: both models without and with the canopy
// opening at the apex, as the models fly them.
TEST(Flugmappe, ReportsBothModelsFlightsWithTheCanopy) {
    const df::ModelFlights bare = FlyPlan({});
    const df::ModelFlights chute = FlyPlan(CanopyPlan(kCanopy));
    ASSERT_TRUE(chute.basicChute && chute.extendedChute);
    const df::ChuteFlight& b = *chute.basicChute;
    const df::ChuteFlight& e = *chute.extendedChute;
    const std::string rows = RowText();
    const std::string wanted[] = {
        "Schirm öffnet nach s — " + Printed(b.opening->time, 2) + " — " +
            Printed(e.opening->time, 2),
        "Fallzeit tF in s " + Printed(bare.basic.PhaseEndTime[3] - bare.basic.PhaseEndTime[2], 2) +
            " " + Printed(b.FallTime(), 2) + " " +
            Printed(bare.extended.flight.landingTime - bare.extended.flight.apexTime, 2) + " " +
            Printed(e.FallTime(), 2),
        "Gesamtflugzeit tges in s " + Printed(bare.basic.PhaseEndTime[3], 2) + " " +
            Printed(b.landingTime, 2) + " " + Printed(bare.extended.flight.landingTime, 2) + " " +
            Printed(e.landingTime, 2),
        "in m/s " + Printed(-bare.basic.ImpactVelocity, 2) + " " + Printed(-b.impactVelocity, 2) +
            " " + Printed(-bare.extended.flight.impactVelocity, 2) + " " +
            Printed(-e.impactVelocity, 2),
    };
    for (const std::string& row : wanted) {
        ExpectHolds(rows, row);
    }
}

// The contest's best fills, by apex and by flight time: 5 bar, the canopy at
// the apex, at most a litre of water.
TEST(Flugmappe, ComparesTheContestsBestFillsForTimeAndHeight) {
    const std::string rows = RowText();
    const struct {
        df::Criterion criterion;
        const char* name;
    } criteria[] = {{df::Criterion::Height, "größte Gipfelhöhe"},
                    {df::Criterion::FlightTime, "längste Flugzeit"}};
    for (const auto& c : criteria) {
        df::FlightPlan plan = CanopyPlan(kCanopy);
        plan.criterion = c.criterion;
        plan.contest = true;
        const df::ModelFlights f = FlyPlan(plan, {{df::InputField::Pressure, "5,0"}});
        ExpectHolds(rows, std::string("Grundmodell, ") + c.name + " " +
                              Printed(f.basic.OptimalFill * 1000, 4) + " " +
                              Printed(f.basicChute->maxHeight, 2) + " " +
                              Printed(f.BasicLanding(), 2));
        ExpectHolds(rows, std::string("erweitertes Modell, ") + c.name + " " +
                              Printed(f.extended.flight.water * 1000, 4) + " " +
                              Printed(f.extendedChute->maxHeight, 2) + " " +
                              Printed(f.ExtendedLanding(), 2));
    }
}

// Opened at burnout, the larger canopy lands sooner, and sooner than none:
// the chapter's table and its sentence say what the basic model flies.
TEST(Flugmappe, ShowsThatAnEarlyCanopyShortensTheFlight) {
    const df::ModelFlights bare = FlyPlan({});
    const std::string rows = RowText();
    const std::string text = DocumentText();
    std::vector<double> early; // s, flight time with the canopy opening at burnout
    for (const double diameter : {0.3, kCanopy}) {
        df::Parachute canopy;
        canopy.diameter = diameter;
        const df::ChuteFlight apex = df::FlyAfterBurnout(bare.params, bare.basic, canopy);
        canopy.openAt = 0;
        const df::ChuteFlight burnout = df::FlyAfterBurnout(bare.params, bare.basic, canopy);
        ExpectHolds(rows, Printed(100 * diameter, 0) + " cm " + Printed(apex.maxHeight, 2) + " " +
                              Printed(apex.landingTime, 2) + " " + Printed(burnout.maxHeight, 2) +
                              " " + Printed(burnout.landingTime, 2) + " " +
                              Printed(-burnout.impactVelocity, 2));
        early.push_back(burnout.landingTime);
    }
    ASSERT_LT(early[1], early[0]);
    ASSERT_LT(early[1], bare.basic.PhaseEndTime[3]);
    ExpectHolds(text, "landet nach " + Printed(early[1], 2) + " s, früher als ganz ohne Schirm (" +
                          Printed(bare.basic.PhaseEndTime[3], 2) + " s)");
}

// The chapter's two commands answer what the chapter says: the flight time
// with the canopy, the canopy for the egg's landing speed, the contest's best
// fill for time. A tool that does not know the canopy yet skips the test.
TEST(Flugmappe, ChuteCommandsAnswerWhatTheChapterSays) {
    const std::string text = DocumentText();
    const std::string landing = "--parachute-diameter=60 --landing-speed=3";
    const std::string contest =
        "--pressure=5 --parachute-diameter=60 --optimise=time --contest=flugzeit";
    ExpectHolds(text, "druckflieger-cli " + landing);
    ExpectHolds(text, "druckflieger-cli " + contest);
    const std::string egg = Output(Quoted(DF_CLI) + " " + landing + " 2>&1");
    const std::string best = Output(Quoted(DF_CLI) + " " + contest + " 2>&1");
    if (egg.find("Unbekannte Option") != std::string::npos ||
        best.find("Unbekannte Option") != std::string::npos) {
        GTEST_SKIP() << "the tool flies no canopy yet";
    }
    const std::regex time("Gesamtflugzeit\\s+([0-9]+,[0-9]+) s");
    std::smatch t;
    ASSERT_TRUE(std::regex_search(egg, t, time)) << egg;
    ExpectHolds(text, "der Flug dauert " + t[1].str() + " s");
    std::smatch d;
    ASSERT_TRUE(std::regex_search(egg, d, std::regex("Fallschirm für v-Aufschlag\\s+([0-9,]+)")))
        << egg;
    const df::ModelFlights bare = FlyPlan({});
    const double diameter =
        DiameterFor(bare.params.EmptyMass, bare.params.DragFactor, kLandingSpeed); // m
    EXPECT_NEAR(std::stod(std::regex_replace(d[1].str(), std::regex(","), ".")), 100 * diameter,
                0.5)
        << egg;
    ExpectHolds(text, "D = " + Printed(diameter, 3) + " m");
    std::smatch c;
    ASSERT_TRUE(std::regex_search(best, c, time)) << best;
    std::smatch row;
    const std::string rows = RowText();
    ASSERT_TRUE(std::regex_search(
        rows, row, std::regex("Grundmodell, längste Flugzeit [0-9,]+ [0-9,]+ ([0-9,]+)")));
    EXPECT_EQ(row[1].str(), c[1].str()) << best;
}

} // namespace
