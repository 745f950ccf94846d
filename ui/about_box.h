// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// The About box, also shown as the splash screen at start-up.
#pragma once

#include <chrono>

#include <QDialog>
#include <QFrame>
#include <QTextEdit>
#include <QTimer>

#include "ui/bit_btn.h"

namespace df {

// The splash time and the fade-in time of the program.
inline constexpr std::chrono::milliseconds kStartUpTime{5000};

class TAboutBox : public QDialog {
    Q_OBJECT
public:
    // `timerInterval`: how long a splash stays up; always kStartUpTime in the program.
    explicit TAboutBox(std::chrono::milliseconds timerInterval = kStartUpTime);

    // Turns the box into the splash screen: no frame, stays on top, no OK
    // button, a 3 px band around the text; shows and paints it at once.
    void MakeSplash();
    // The box at the main window's zoom in percent: its size, the OK button
    // and the text with its indents grow as one; text typed into it stays.
    void SetZoom(int percent);

    QFrame* Panel1;
    QTextEdit* RichEdit1;
    BitBtn* BitBtn1;
    // Disabled; enabled from outside on the splash only.
    QTimer* Timer1;

protected:
    // A box shrunk to fit a small screen scrolls its text; the OK button
    // keeps its place from the lower right corner.
    void resizeEvent(QResizeEvent* event) override;

private:
    void FormCreate();
    void Timer1Timer();
    void SetPanelBorder(int width);
    QSize ZoomedSize() const;

    int zoom_ = 100; // %
};

} // namespace df
