// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
#include "canvas/fonts.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QRawFont>

#include <QString>
#include <QStringList>
#include <cmath>

#include "platform/checked.h"

namespace df {

namespace {

// Wine's own font folder, where fonts-wine puts its Windows look-alikes.
constexpr const char* kWineFonts[] = {
    "/usr/share/wine/fonts/tahoma.ttf",
    "/usr/share/wine/fonts/tahomabd.ttf",
    "/usr/share/wine/fonts/ms_sans_serif.ttf",
};

// 8 point at 96 dpi, as Windows sizes its user-interface fonts.
constexpr int kPixelSize = 11;

QFont FontOrSansSerif(const QString& family) {
    LoadProgramFonts();
    QFont font;
    if (QFontDatabase::families().contains(family)) {
        font.setFamily(family);
    } else {
        font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
        font.setStyleHint(QFont::SansSerif);
    }
    font.setPixelSize(kPixelSize);
    return font;
}

} // namespace

void LoadProgramFonts() {
    static const bool loaded = [] {
        FpuFlagsKeeper keep;
        for (const char* file : kWineFonts) {
            // A missing file gives -1, which leaves the fallback in place.
            QFontDatabase::addApplicationFont(QString::fromUtf8(file));
        }
        return true;
    }();
    (void)loaded;
}

QFont WindowFont() {
    FpuFlagsKeeper keep;
    return FontOrSansSerif(QStringLiteral("Tahoma"));
}

LineMetrics WindowsLineMetrics(const QFont& font) {
    FpuFlagsKeeper keep;
    const QRawFont raw = QRawFont::fromFont(font);
    const QByteArray os2 = raw.fontTable("OS/2");
    const QByteArray head = raw.fontTable("head");
    constexpr int kWinAscent = 74; // byte offsets of usWinAscent, usWinDescent and unitsPerEm
    constexpr int kWinDescent = 76;
    constexpr int kUnitsPerEm = 18;
    const auto u16 = [](const QByteArray& table, int at) {
        return (static_cast<unsigned char>(table[at]) << 8) |
               static_cast<unsigned char>(table[at + 1]);
    };
    if (os2.size() < kWinDescent + 2 || head.size() < kUnitsPerEm + 2 ||
        u16(head, kUnitsPerEm) == 0) {
        const QFontMetrics metrics(font);
        return {metrics.ascent(), metrics.descent()};
    }
    const double pxPerUnit = raw.pixelSize() / u16(head, kUnitsPerEm);
    return {static_cast<int>(std::lround(u16(os2, kWinAscent) * pxPerUnit)),
            static_cast<int>(std::lround(u16(os2, kWinDescent) * pxPerUnit))};
}

Size MeasureText(const QFont& font, const LineMetrics& line, const QString& text) {
    if (text.isEmpty()) {
        return {};
    }
    const QFontMetrics metrics(font);
    return {metrics.horizontalAdvance(text), line.ascent + line.descent};
}

Size TextWidths::Measure(const QFont& font, const LineMetrics& line, const QString& text) {
    // Enough for the labels of every tick series of both charts; a run of
    // Starts with ever new labels starts afresh rather than growing for ever.
    constexpr qsizetype kMaxTexts = 1 << 16;
    if (text.isEmpty()) {
        return {};
    }
    if (!(font == font_) || widths_.size() >= kMaxTexts) {
        font_ = font;
        widths_.clear();
    }
    const auto known = widths_.constFind(text);
    const int width =
        known != widths_.cend() ? *known : *widths_.insert(text, MeasureText(font, line, text).cx);
    return {width, line.ascent + line.descent};
}

QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QFont AboutFont() {
    FpuFlagsKeeper keep;
    return FontOrSansSerif(QStringLiteral("MS Sans Serif"));
}

} // namespace df
