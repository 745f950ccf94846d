// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/chart_export.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>

#include "canvas/fonts.h"
#include "canvas/qimage_canvas.h"
#include "canvas/vector_canvas.h"
#include "platform/checked.h"
#include "platform/errors.h"

namespace df {

namespace {

// Fonts are loaded before anything is drawn. A null QImage means the RGB32 picture could not be
// allocated, so that case becomes an Error. The white fill gives every pixel the chart leaves
// unpainted a white background.
QImage Drawn(QSize size, const DrawFunction& draw) {
    LoadProgramFonts();
    QImage picture(size, QImage::Format_RGB32);
    if (picture.isNull()) {
        throw Error("Für ein Bild dieser Größe reicht der Speicher nicht.");
    }
    picture.fill(Qt::white);
    QImageCanvas canvas(picture);
    draw(canvas);
    return picture;
}

// The charts' geometry without pixels: every call a picture canvas would
// make, measured the same way, nothing painted.
class MeasuringCanvas : public CanvasWithSettings {
public:
    // The font and its line metrics are taken once here, so every TextExtent call measures against
    // the same font.
    explicit MeasuringCanvas(Size size)
        : size_(size), font_(WindowFont()), line_(WindowsLineMetrics(font_)) {}

    Size ImageSize() const override { return size_; }
    // Lines only move the pen, so later calls that read the pen position see it where drawing
    // would leave it.
    void LineTo(std::int32_t x, std::int32_t y) override { pen_ = {x, y}; }
    void TextOut(std::int32_t x, std::int32_t y, std::string_view text) override {
        // Leaves the pen at x plus the measured text width, on row y.
        pen_ = {AddChecked(x, TextExtent(text).cx), y};
    }
    Size TextExtent(std::string_view text) override {
        FpuFlagsKeeper keep;
        return widths_.Measure(font_, line_, FromUtf8(text));
    }
    void Polygon(std::span<const Point>) override {}
    void Rectangle(const Rect&) override {}
    void TextRect(const Rect&, std::string_view) override {}
    void DrawFocusRect(const Rect&) override {}
    void GradientFillVertical(const Rect&, Color, Color) override {}

private:
    Size size_;
    QFont font_;
    LineMetrics line_;
    TextWidths widths_;
};

// Flight maps to 0 and every other kind to 1. This index selects the entry in both formats_ and
// bytes_.
std::size_t Slot(ChartKind kind) {
    return kind == ChartKind::Flight ? 0 : 1;
}

} // namespace

void Measure(QSize size, const DrawFunction& draw) {
    LoadProgramFonts();
    // LoadProgramFonts runs first because the canvas constructor takes WindowFont() at once.
    MeasuringCanvas canvas({size.width(), size.height()});
    draw(canvas);
}

QByteArray EncodeChart(QSize size, ChartFormat format, const DrawFunction& draw,
                       const QString& title) {
    const Size logical{size.width(), size.height()};
    switch (format) {
    case ChartFormat::Pdf:
        LoadProgramFonts();
        return RenderPdf(logical, draw, title);
    case ChartFormat::Svg:
        LoadProgramFonts();
        return RenderSvg(logical, draw, title);
    // PNG leaves the switch and takes the raster path below. PDF and SVG have already returned.
    case ChartFormat::Png:
        break;
    }
    // Encoded in memory: a file is written only once every output is ready.
    const QImage picture = Drawn(size, draw);
    // QBuffer writes into `bytes`. A failed PNG write throws before anything leaves memory.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(picture)) {
        throw Error("Das Bild kann nicht als PNG kodiert werden.");
    }
    return bytes;
}

void MeasuredCharts::Paint(ChartKind /*kind*/, const DrawFunction& draw) {
    Measure(kChartPageSize, draw);
}

ChartExporter::ChartExporter(QSize size, std::optional<ChartFormat> flight,
                             std::optional<ChartFormat> optimum)
    : size_(size), formats_{flight, optimum} {}

// A kind without a format is measured at kChartPageSize, not at size_, so its drawing errors still
// surface. A kind with a format is encoded at size_, and a repeated call replaces its bytes.
void ChartExporter::Paint(ChartKind kind, const DrawFunction& draw) {
    const std::size_t slot = Slot(kind);
    if (!formats_[slot]) {
        Measure(kChartPageSize, draw);
        return;
    }
    const QString title = kind == ChartKind::Flight ? QStringLiteral("Flugcharakteristik")
                                                    : QStringLiteral("Optimale Füllung");
    bytes_[slot] = EncodeChart(size_, *formats_[slot], draw, title);
}

// Empty until Paint has encoded this kind.
const std::optional<QByteArray>& ChartExporter::Bytes(ChartKind kind) const {
    return bytes_[Slot(kind)];
}

} // namespace df
