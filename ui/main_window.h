// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: the input panel with its steppers, the two chart pages,
// the results panel, the start-up sequence and the window's event handlers.
#pragma once

#include <array>
#include <chrono>
#include <memory>

#include <QFrame>
#include <QPushButton>
#include <QTabWidget>
#include <QWidget>

#include "charts/mapping.h"
#include "model/fields.h"
#include "model/parameters.h"
#include "canvas/canvas.h"
#include "ui/about_box.h"
#include "ui/bit_btn.h"
#include "ui/image_control.h"
#include "ui/labeled_edit.h"
#include "ui/up_down.h"

namespace df {

class TForm1 : public QWidget, private FieldWarner {
    Q_OBJECT
public:
    // `splashTime`: the splash timer's interval; `fadeTime`: the duration of
    // the fade-in. The program always passes kStartUpTime; only tests shorten them.
    explicit TForm1(std::chrono::milliseconds splashTime = kStartUpTime,
                    std::chrono::milliseconds fadeTime = kStartUpTime);
    ~TForm1() override;

    // The event handlers. Qt reaches them only through Guarded; called
    // directly, they let their errors pass.
    void BtnStartClick();
    void BtnAboutClick();
    void BtnInfoClick();
    void UpDownClick(QObject* Sender, UpDown::Button Button);
    void ImageFMouseMove(QObject* Sender, Qt::KeyboardModifiers Shift, int X, int Y);

private:
    void CreatePanel1();
    void CreatePanel2();
    void CreatePageControl();
    void AddInput(InputField field);
    void AddStepper(InputField field);
    QPushButton* AddButton(QWidget* parent, const char* name, const QString& caption,
                           const QRect& geometry);

    void FormCreate();
    // Shows the window, fading it in over fadeTime_ with the splash kept above it.
    void FadeIn(QWidget& splash);
    void ShowResults();
    void Warn(InputField field) override;

    std::chrono::milliseconds splashTime_;
    std::chrono::milliseconds fadeTime_;

    QFrame* Panel1 = nullptr;
    QFrame* Panel2 = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheetF = nullptr;
    QWidget* TabSheetO = nullptr;
    ImageControl* ImageF = nullptr;
    ImageControl* ImageO = nullptr;
    std::array<LabeledEdit*, kInputFieldCount> inputEdits_{};
    std::array<LabeledEdit*, kResultFieldCount> resultEdits_{};
    QPushButton* BtnStart = nullptr;
    QPushButton* BtnInfo = nullptr;
    QPushButton* BtnAbout = nullptr;
    BitBtn* BtnClose = nullptr;

    // The charts' mappings, kept from one drawing to the next.
    TChartMapping FlightMapping;
    TChartMapping OptimumMapping;
    // Pixel of ImageF at which the crosshair was last drawn; (-1, -1) after a
    // drawing of the flight chart.
    Point MousePos;
    // Created on the first click on About, then shown again on every click.
    std::unique_ptr<TAboutBox> AboutBox;
};

} // namespace df
