// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/headless_road.h"

#include <cstdio>

#include "canvas/fonts.h"
#include "canvas/qimage_canvas.h"
#include "road/road.h"

namespace df::test {

namespace {

// Draws each chart of the Start on a fresh white picture of one size.
class PictureCharts : public ChartPainter {
public:
    // The outcome is held by reference, so it must outlive the painter; in RunHeadlessRoad it is
    // declared first.
    PictureCharts(QSize size, RoadOutcome& outcome) : size_(size), outcome_(outcome) {}
    void Paint(ChartKind kind, const DrawFunction& draw) override {
        // ChartKind::Flight goes to flightChart and any other kind to optimumChart. Each call
        // replaces the whole picture, so a chart painted twice keeps only its last drawing, and a
        // chart never painted stays a null QImage.
        QImage& picture = kind == ChartKind::Flight ? outcome_.flightChart : outcome_.optimumChart;
        picture = QImage(size_, QImage::Format_RGB32);
        picture.fill(Qt::white);
        QImageCanvas canvas(picture);
        draw(canvas);
    }

private:
    QSize size_;
    RoadOutcome& outcome_;
};

} // namespace

RoadOutcome RunHeadlessRoad(const std::array<std::string, kInputFieldCount>& texts,
                            QSize chartSize) {
    LoadProgramFonts();
    RoadOutcome outcome;
    PictureCharts charts(chartSize, outcome);
    WindowState window;
    // RunStart fills window.params and window.results and may call charts.Paint. These are copied
    // into the outcome only after it returns.
    const StartOutcome start = RunStart(texts, window, charts);
    outcome.rejected = start.rejected;
    // value_or("") turns a missing error into an empty string, so RoadFault reads an empty error
    // as "no message".
    outcome.error = start.error.value_or("");
    outcome.texts = start.texts;
    outcome.params = window.params;
    outcome.results = window.results;
    return outcome;
}

std::string RoadFault(const RoadOutcome& outcome) {
    if (outcome.rejected) {
        // A rejected field is sound only if nothing followed it: neither a message nor result
        // texts.
        return outcome.error.empty() && !outcome.texts ? "" : "went on after a rejected field";
    }
    // A message without a rejected field is a road that ended by a df::Error it reported, which is
    // sound.
    if (!outcome.error.empty()) {
        return {};
    }
    if (!outcome.texts) {
        return "ended without results, without a rejected field and without a message";
    }
    for (const std::string& text : *outcome.texts) {
        // Both cases are checked, so "inf", "-INF" and "nan" are all caught; a signed spelling
        // contains the unsigned one.
        for (const char* bad : {"INF", "NAN", "inf", "nan"}) {
            if (text.find(bad) != std::string::npos) {
                return "non-finite result text '" + text + "'";
            }
        }
    }
    return {};
}

std::string Describe(const std::array<std::string, kInputFieldCount>& texts,
                     std::size_t maxLength) {
    std::string line;
    for (const std::string& text : texts) {
        // The first text opens with a bare quote and later ones with a space first, e.g. 'a' 'b'.
        line += line.empty() ? "'" : " '";
        for (std::size_t i = 0; i < text.size() && i < maxLength; ++i) {
            const auto byte = static_cast<unsigned char>(text[i]);
            // The backslash and the quote are escaped too, so they cannot be taken for an escape
            // or for a text's own delimiters.
            if (byte >= 0x20 && byte < 0x7F && byte != '\\' && byte != '\'') {
                line += static_cast<char>(byte);
            } else {
                // Five bytes hold the four characters of "\xNN" plus the terminator; byte 0x0A
                // becomes "\x0A".
                char escaped[5];
                std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
                line += escaped;
            }
        }
        // A cut text shows its full length: 100 bytes with maxLength 80 print 80 characters, then
        // "...(100 bytes)".
        if (text.size() > maxLength) {
            line += "...(" + std::to_string(text.size()) + " bytes)";
        }
        line += "'";
    }
    return line;
}

} // namespace df::test
