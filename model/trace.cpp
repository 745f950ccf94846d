// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/trace.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>

#include "platform/numtext.h"

namespace df {
namespace {

// A row wider than this is no table of a flight.
constexpr std::size_t kMostColumns = 1000;
// Lines from the end of the file whose numbers choose the separator.
constexpr std::size_t kSniffLines = 64;
// The rise counts as the launch once it passes this share of the apex height.
constexpr double kClearRise = 0.1;
// A flight lower than this (m) is no rise but noise.
constexpr double kLeastRise = 0.5;

constexpr const char* kImpossible = ": der Wert liegt außerhalb des Möglichen.";
constexpr const char* kTooFewPoints = "Die Messreihe hat weniger als drei vollständige Messpunkte.";

enum class Separator { Tab, Semicolon, Comma, Blanks };

struct Dialect {
    Separator separator;
    char decimal; // '.' or ','
};

constexpr std::array<Dialect, 7> kDialects = {{{Separator::Tab, '.'},
                                               {Separator::Tab, ','},
                                               {Separator::Semicolon, '.'},
                                               {Separator::Semicolon, ','},
                                               {Separator::Comma, '.'},
                                               {Separator::Blanks, '.'},
                                               {Separator::Blanks, ','}}};

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

std::string_view Unquoted(std::string_view cell) {
    cell = Trim(cell);
    if (cell.size() >= 2 && cell.front() == '"' && cell.back() == '"') {
        cell = Trim(cell.substr(1, cell.size() - 2));
    }
    return cell;
}

// The cells of a line, without blanks around them and without quotes; false
// when there are more than kMostColumns.
bool SplitLine(std::string_view line, Separator separator, std::vector<std::string_view>& cells) {
    cells.clear();
    if (separator == Separator::Blanks) {
        std::size_t at = 0;
        while (at < line.size()) {
            while (at < line.size() && IsBlank(line[at])) {
                ++at;
            }
            const std::size_t start = at;
            while (at < line.size() && !IsBlank(line[at])) {
                ++at;
            }
            if (at > start) {
                if (cells.size() == kMostColumns) {
                    return false;
                }
                cells.push_back(Unquoted(line.substr(start, at - start)));
            }
        }
        return true;
    }
    const char mark = separator == Separator::Tab         ? '\t'
                      : separator == Separator::Semicolon ? ';'
                                                          : ',';
    std::size_t start = 0;
    bool quoted = false;
    for (std::size_t at = 0; at <= line.size(); ++at) {
        if (at < line.size() && line[at] == '"') {
            quoted = !quoted;
        }
        if (at == line.size() || (line[at] == mark && !quoted)) {
            if (cells.size() == kMostColumns) {
                return false;
            }
            cells.push_back(Unquoted(line.substr(start, at - start)));
            start = at + 1;
        }
    }
    return true;
}

bool IsMissing(std::string_view cell) {
    return cell.empty() || cell == "NaN" || cell == "nan" || cell == "NAN" || cell == "-nan";
}

// The number of a cell with the given decimal mark; NaN for a missing one,
// nothing for text.
std::optional<double> CellNumber(std::string_view cell, char decimal) {
    if (IsMissing(cell)) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    if (decimal == ',') {
        if (cell.find('.') != std::string_view::npos) {
            return std::nullopt;
        }
        const std::optional<long double> value = ParseNumber(cell);
        return value ? std::optional<double>(static_cast<double>(*value)) : std::nullopt;
    }
    if (cell.find(',') != std::string_view::npos || cell.size() > 64) {
        return std::nullopt;
    }
    std::array<char, 64> buffer{};
    std::replace_copy(cell.begin(), cell.end(), buffer.begin(), '.', ',');
    const std::optional<long double> value =
        ParseNumber(std::string_view(buffer.data(), cell.size()));
    return value ? std::optional<double>(static_cast<double>(*value)) : std::nullopt;
}

// The cells of a row that read as numbers or missing.
std::size_t NumberCells(const std::vector<std::string_view>& cells, char decimal) {
    return static_cast<std::size_t>(
        std::count_if(cells.begin(), cells.end(), [&](std::string_view cell) {
            return CellNumber(cell, decimal).has_value();
        }));
}

bool IsNumberRow(const std::vector<std::string_view>& cells, char decimal) {
    return cells.size() >= 2 && NumberCells(cells, decimal) == cells.size();
}

std::string LineText(std::size_t index) {
    return "Zeile " + std::to_string(index + 1);
}

// What a header cell says: the name without the unit, the unit in lower case.
struct Heading {
    std::string name;
    std::string unit;
};

std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

Heading ReadHeading(std::string_view cell) {
    cell = Trim(cell);
    for (const auto& [open, close] : {std::pair{'(', ')'}, std::pair{'[', ']'}}) {
        const std::size_t at = cell.rfind(open);
        if (at != std::string_view::npos && !cell.empty() && cell.back() == close) {
            return {std::string(Trim(cell.substr(0, at))),
                    Lower(Trim(cell.substr(at + 1, cell.size() - at - 2)))};
        }
    }
    const std::size_t in = cell.rfind(" in ");
    if (in != std::string_view::npos) {
        return {std::string(Trim(cell.substr(0, in))), Lower(Trim(cell.substr(in + 4)))};
    }
    const std::size_t slash = cell.rfind('/');
    if (slash != std::string_view::npos) {
        return {std::string(Trim(cell.substr(0, slash))), Lower(Trim(cell.substr(slash + 1)))};
    }
    return {std::string(cell), ""};
}

enum class Quantity { Unknown, Time, Length, Pressure };

struct Unit {
    Quantity quantity;
    double factor; // to s, m or Pa
};

Unit UnitOf(const Heading& heading) {
    const std::string& unit = heading.unit;
    if (unit == "s") {
        return {Quantity::Time, 1};
    }
    if (unit == "ms") {
        return {Quantity::Time, 0.001};
    }
    if (unit == "m") {
        return {Quantity::Length, 1};
    }
    if (unit == "f" || unit == "ft") {
        return {Quantity::Length, 0.3048};
    }
    if (unit == "pa") {
        return {Quantity::Pressure, 1};
    }
    if (unit == "hpa" || unit == "mbar") {
        return {Quantity::Pressure, 100};
    }
    if (unit == "kpa") {
        return {Quantity::Pressure, 1000};
    }
    return {Quantity::Unknown, 1};
}

bool NameIsOneOf(const Heading& heading, std::initializer_list<std::string_view> names) {
    const std::string name = Lower(heading.name);
    return std::any_of(names.begin(), names.end(), [&](std::string_view n) { return name == n; });
}

bool LooksLikeTime(const Heading& heading) {
    return UnitOf(heading).quantity == Quantity::Time ||
           NameIsOneOf(heading, {"t", "time", "zeit"});
}

bool LooksLikeHeight(const Heading& heading) {
    return NameIsOneOf(heading, {"y", "h", "height", "höhe", "hoehe", "altitude", "alt"});
}

bool LooksLikePressure(const Heading& heading) {
    return UnitOf(heading).quantity == Quantity::Pressure ||
           NameIsOneOf(heading, {"p", "pressure", "druck", "luftdruck"});
}

// The column the user named, counted from 0, or a refusal.
std::variant<std::size_t, TraceRefusal> NamedColumn(const std::string& choice,
                                                    const std::vector<Heading>& headings) {
    const std::string_view text = Trim(choice);
    if (!text.empty() && std::all_of(text.begin(), text.end(),
                                     [](unsigned char c) { return std::isdigit(c) != 0; })) {
        const std::size_t number = text.size() > 6 ? 0 : std::stoul(std::string(text));
        if (number >= 1 && number <= headings.size()) {
            return number - 1;
        }
        return TraceRefusal{"Die Messreihe hat keine Spalte " + std::string(text) + "; sie hat " +
                            std::to_string(headings.size()) + " Spalten."};
    }
    const std::string wanted = Lower(text);
    for (std::size_t column = 0; column < headings.size(); ++column) {
        if (Lower(headings[column].name) == wanted) {
            return column;
        }
    }
    return TraceRefusal{"Die Messreihe hat keine Spalte „" + std::string(text) + "“."};
}

std::optional<std::size_t> GuessTime(const std::vector<Heading>& headings) {
    for (std::size_t column = 0; column < headings.size(); ++column) {
        if (LooksLikeTime(headings[column])) {
            return column;
        }
    }
    return headings.empty() ? std::nullopt : std::optional<std::size_t>(0);
}

std::optional<std::size_t> GuessHeight(const std::vector<Heading>& headings, std::size_t time) {
    const auto first = [&](auto&& fits) -> std::optional<std::size_t> {
        for (std::size_t column = 0; column < headings.size(); ++column) {
            if (column != time && fits(headings[column])) {
                return column;
            }
        }
        return std::nullopt;
    };
    if (auto column = first([](const Heading& h) {
            return UnitOf(h).quantity == Quantity::Length && LooksLikeHeight(h);
        })) {
        return column;
    }
    if (auto column = first(LooksLikeHeight)) {
        return column;
    }
    if (auto column =
            first([](const Heading& h) { return UnitOf(h).quantity == Quantity::Length; })) {
        return column;
    }
    if (auto column = first(LooksLikePressure)) {
        return column;
    }
    if (headings.size() == 2) {
        return 1 - time;
    }
    return std::nullopt;
}

// Sets t = 0 where the first clear rise leaves the ground level and the
// heights relative to that level; a refusal when there is no rise.
std::optional<TraceRefusal> PlaceLaunch(MeasuredTrace& trace,
                                        const std::vector<double>& pressures) {
    std::vector<TracePoint>& points = trace.points;
    const auto apex = std::max_element(
        points.begin(), points.end(),
        [](const TracePoint& a, const TracePoint& b) { return a.height < b.height; });
    const double start = points.front().height;
    const double rise = apex->height - start;
    if (!(rise >= kLeastRise) || apex == points.begin()) {
        return TraceRefusal{"Die Messreihe zeigt keinen Start: die Höhe steigt nirgends deutlich "
                            "über den Anfang."};
    }
    const auto clear = std::find_if(points.begin(), apex + 1, [&](const TracePoint& p) {
        return p.height > start + kClearRise * rise;
    });
    const auto median = [](std::vector<double>& values) {
        const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
        std::nth_element(values.begin(), middle, values.end());
        return *middle;
    };
    // The ground level is the median before the rise and the noise the median
    // distance from it. The rise below the clear rise is left out, as far as
    // it climbs sample by sample: after a few readings and a gap it may hold
    // more samples than the ground.
    auto risesFrom = clear - 1;
    while (risesFrom != points.begin() && (risesFrom - 1)->height < risesFrom->height) {
        --risesFrom;
    }
    std::vector<double> before;
    for (auto p = points.begin(); p != risesFrom + 1; ++p) {
        before.push_back(p->height);
    }
    const double level = median(before); // m
    for (double& height : before) {
        height = std::abs(height - level);
    }
    const double noise = 1.4826 * median(before); // m, the standard deviation of normal noise
    // Back from the clear rise to the last sample within the ground's noise.
    auto onGround = clear;
    while (onGround != points.begin() && (onGround - 1)->height > level + 3 * noise) {
        --onGround;
    }
    // The first two samples of the rise, drawn back to the ground level,
    // place the launch between the last ground sample and the first above it.
    const auto above = onGround;
    const auto previous = above == points.begin() ? above : above - 1;
    const auto next = above + 1 == points.end() ? above : above + 1;
    double launch = above->time;
    if (above != previous && above != next) {
        const double slope = (next->height - above->height) / (next->time - above->time); // m/s
        if (slope > 0) {
            launch = std::clamp(above->time - (above->height - level) / slope, previous->time,
                                above->time);
        }
    }
    // Where the rise takes many samples to leave the noise (a fast rate), it
    // left the ground about as long before passing 3 sigma as it took from
    // there to 12 sigma (a rise growing with the square of time): the launch
    // lies before the samples can show it, and the fit places it.
    auto clearOfNoise = above;
    while (clearOfNoise != clear && clearOfNoise->height <= level + 12 * noise) {
        ++clearOfNoise;
    }
    const double pace = clearOfNoise->time - above->time; // s
    double groundPressure = 0;                            // Pa
    if (!pressures.empty()) {
        const std::size_t count =
            static_cast<std::size_t>(std::max<std::ptrdiff_t>(1, above - points.begin()));
        for (std::size_t i = 0; i < count; ++i) {
            groundPressure += pressures[i];
        }
        groundPressure /= static_cast<double>(count);
    }
    // The fit places the launch within a window bounded in time, not in
    // samples (a gap before the rise would stretch it): four times that pace
    // (the crossings come early and late by the noise), and at least four
    // steps of the samples rising, since a rocket a few centimetres up still
    // reads as on the ground within the noise.
    const double step = next->time - above->time; // s
    trace.launchFrom =
        std::max(points.front().time, std::min(launch, above->time - 4 * std::max(pace, step))) -
        launch;
    trace.launchTo = above->time - launch;
    trace.noise = noise;
    for (std::size_t i = 0; i < points.size(); ++i) {
        points[i].time -= launch;
        points[i].height = pressures.empty() ? points[i].height - level
                                             : PressureHeight(pressures[i], groundPressure);
    }
    return std::nullopt;
}

} // namespace

double PressureHeight(double pressure, double groundPressure) {
    return 44330.77 * (1 - std::pow(pressure / groundPressure, 0.190295));
}

std::variant<MeasuredTrace, TraceRefusal> ReadTrace(std::string_view text,
                                                    const TraceColumns& columns) {
    if (text.find('\0') != std::string_view::npos) {
        const std::size_t line = static_cast<std::size_t>(std::count(
            text.begin(), text.begin() + static_cast<std::ptrdiff_t>(text.find('\0')), '\n'));
        return TraceRefusal{LineText(line) +
                            ": Die Datei ist keine Textdatei (sie enthält Nullbytes)."};
    }
    if (text.substr(0, 3) == "\xEF\xBB\xBF") {
        text.remove_prefix(3); // the byte order mark of UTF-8
    }
    std::vector<std::string_view> lines;
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        lines.push_back(Trim(text.substr(start, end - start)));
        start = end + 1;
    }
    std::vector<std::size_t> filled; // indices of the lines that are not blank
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!lines[i].empty()) {
            filled.push_back(i);
        }
    }
    if (filled.empty()) {
        return TraceRefusal{"Die Datei ist leer."};
    }
    // The dialect under which most of the last lines are rows of numbers, and
    // of equals the one under which most cells are numbers.
    std::vector<std::string_view> cells;
    const std::size_t sniffFrom = filled.size() > kSniffLines ? filled.size() - kSniffLines : 0;
    std::optional<Dialect> dialect;
    std::pair<std::size_t, std::size_t> best{0, 0}; // rows, cells
    for (const Dialect& candidate : kDialects) {
        std::pair<std::size_t, std::size_t> score{0, 0};
        for (std::size_t k = sniffFrom; k < filled.size(); ++k) {
            if (!SplitLine(lines[filled[k]], candidate.separator, cells)) {
                return TraceRefusal{LineText(filled[k]) + ": mehr als " +
                                    std::to_string(kMostColumns) + " Spalten."};
            }
            const std::size_t numbers = NumberCells(cells, candidate.decimal);
            score.first += cells.size() >= 2 && numbers == cells.size() ? 1 : 0;
            score.second += numbers;
        }
        if (score.first > 0 && score > best) {
            best = score;
            dialect = candidate;
        }
    }
    if (!dialect) {
        return TraceRefusal{
            "Die Datei hat keine Zeile mit mindestens zwei Zahlen (Zeit und Höhe)."};
    }
    // The first row of numbers starts the data; the line above it is the header.
    std::size_t first = 0;
    while (first < filled.size()) {
        SplitLine(lines[filled[first]], dialect->separator, cells);
        if (IsNumberRow(cells, dialect->decimal)) {
            break;
        }
        ++first;
    }
    const std::size_t width = cells.size();
    std::vector<Heading> headings(width);
    if (first > 0) {
        SplitLine(lines[filled[first - 1]], dialect->separator, cells);
        if (cells.size() == width) {
            std::transform(cells.begin(), cells.end(), headings.begin(), ReadHeading);
        }
    }
    std::size_t time = 0;
    std::optional<std::size_t> height;
    if (!columns.time.empty()) {
        const auto named = NamedColumn(columns.time, headings);
        if (const auto* refusal = std::get_if<TraceRefusal>(&named)) {
            return *refusal;
        }
        time = std::get<std::size_t>(named);
    } else {
        time = *GuessTime(headings);
    }
    if (!columns.height.empty()) {
        const auto named = NamedColumn(columns.height, headings);
        if (const auto* refusal = std::get_if<TraceRefusal>(&named)) {
            return *refusal;
        }
        height = std::get<std::size_t>(named);
    } else {
        height = GuessHeight(headings, time);
    }
    if (!height) {
        return TraceRefusal{
            "Keine Spalte ist als Höhe oder Luftdruck zu erkennen; bitte die Spalten "
            "für Zeit und Höhe angeben."};
    }
    if (*height == time) {
        return TraceRefusal{"Zeit und Höhe können nicht aus derselben Spalte kommen."};
    }
    const Unit timeUnit = UnitOf(headings[time]);
    Unit heightUnit = UnitOf(headings[*height]);
    if (heightUnit.quantity == Quantity::Unknown && LooksLikePressure(headings[*height])) {
        heightUnit = {Quantity::Pressure, 1};
    }
    const bool pressure = heightUnit.quantity == Quantity::Pressure;
    MeasuredTrace trace;
    trace.timeColumn = time;
    trace.heightColumn = *height;
    trace.fromPressure = pressure;
    std::vector<double> pressures; // Pa
    const std::size_t needed = std::max(time, *height) + 1;
    for (std::size_t k = first; k < filled.size(); ++k) {
        const std::size_t line = filled[k];
        if (!SplitLine(lines[line], dialect->separator, cells)) {
            return TraceRefusal{LineText(line) + ": mehr als " + std::to_string(kMostColumns) +
                                " Spalten."};
        }
        if (cells.size() < needed) {
            return TraceRefusal{LineText(line) + ": " + std::to_string(cells.size()) +
                                " Spalten, gebraucht werden " + std::to_string(needed) + "."};
        }
        const std::optional<double> t = CellNumber(cells[time], dialect->decimal);
        const std::optional<double> h = CellNumber(cells[*height], dialect->decimal);
        for (const auto& [value, column] : {std::pair{t, time}, std::pair{h, *height}}) {
            if (!value) {
                return TraceRefusal{LineText(line) + ": „" + std::string(cells[column]) +
                                    "“ ist keine Zahl."};
            }
        }
        if (std::isnan(*t) || std::isnan(*h)) {
            continue;
        }
        if (!std::isfinite(*t) || !std::isfinite(*h) || (pressure && !(*h > 0))) {
            return TraceRefusal{LineText(line) + kImpossible};
        }
        const TracePoint point{*t * timeUnit.factor, *h * heightUnit.factor};
        if (!trace.points.empty() && !(point.time > trace.points.back().time)) {
            return TraceRefusal{LineText(line) + ": die Zeit steigt nicht an (" +
                                std::string(cells[time]) + " nach einem späteren Wert)."};
        }
        if (pressure) {
            pressures.push_back(point.height);
        }
        trace.points.push_back(point);
    }
    if (trace.points.size() < 3) {
        return TraceRefusal{kTooFewPoints};
    }
    if (pressure) {
        for (std::size_t i = 0; i < trace.points.size(); ++i) {
            trace.points[i].height = PressureHeight(pressures[i], pressures.front());
        }
    }
    if (auto refusal = PlaceLaunch(trace, pressures)) {
        return *refusal;
    }
    return trace;
}

