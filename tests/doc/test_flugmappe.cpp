// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// The teaching document: its length, its text (the default rocket's results
// as the window shows them, the section titles), its fonts.
#include <array>
#include <cstdio>
#include <memory>
#include <regex>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "model/fields.h"
#include "model/parameters.h"
#include "model/result_texts.h"
#include "model/simulation.h"

namespace {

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

// The document's text with every run of white space as one blank: table
// cells and line breaks then read like running text.
std::string DocumentText() {
    const std::string text = Output("pdftotext -enc UTF-8 " + Quoted(DF_INFO_PDF) + " - 2>&1");
    return std::regex_replace(text, std::regex("\\s+"), " ");
}

std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    return first == std::string::npos ? ""
                                      : text.substr(first, text.find_last_not_of(' ') - first + 1);
}

TEST(Flugmappe, HasFourToEightA4Pages) {
    const std::string info = Output("pdfinfo " + Quoted(DF_INFO_PDF) + " 2>&1");
    std::smatch pages;
    ASSERT_TRUE(std::regex_search(info, pages, std::regex("Pages:\\s+(\\d+)"))) << info;
    const int count = std::stoi(pages[1]);
    EXPECT_GE(count, 4) << info;
    EXPECT_LE(count, 8) << info;
    EXPECT_NE(info.find("(A4)"), std::string::npos) << info;
    EXPECT_NE(info.find("Title:           Flugmappe Druckflieger"), std::string::npos) << info;
}

// What the window shows for the default inputs must stand in the document:
// the numbers come from the model that ships with it.
TEST(Flugmappe, HoldsTheDefaultRocketsSevenResults) {
    df::TRocketParameters params;
    df::TFlightResults results;
    struct NoWarning : df::FieldWarner {
        void Warn(df::InputField field) override { ADD_FAILURE() << df::Index(field); }
    } warner;
    ASSERT_TRUE(df::ReadParameters(df::DefaultInputTexts(), warner, params));
    df::Simulate(params, results);
    const std::string text = DocumentText();
    for (const std::string& result : df::ResultTexts(results)) {
        EXPECT_NE(text.find(Trimmed(result)), std::string::npos) << "missing: " << result;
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
        "3.3 Steigflug ohne Antrieb",
        "3.4 Fall",
        "4 Die Standardrakete, durchgerechnet",
        "5 Eine kleine Studie: Wie der Überdruck wirkt",
        "6 Sicherheit beim Starten",
        "7 Experimente und Arbeitsaufträge",
        "8 Hinweise und Lösungen für Lehrkräfte",
        "Schutzbrille",
        "Seite 2 von",
    };
    for (const char* title : kTitles) {
        EXPECT_NE(text.find(title), std::string::npos) << "missing: " << title;
    }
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

} // namespace
