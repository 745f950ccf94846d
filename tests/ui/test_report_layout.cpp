// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// The report page read back as the painter lays it out: where each text of
// the two tables stands.
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QTextItem>

#include <gtest/gtest.h>

#include "tests/support/gui_environment.h"

#include "canvas/fonts.h"
#include "model/parameters.h"
#include "model/result_texts.h"
#include "model/simulation.h"
#include "ui/report.h"

namespace df {
namespace {

// Held at namespace scope, so it is created before any test of the file runs and stays for the
// whole binary.
const auto* const kGui = WithGui();

// Its half width, 359 px, splits the page into the two tables: the inputs end at 343 px and the
// results begin at 375 px, with 16 px of gap on each side.
constexpr QSizeF kPage(718, 1047); // px, an A4 page within its margins at 96 dpi

// One text item in page px after the painter's transform; left and right span its advance width,
// and baseline is the y of the point it was drawn at.
struct PlacedText {
    QString text;
    double left;     // px
    double right;    // px
    double baseline; // px
};

// Keeps every text item with its place on the page; draws nothing else.
class TextEngine : public QPaintEngine {
public:
    // Claiming every feature lets QPainter hand text and transformed drawing straight to this
    // engine instead of emulating them.
    TextEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    // Only the transform is kept, because drawTextItem gets its point in logical coordinates;
    // until the first change it stays the identity.
    void updateState(const QPaintEngineState& changed) override {
        if (changed.state() & QPaintEngine::DirtyTransform) {
            transform_ = changed.transform();
        }
    }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {
    }
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
    // The right end is the start moved by the item's width along the baseline, mapped like the
    // start, so scaling and translation reach both ends.
    void drawTextItem(const QPointF& at, const QTextItem& item) override {
        const QPointF start = transform_.map(at);
        const QPointF end = transform_.map(at + QPointF(item.width(), 0));
        texts.push_back({item.text(), start.x(), end.x(), start.y()});
    }
    Type type() const override { return QPaintEngine::User; }

    std::vector<PlacedText> texts;

private:
    QTransform transform_;
};

// A paint device the size of kPage whose only output is the list of placed texts.
class TextPage : public QPaintDevice {
public:
    QPaintEngine* paintEngine() const override { return &engine_; }
    std::vector<PlacedText>& Texts() { return engine_.texts; }

protected:
    // The 96 dpi make a point size come out as on a 96 dpi screen, 1 pt = 96/72 px; metrics not
    // listed report 0.
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
        case PdmWidth:
            return static_cast<int>(kPage.width());
        case PdmHeight:
            return static_cast<int>(kPage.height());
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return 1 << 24;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return static_cast<int>(devicePixelRatioFScale());
        default:
            return 0;
        }
    }

private:
    // Mutable because the const paintEngine() must hand out a writable engine.
    mutable TextEngine engine_;
};

// Joins a caption's lines as the report prints them in one line: "ab-\r\ncd" gives "abcd" and
// "ab\r\ncd" gives "ab cd"; the hyphenated break is removed first, or it would turn into "- ".
QString OneLine(std::string_view caption) {
    return FromUtf8(caption)
        .replace(QStringLiteral("-\r\n"), QString())
        .replace(QStringLiteral("\r\n"), QStringLiteral(" "))
        .trimmed();
}

class ReportLayout : public ::testing::Test {
protected:
    // The painter lives in its own scope, so its destructor ends painting before the texts are
    // read.
    std::vector<PlacedText> Paint(const RunRecord& run) {
        LoadProgramFonts();
        TextPage page;
        {
            QPainter painter(&page);
            // A fixed date keeps the painted page the same on every run.
            PaintReport(painter, kPage, run, QDate(2026, 12, 17));
        }
        return page.Texts();
    }
};

// Drops warnings; the inputs are valid, and the ASSERT on ReadParameters stops the test if they
// are not.
class Silent : public FieldWarner {
public:
    void Warn(InputField) override {}
};

// Each row of both tables: the caption at the column's left, the value
// right-aligned at the column's right edge (the inputs' column ends where the
// gap begins, the results' at the page's edge), never over its caption.
TEST_F(ReportLayout, ValuesStandRightOfTheirCaptionsAtTheColumnsEdge) {
    RunRecord run;
    run.inputs = {"1,5", "214", "6,0", "9,0", "2,2", "0,7"};
    Silent warner;
    TRocketParameters params;
    ASSERT_TRUE(ReadParameters(run.inputs, warner, params));
    Simulate(params, run.results);
    run.volume = params.Volume;
    const std::vector<PlacedText> texts = Paint(run);

    struct Table {
        std::vector<QString> captions;
        std::vector<QString> values;
    };
    Table inputs;
    Table results;
    for (std::size_t i = 0; i < kInputFieldCount; ++i) {
        inputs.captions.push_back(OneLine(kInputFieldTexts[i].caption));
        inputs.values.push_back(FromUtf8(run.inputs[i]));
    }
    const auto resultTexts = ResultTexts(run.results);
    for (std::size_t i = 0; i < kResultFieldCount; ++i) {
        results.captions.push_back(OneLine(kResultCaptions[i]));
        results.values.push_back(FromUtf8(resultTexts[i]).trimmed());
    }
    // The first text in drawing order that matches and starts at or right of minLeft; for the
    // inputs table minLeft is -1, so any column matches.
    const auto find = [&texts](const QString& text, double minLeft) -> const PlacedText* {
        for (const PlacedText& t : texts) {
            if (t.text == text && t.left >= minLeft) {
                return &t;
            }
        }
        return nullptr;
    };
    const double half = kPage.width() / 2;
    for (const auto& [table, left, edge] :
         {std::tuple{&inputs, 0.0, half - 16}, std::tuple{&results, half + 16, kPage.width()}}) {
        std::optional<double> previousBaseline;
        for (std::size_t i = 0; i < table->captions.size(); ++i) {
            const std::string name = table->captions[i].toStdString();
            const PlacedText* caption = find(table->captions[i], left - 1);
            ASSERT_NE(caption, nullptr) << name;
            const PlacedText* value = nullptr;
            // No break: when several texts match, the last drawn one on the caption's baseline
            // (within 0.5 px) right of the column's start is kept.
            for (const PlacedText& t : texts) {
                if (t.text == table->values[i] && std::abs(t.baseline - caption->baseline) < 0.5 &&
                    t.left >= left - 1) {
                    value = &t;
                }
            }
            ASSERT_NE(value, nullptr) << name << ": " << table->values[i].toStdString();
            // The caption starts at the column's left within 0.5 px, and the value ends at the
            // edge within 1 px.
            EXPECT_NEAR(caption->left, left, 0.5) << name;
            EXPECT_NEAR(value->right, edge, 1.0) << name << " value " << value->text.toStdString();
            EXPECT_LT(caption->right, value->left) << name << " drawn over its value";
            // Baselines rising from row to row keep the table's order from top to bottom.
            if (previousBaseline) {
                EXPECT_GT(caption->baseline, *previousBaseline) << name << " below the row before";
            }
            previousBaseline = caption->baseline;
        }
    }
}

} // namespace
} // namespace df