std::variant<MeasuredTrace, TraceRefusal> TraceOfSamples(const std::vector<TracePoint>& samples) {
    MeasuredTrace trace;
    trace.heightColumn = 1;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const TracePoint& sample = samples[i];
        if (std::isnan(sample.time) || std::isnan(sample.height)) {
            continue;
        }
        const std::string at = "Messpunkt " + std::to_string(i + 1);
        if (!std::isfinite(sample.time) || !std::isfinite(sample.height)) {
            return TraceRefusal{at + kImpossible};
        }
        if (!trace.points.empty() && !(sample.time > trace.points.back().time)) {
            return TraceRefusal{at + ": die Zeit steigt nicht an."};
        }
        trace.points.push_back(sample);
    }
    if (trace.points.size() < 3) {
        return TraceRefusal{kTooFewPoints};
    }
    if (auto refusal = PlaceLaunch(trace, {})) {
        return *refusal;
    }
    return trace;
}

std::variant<MeasuredTrace, TraceRefusal> ReadTraceFile(const std::string& path,
                                                        const TraceColumns& columns) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return TraceRefusal{"Die Datei „" + path + "“ lässt sich nicht öffnen."};
    }
    std::ostringstream contents;
    contents << file.rdbuf();
    if (file.bad()) {
        return TraceRefusal{"Die Datei „" + path + "“ lässt sich nicht lesen."};
    }
    return ReadTrace(contents.str(), columns);
}

} // namespace df
