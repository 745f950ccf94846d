// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// The document's pages: the text laid out on A4 by QTextDocument, the charts
// drawn into it as vectors by the charts code, a page number on every page
// after the title page, and Qt's PDF writer, which embeds the fonts.
#include <QAbstractTextDocumentLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextObjectInterface>
#include <cmath>
#include <exception>
#include <stdexcept>

#include <map>

#include "doc/flugmappe.h"
#include "doc/flugmappe_charts.h"
#include "doc/rocket_runs.h"

namespace df::doc {

namespace {

constexpr int kDpi = 300;            // device units of the layout per inch
constexpr double kPageWidth = 210;   // mm, A4
constexpr double kPageHeight = 297;  // mm, A4
constexpr double kMarginLeft = 22;   // mm
constexpr double kMarginRight = 20;  // mm
constexpr double kMarginTop = 18;    // mm
constexpr double kMarginBottom = 22; // mm, the page number sits in it
constexpr double kChartWidth = 150;  // mm
constexpr double kChartHeight = 76;  // mm, of the default rocket's charts
constexpr double kModelsHeight = 55; // mm, of the two models' charts
constexpr double kSketchWidth = 46;  // mm
constexpr double kSketchHeight = 80; // mm

double Mm(double mm) {
    return mm / 25.4 * kDpi;
}

const QColor kInk(0x1f, 0x3c, 0x88);   // headings and the sketch's outline
const QColor kWater(0x9c, 0xc8, 0xf0); // the water in the sketch

// Qt's rich text understands this subset of CSS. Font sizes in pt, other
// lengths in px at 96 per inch: the layout scales px to the page, not pt.
constexpr const char* kStyle = R"(
body { font-family: 'Liberation Serif', 'DejaVu Serif'; font-size: 11pt; }
p { margin-top: 0px; margin-bottom: 8px; text-align: justify; }
p.h1 { font-family: 'Liberation Sans'; font-size: 15pt; font-weight: bold; color: #1f3c88;
       margin-top: 16px; margin-bottom: 8px; text-align: left; }
p.h2 { font-family: 'Liberation Sans'; font-size: 11.5pt; font-weight: bold; color: #1f3c88;
       margin-top: 11px; margin-bottom: 5px; text-align: left; }
li { margin-bottom: 4px; text-align: justify; }
td { vertical-align: top; }
p.kicker { font-family: 'Liberation Sans'; font-size: 12pt; color: #555555; text-align: center; }
p.title { font-family: 'Liberation Sans'; font-size: 30pt; font-weight: bold; color: #1f3c88;
          text-align: center; margin-top: 8px; margin-bottom: 13px; }
p.subtitle { font-family: 'Liberation Sans'; font-size: 14pt; text-align: center; }
p.audience { font-size: 12pt; font-style: italic; text-align: center; margin-top: 16px;
             margin-bottom: 21px; }
td.contentshead { font-family: 'Liberation Sans'; font-weight: bold; color: #1f3c88; }
p.gap { font-size: 6pt; }
p.note { font-size: 9.5pt; color: #555555; text-align: center; }
p.f { text-align: center; margin-top: 5px; margin-bottom: 9px; }
p.caption { font-size: 9.5pt; font-style: italic; text-align: center; margin-bottom: 13px; }
p.box { background-color: #eef3fb; }
p.warn { background-color: #fdecea; }
table.grid { border-collapse: collapse; border-style: solid; border-width: 1px;
             border-color: #8090b0; margin-bottom: 11px; }
table.grid td { border-style: solid; border-width: 1px; border-color: #8090b0; }
table.plain { margin-bottom: 8px; }
table.eq { margin-bottom: 8px; }
tr.head td { background-color: #dde6f5; }
span.code { font-family: 'Liberation Mono'; font-size: 9.5pt; white-space: nowrap; }
p.cmd { font-family: 'Liberation Mono'; font-size: 9.5pt; white-space: pre; text-align: left;
        margin-left: 19px; background-color: #f1f1f1; }
p.cmdlong { font-family: 'Liberation Mono'; font-size: 8.5pt; white-space: pre; text-align: left;
            margin-left: 19px; background-color: #f1f1f1; }
)";

// A sketch of a water rocket on its nozzle: air above the water, the jet
// below, in a box of 100 x 200 units.
void DrawRocketSketch(QPainter& painter) {
    QPainterPath body;
    body.moveTo(50, 4);
    body.cubicTo(62, 14, 70, 28, 70, 46);
    body.lineTo(70, 140);
    body.cubicTo(70, 152, 57, 156, 56, 166);
    body.lineTo(56, 176);
    body.lineTo(44, 176);
    body.lineTo(44, 166);
    body.cubicTo(43, 156, 30, 152, 30, 140);
    body.lineTo(30, 46);
    body.cubicTo(30, 28, 38, 14, 50, 4);
    body.closeSubpath();

    QPainterPath jet;
    jet.moveTo(45, 176);
    jet.lineTo(55, 176);
    jet.lineTo(64, 198);
    jet.lineTo(36, 198);
    jet.closeSubpath();
    painter.fillPath(jet, kWater.lighter(112));

    const QPen outline(kInk, 1.2);
    for (const int side : {-1, 1}) {
        QPolygonF fin;
        fin << QPointF(50 + side * 20, 118) << QPointF(50 + side * 36, 150)
            << QPointF(50 + side * 36, 168) << QPointF(50 + side * 20, 148);
        painter.setPen(outline);
        painter.setBrush(QColor(0xd9, 0x4f, 0x3d));
        painter.drawPolygon(fin);
    }
    painter.fillPath(body, QColor(0xf4, 0xf7, 0xfc));
    painter.save();
    painter.setClipPath(body);
    painter.fillRect(QRectF(0, 104, 100, 80), kWater);
    painter.restore();
    painter.strokePath(body, outline);

    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(9);
    painter.setFont(font);
    painter.setPen(kInk);
    painter.drawText(QRectF(30, 66, 40, 14), Qt::AlignCenter, QStringLiteral("Luft"));
    painter.drawText(QRectF(30, 118, 40, 14), Qt::AlignCenter, QStringLiteral("Wasser"));
}

// The drawings in the text, in place of the images that it names:
// "df:rocket", the sketch, and the charts "df:flight", "df:optimum",
// "df:fills", "df:models", "df:trace", "df:residual" and "df:chute".
class Drawings : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
public:
    explicit Drawings(const DocumentRuns& runs)
        : charts_{
              {QStringLiteral("df:flight"), FlightChartOf(runs.standard)},
              {QStringLiteral("df:optimum"), OptimumChartOf(runs.standard)},
              {QStringLiteral("df:fills"),
               FillsChartOf(runs.standard, runs.extended, runs.allEffects)},
              {QStringLiteral("df:models"), ModelsChartOf(runs.standard, runs.extended)},
              {QStringLiteral("df:trace"), TraceChartOf(runs.trace)},
              {QStringLiteral("df:residual"), ResidualChartOf(runs.trace)},
              {QStringLiteral("df:chute"), ChuteChartOf(runs.chute)},
          } {}

    QSizeF intrinsicSize(QTextDocument*, int, const QTextFormat& format) override {
        if (Name(format) == QLatin1String("df:rocket")) {
            return {Mm(kSketchWidth), Mm(kSketchHeight)};
        }
        const bool models = Name(format) == QLatin1String("df:fills") ||
                            Name(format) == QLatin1String("df:models") ||
                            Name(format) == QLatin1String("df:trace") ||
                            Name(format) == QLatin1String("df:residual") ||
                            Name(format) == QLatin1String("df:chute");
        return {Mm(kChartWidth), Mm(models ? kModelsHeight : kChartHeight)};
    }

    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument*, int,
                    const QTextFormat& format) override {
        // Qt's layout calls this: an error must not unwind through it.
        try {
            Draw(*painter, rect, Name(format));
        } catch (...) {
            if (!error_) {
                error_ = std::current_exception();
            }
        }
    }

    // Raises the first error that a drawing met.
    void Check() const {
        if (error_) {
            std::rethrow_exception(error_);
        }
    }

private:
    static QString Name(const QTextFormat& format) { return format.toImageFormat().name(); }

    void Draw(QPainter& painter, const QRectF& rect, const QString& name) const {
        if (name == QLatin1String("df:rocket")) {
            painter.save();
            painter.translate(rect.topLeft());
            painter.setRenderHint(QPainter::Antialiasing);
            painter.scale(rect.width() / 100, rect.height() / 200);
            DrawRocketSketch(painter);
            painter.restore();
            return;
        }
        const auto chart = charts_.find(name);
        if (chart == charts_.end()) {
            throw std::runtime_error("Unbekannte Zeichnung: " + name.toStdString());
        }
        DrawPrintChart(painter, rect, chart->second);
    }

    std::map<QString, PrintChart> charts_;
    std::exception_ptr error_;
};

// The page (from 1) of each section heading, found by its anchor "sectionN".
QStringList SectionPages(const QTextDocument& document, double pageHeight) {
    QStringList pages;
    for (int section = 1; section <= kSectionCount; ++section) {
        const QString name = QStringLiteral("section%1").arg(section);
        for (QTextBlock block = document.begin(); block.isValid() && pages.size() < section;
             block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                if (it.fragment().charFormat().anchorNames().contains(name)) {
                    const double top = document.documentLayout()->blockBoundingRect(block).top();
                    pages << QString::number(int(top / pageHeight) + 1);
                    break;
                }
            }
        }
        if (pages.size() < section) {
            throw std::runtime_error("Abschnitt ohne Anker: " + name.toStdString());
        }
    }
    return pages;
}

void DrawFooter(QPainter& painter, int page, int pages) {
    const QRectF band(Mm(kMarginLeft), Mm(kPageHeight - kMarginBottom + 6),
                      Mm(kPageWidth - kMarginLeft - kMarginRight), Mm(8));
    painter.save();
    painter.setPen(QPen(QColor(0x80, 0x90, 0xb0), Mm(0.2)));
    painter.drawLine(band.topLeft(), band.topRight());
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(8.5);
    painter.setFont(font);
    painter.setPen(QColor(0x55, 0x55, 0x55));
    painter.drawText(band, Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Flugmappe Druckflieger"));
    painter.drawText(band, Qt::AlignRight | Qt::AlignVCenter,
                     QStringLiteral("Seite %1 von %2").arg(page).arg(pages));
    painter.restore();
}

// Qt's HTML reader turns every space but U+00A0 into a plain blank: the
// narrow no-break spaces between numbers and units pass it in disguise.
void SetHtml(QTextDocument& document, QString html) {
    const QString narrow(QChar(0x202F));
    const QString disguise(QChar(0xE000)); // private use, no space
    document.setHtml(html.replace(narrow, disguise));
    for (QTextCursor cursor(&document); !(cursor = document.find(disguise, cursor)).isNull();) {
        cursor.insertText(narrow);
    }
}

// Qt breaks a line after any hyphen, and its rich text knows no inline
// "white-space: nowrap": a command or option in the running text that the
// layout would split starts a new line instead. True when it moved one.
bool KeepCodeWhole(QTextDocument& document) {
    const QString kCodeFont = QStringLiteral("Liberation Mono"); // of span.code
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        document.documentLayout()->blockBoundingRect(block); // lays the block out
        const QTextLayout* layout = block.layout();
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            // A command block (p.cmd) has its own lines.
            if (!format.fontFamilies().toStringList().contains(kCodeFont) ||
                fragment.position() == block.position() ||
                fragment.text().contains(QChar::LineSeparator)) {
                continue;
            }
            const int first = fragment.position() - block.position();
            const int last = first + fragment.length() - 1;
            if (layout->lineForTextPosition(first).lineNumber() !=
                layout->lineForTextPosition(last).lineNumber()) {
                QTextCursor cursor(&document);
                cursor.setPosition(fragment.position());
                cursor.insertText(QString(QChar::LineSeparator));
                return true;
            }
        }
    }
    return false;
}

// A drawing and its caption ("Bild N: ...", the block after it) share a page:
// a drawing whose caption would start or end on the next page moves there with
// it. True when it moved one.
bool KeepCaptionsWithDrawings(QTextDocument& document, double pageHeight) {
    const QAbstractTextDocumentLayout* layout = document.documentLayout();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextBlock drawing = block.previous();
        if (!block.text().startsWith(QStringLiteral("Bild ")) || !drawing.isValid() ||
            !drawing.text().contains(QChar::ObjectReplacementCharacter) ||
            drawing.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) {
            continue;
        }
        const auto page = [&](double y) { return int(y / pageHeight); };
        const QRectF caption = layout->blockBoundingRect(block);
        if (page(layout->blockBoundingRect(drawing).top()) != page(caption.bottom() - 1)) {
            QTextBlockFormat format;
            format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            QTextCursor(drawing).mergeBlockFormat(format);
            return true;
        }
    }
    return false;
}

// The text of `html` laid out on pages of `page`, commands whole and every
// drawing with its caption.
void LayOut(QTextDocument& document, const QString& html, const QSizeF& page) {
    SetHtml(document, html);
    document.setPageSize(page);
    while (KeepCodeWhole(document) || KeepCaptionsWithDrawings(document, page.height())) {
        // Qt lays out again only part of a document that changed.
        document.markContentsDirty(0, document.characterCount());
    }
}

} // namespace

void WriteFlugmappe(QIODevice& out, const std::string& tool, const std::string& traceFile) {
    const DocumentRuns runs = MakeDocumentRuns(tool, traceFile);

    QPdfWriter writer(&out);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setResolution(kDpi);
    writer.setTitle(QStringLiteral("Flugmappe Druckflieger"));
    writer.setCreator(QStringLiteral("Druckflieger " DF_VERSION));

    QTextDocument document;
    document.documentLayout()->setPaintDevice(&writer);
    Drawings drawings(runs);
    document.documentLayout()->registerHandler(QTextFormat::ImageObject, &drawings);
    document.setDocumentMargin(0);
    document.setDefaultStyleSheet(QString::fromUtf8(kStyle));
    // DejaVu has the narrow no-break space between numbers and units that
    // Liberation lacks.
    QFont font(QStringLiteral("Liberation Serif"), 11);
    font.setFamilies({QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif")});
    document.setDefaultFont(font);
    const QSizeF page(Mm(kPageWidth - kMarginLeft - kMarginRight),
                      Mm(kPageHeight - kMarginTop - kMarginBottom));
    // The contents name the pages of the sections: a first layout finds them.
    // A page number takes the place of a "0" of the same width, so the second
    // layout keeps the pages of the first.
    LayOut(document, FlugmappeHtml(runs, {}), page);
    const QStringList sectionPages = SectionPages(document, page.height());
    LayOut(document, FlugmappeHtml(runs, sectionPages), page);
    if (SectionPages(document, page.height()) != sectionPages) {
        throw std::runtime_error("Die Seitenzahlen des Inhaltsverzeichnisses verschieben sich");
    }
    const int pages = document.pageCount();

    QPainter painter(&writer);
    for (int i = 0; i < pages; ++i) {
        if (i > 0) {
            writer.newPage();
        }
        painter.save();
        painter.translate(Mm(kMarginLeft), Mm(kMarginTop) - i * page.height());
        QAbstractTextDocumentLayout::PaintContext context;
        // A drawing that starts the next page begins right on this page's lower
        // edge: keep its top row off this page.
        context.clip = QRectF(QPointF(0, i * page.height()), page).adjusted(0, 0, 0, -2);
        painter.setClipRect(context.clip);
        document.documentLayout()->draw(&painter, context);
        painter.restore();
        if (i > 0) {
            DrawFooter(painter, i + 1, pages);
        }
    }
    painter.end();
    drawings.Check();
}

} // namespace df::doc

#include "flugmappe_pdf.moc"
