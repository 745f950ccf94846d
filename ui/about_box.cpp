// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/about_box.h"

#include <QFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QVBoxLayout>

#include "canvas/fonts.h"
#include "platform/errors.h"
#include "ui/application.h"

namespace df {

namespace {

constexpr int kSplashBorder = 3;     // px of panel colour between the bevel and the text
const QSize kDesignedSize(458, 598); // px, the client area
const QPoint kOkFromCorner(458 - 368, 598 - 568); // px, OK button top left to lower right corner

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

    BitBtn1->setGeometry(368, 568, 75, 25);
    BitBtn1->raise();

    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(timerInterval);
    connect(Timer1, &QTimer::timeout, this, [this] { Guarded([this] { Timer1Timer(); }); });

    Guarded([this] { FormCreate(); });
}

void TAboutBox::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    Panel1->setGeometry(rect());
    BitBtn1->move(QPoint(width(), height()) - kOkFromCorner);
    RichEdit1->setVerticalScrollBarPolicy(size() == kDesignedSize ? Qt::ScrollBarAlwaysOff
                                                                  : Qt::ScrollBarAsNeeded);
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
