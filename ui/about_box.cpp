// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/about_box.h"

#include <vector>

#include <QFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QVBoxLayout>

#include "canvas/fonts.h"
#include "platform/errors.h"
#include "ui/application.h"
#include "ui/zoom.h"

namespace df {

namespace {

constexpr int kSplashBorder = 3;     // px of panel colour between the bevel and the text
const QSize kDesignedSize(458, 598); // px, the client area
const QPoint kOkFromCorner(458 - 368, 598 - 568); // px, OK button top left to lower right corner
const QSize kOkSize(75, 25);                      // px

// Gives every paragraph the line height that Windows gives its font (the
// Windows ascent plus descent, no extra leading): Qt adds the font's line gap,
// which pushes the last lines of the About text out of the box.
void UseWindowsLineHeights(QTextDocument& document) {
    QTextCursor cursor(&document);
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextBlock::iterator first = block.begin();
        const QFont font =
            first.atEnd() ? block.charFormat().font() : first.fragment().charFormat().font();
        const LineMetrics line = WindowsLineMetrics(font);
        QTextBlockFormat format = block.blockFormat();
        format.setLineHeight(line.ascent + line.descent, QTextBlockFormat::FixedHeight);
        cursor.setPosition(block.position());
        cursor.setBlockFormat(format);
    }
}

// Every font size and indent of `document` times `factor`.
void ScaleDocument(QTextDocument& document, double factor) {
    const auto scaledFont = [factor](QTextCharFormat format) {
        if (format.hasProperty(QTextFormat::FontPointSize)) {
            format.setFontPointSize(format.fontPointSize() * factor);
        }
        return format;
    };
    struct Run {
        int position;
        int length;
        QTextCharFormat format;
    };
    std::vector<Run> runs;
    QTextCursor cursor(&document);
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QTextBlockFormat format = block.blockFormat();
        format.setLeftMargin(format.leftMargin() * factor);
        format.setRightMargin(format.rightMargin() * factor);
        cursor.setPosition(block.position());
        cursor.setBlockFormat(format);
        cursor.setBlockCharFormat(scaledFont(block.charFormat()));
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            runs.push_back({it.fragment().position(), it.fragment().length(),
                            scaledFont(it.fragment().charFormat())});
        }
    }
    // Set after the walk: a new format may merge the fragments walked over.
    for (const Run& run : runs) {
        cursor.setPosition(run.position);
        cursor.setPosition(run.position + run.length, QTextCursor::KeepAnchor);
        cursor.setCharFormat(run.format);
    }
}

QSize Scaled(const QSize& design, int percent) {
    return ScaledRect(QRect(QPoint(0, 0), design), percent).size();
}

} // namespace

TAboutBox::TAboutBox(std::chrono::milliseconds timerInterval)
    : Panel1(new QFrame(this)), RichEdit1(new QTextEdit(Panel1)),
      BitBtn1(
          new BitBtn(Panel1, QStringLiteral("BitBtn1"), BitBtn::Kind::Ok, QStringLiteral("OK"))),
      Timer1(new QTimer(this)) {
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QString::fromUtf8(kProgramCaption));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_QuitOnClose, false); // only the main window ends the program
    setFixedSize(kDesignedSize);
    setFont(AboutFont());
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);

    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setGeometry(rect());
    auto* layout = new QVBoxLayout(Panel1);
    layout->addWidget(RichEdit1);
    SetPanelBorder(0);

    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    RichEdit1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    BitBtn1->setGeometry(QRect(QPoint(368, 568), kOkSize));
    BitBtn1->raise();

    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(timerInterval);
    connect(Timer1, &QTimer::timeout, this, [this] { Guarded([this] { Timer1Timer(); }); });

    Guarded([this] { FormCreate(); });
}

void TAboutBox::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    Panel1->setGeometry(rect());
    const QSize fromCorner = Scaled(QSize(kOkFromCorner.x(), kOkFromCorner.y()), zoom_);
    BitBtn1->move(width() - fromCorner.width(), height() - fromCorner.height());
    RichEdit1->setVerticalScrollBarPolicy(size() == ZoomedSize() ? Qt::ScrollBarAlwaysOff
                                                                 : Qt::ScrollBarAsNeeded);
}

QSize TAboutBox::ZoomedSize() const {
    return Scaled(kDesignedSize, zoom_);
}

void TAboutBox::SetZoom(int percent) {
    if (percent == zoom_) {
        return;
    }
    const double factor = static_cast<double>(percent) / zoom_;
    zoom_ = percent;
    // MS Sans Serif is drawn at a few sizes only; its scalable twin Tahoma
    // grows in its place.
    setFont(percent == 100 ? AboutFont() : ScaledFont(WindowFont(), percent));
    ScaleDocument(*RichEdit1->document(), factor);
    UseWindowsLineHeights(*RichEdit1->document());
    BitBtn1->resize(Scaled(kOkSize, percent));
    setFixedSize(ZoomedSize());
}

void TAboutBox::SetPanelBorder(int width) {
    Panel1->layout()->setContentsMargins(width, width, width, width);
}

void TAboutBox::FormCreate() {
    InitUiResources();
    QFile document(QStringLiteral(":/about.html"));
    Assert(document.open(QIODevice::ReadOnly));
    RichEdit1->clear();
    RichEdit1->setHtml(QString::fromUtf8(document.readAll()));
    UseWindowsLineHeights(*RichEdit1->document());
}

void TAboutBox::MakeSplash() {
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    BitBtn1->hide();
    SetPanelBorder(kSplashBorder);
    show();
    repaint();
}

void TAboutBox::Timer1Timer() {
    close();
    deleteLater();
}

} // namespace df
