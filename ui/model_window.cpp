// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// The window's layout, its computation and its kept rockets.
#include "ui/model_window.h"

#include <QAction>
#include <QApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMessageBox>
#include <QMetaObject>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStandardPaths>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

#include "canvas/fonts.h"
#include "charts/comparison_chart.h"
#include "platform/numtext.h"
#include "ui/application.h"
#include "ui/report.h"
#include "ui/zoom.h"

namespace df {

namespace {

// Base width of every input field at 100 % zoom; SetZoom scales it with integer arithmetic, so at
// 125 % a field is 110 * 125 / 100 = 137 px (137.5 truncated).
constexpr int kEditWidth = 110;         // px, every field
// Fixed width of the inputs column at 100 %. FitInputsScroll derives the scroll area's width from
// it, so both must be rescaled together.
constexpr int kInputsWidth = 360;       // px, the column of the inputs
// Upper limit only: the kept list may be shorter. SetZoom rescales this cap with the rest of the
// window.
constexpr int kKeptListHeight = 110;    // px, the list of kept rockets at the most
// Besides the first resize, ZoomTo uses this size for a window not yet shown, scaled by the zoom:
// at 150 % it becomes 1800 x 1230 px.
constexpr QSize kWindowSize(1200, 820); // px, the window when it opens at 100 %
// s, the uncertainty of a hand-held stopwatch, as the tool takes it unless told.
constexpr auto kStopwatchUncertainty = static_cast<double>(kHandStopwatchUncertainty);
// ChartDrawing picks kKeptRocketColors[i] by the index of a kept rocket, and KeepRocket stops at
// kMaxKeptRockets. This check keeps the two counts equal at compile time.
static_assert(kKeptRocketColors.size() == kMaxKeptRockets);

// Object names of the six fields (indexed by InputField) and of the others
// (indexed by ExtraField).
constexpr std::array<const char*, kInputFieldCount> kSixNames = {
    "MwEdVol", "MwEdMass", "MwEdPress", "MwEdDiaRak", "MwEdDiaDü", "MwEdCw"};
// Both arrays are indexed by the field's Index(), not by the order in which the fields appear in
// the window, so each entry must stay at its enum position.
constexpr std::array<const char*, kExtraFieldCount> kExtraNames = {
    "EdTubeLength", "EdTubeDiameter", "EdDischarge", "EdFill",
    "EdTimes",      "EdBaseLine",     "EdElevation", "EdEyeHeight"};

// QString::fromStdString reads the bytes as UTF-8, which matches toStdString in Texts, so umlauts
// survive a round trip through the fields.
QString FromStd(const std::string& text) {
    return QString::fromStdString(text);
}

// Gives the caption a refusal names. A six-field caption goes through OneLine, while an extra
// field's caption is taken as it stands.
QString CaptionOf(const std::variant<InputField, ExtraField>& field) {
    if (const auto* six = std::get_if<InputField>(&field)) {
        return OneLine(TextsOf(*six).caption);
    }
    return FromUtf8(kExtraFieldTexts[Index(std::get<ExtraField>(field))].caption);
}

// The parent is set at creation rather than by a layout, which puts the button into its group's
// Tab order at once.
QPushButton* NewButton(QWidget* parent, const char* name, const QString& text) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromUtf8(name));
    return button;
}

// Created without a parent; the group is reparented when CreateInputs adds it to the column's
// layout.
QGroupBox* NewGroup(const QString& title, const char* name) {
    auto* group = new QGroupBox(title);
    group->setObjectName(QString::fromUtf8(name));
    return group;
}

} // namespace

// The order matters. CreateInputs must run before FitInputsScroll, which reads the column's width,
// and before SetTexts, which writes into the edits. CreateResults must run before the chart and
// view actions, which use heights_ and energy_.
ModelWindow::ModelWindow(QWidget* owner, MainInputs mainInputs)
    : QWidget(owner, Qt::Window), mainInputs_(std::move(mainInputs)) {
    setObjectName(QStringLiteral("ModelWindow"));
    setWindowTitle(QStringLiteral("Modell und Messung – Druckflieger"));
    setFont(WindowFont());
    dialogs = SystemDialogs();
    // Starting folder held in lastFolder_, set to the user's documents location.
    lastFolder_ = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);

    auto* inputs = new QWidget;
    inputs->setFixedWidth(kInputsWidth);
    inputsColumn_ = inputs;
    CreateInputs(inputs);
    // On a low screen or at a large zoom the inputs scroll rather than shrink.
    inputsScroll_ = new QScrollArea;
    inputsScroll_->setObjectName(QStringLiteral("ScrollInputs"));
    inputsScroll_->setWidget(inputs);
    inputsScroll_->setWidgetResizable(true);
    inputsScroll_->setFrameShape(QFrame::NoFrame);
    inputsScroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Called once the column is inside the scroll area, so the area is exactly as wide as the
    // column plus a vertical scroll bar.
    FitInputsScroll();
    auto* results = new QWidget;
    CreateResults(results);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(inputsScroll_);
    // Stretch 1 gives all spare width to the results. The inputs keep their fixed width.
    layout->addWidget(results, 1);
    CreateChartActions();
    CreateViewActions();
    resize(kWindowSize);

    // The six rocket fields start from the main window's current inputs through the mainInputs_
    // callable. The extended-model and measurement fields start from their defaults.
    SetTexts({mainInputs_(), DefaultExtraTexts()});
    // Baseline for MayClose. It is taken after the fields are filled and before anything is kept,
    // so a freshly opened window closes without a question.
    savedSet_ = CurrentSet();
    // A first computation, so the table and charts are filled as soon as the window opens.
    Guarded([this] { Compute(); });
    if (owner != nullptr) {
        // Lets this window see its owner's Close event, so unsaved kept rockets can stop the whole
        // program from closing.
        owner->installEventFilter(this);
    }
}

// Acts only on the owner's Close events; every other event passes through unchanged. The flag
// starts true and is lowered only by MayClose's answer.
bool ModelWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Close && watched == parent()) {
        bool may = true;
        Guarded([&] { may = MayClose(); });
        if (!may) {
            // Ignoring the event and returning true both keeps the owner open and stops the event
            // from reaching it.
            event->ignore();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Asks only when CurrentSet() differs from savedSet_. Cancel, or closing the box without a button,
// keeps the window open. "Nicht speichern" lets it close.
bool ModelWindow::MayClose() {
    if (CurrentSet() == savedSet_) {
        return true;
    }
    const FpuFlagsKeeper keeper;
    QMessageBox box(QMessageBox::Question, QString::fromUtf8(kProgramCaption),
                    QStringLiteral("Im Fenster „Modell und Messung“ sind behaltene Raketen oder "
                                   "eine Messung nicht gespeichert. Vor dem Schließen als "
                                   "Raketensatz speichern?"),
                    QMessageBox::NoButton, this);
    box.setObjectName(QStringLiteral("BoxUnsaved"));
    // PlainText keeps the message from ever being read as rich text.
    box.setTextFormat(Qt::PlainText);
    QPushButton* save = box.addButton(QStringLiteral("&Speichern …"), QMessageBox::AcceptRole);
    box.addButton(QStringLiteral("&Nicht speichern"), QMessageBox::DestructiveRole);
    QPushButton* cancel = box.addButton(QStringLiteral("Abbrechen"), QMessageBox::RejectRole);
    box.setDefaultButton(save);
    box.setEscapeButton(cancel);
    box.exec();
    // clickedButton() is null when the box is closed without any of its buttons being clicked.
    if (box.clickedButton() == cancel || box.clickedButton() == nullptr) {
        return false;
    }
    if (box.clickedButton() == save) {
        // Closing goes ahead only if the save really brought the set level with savedSet_; for
        // example, a save dialog that is cancelled keeps the window open.
        SaveRocketSet();
        return CurrentSet() == savedSet_;
    }
    return true;
}

// Each field starts empty, gets its width, and is captioned in one line. Return in any field
// recomputes, just as the "Berechnen" button does.
QLineEdit* ModelWindow::AddEdit(QFormLayout* form, const char* name, std::string_view caption,
                                const std::string& text) {
    auto* edit = new QLineEdit(FromStd(text));
    edit->setObjectName(QString::fromUtf8(name));
    edit->setFixedWidth(kEditWidth);
    form->addRow(OneLine(caption), edit);
    connect(edit, &QLineEdit::returnPressed, this, [this] { Guarded([this] { Compute(); }); });
    return edit;
}

// Builds the column from top to bottom: rocket, extended model, plan inputs, measurement, the
// compute button with its message line, and the kept rockets.
void ModelWindow::CreateInputs(QWidget* column) {
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);

    QGroupBox* rocket = NewGroup(QStringLiteral("Rakete"), "GrpRocket");
    auto* rocketForm = new QFormLayout(rocket);
    // kSixNames, kInputFieldTexts and sixEdits_ share the InputField index.
    for (std::size_t i = 0; i < kInputFieldCount; ++i) {
        sixEdits_[i] = AddEdit(rocketForm, kSixNames[i], kInputFieldTexts[i].caption, {});
    }
    QPushButton* take =
        NewButton(rocket, "BtnTakeInputs", QStringLiteral("Eingaben des &Hauptfensters"));
    rocketForm->addRow(take);
    connect(take, &QPushButton::clicked, this, [this] { Guarded([this] { TakeMainInputs(); }); });
    layout->addWidget(rocket);

    // Stores each edit at Index(field). Texts and SetTexts go through every slot of extraEdits_,
    // so every ExtraField must receive its edit from one of the calls below.
    const auto addExtra = [this](QFormLayout* form, ExtraField field) {
        const std::size_t i = Index(field);
        extraEdits_[i] = AddEdit(form, kExtraNames[i], kExtraFieldTexts[i].caption, {});
    };
    QGroupBox* model = NewGroup(QStringLiteral("Erweitertes Modell"), "GrpModel");
    auto* modelForm = new QFormLayout(model);
    for (ExtraField field : {ExtraField::TubeLength, ExtraField::TubeDiameter,
                             ExtraField::Discharge, ExtraField::Fill}) {
        addExtra(modelForm, field);
    }
    layout->addWidget(model);
    CreatePlanInputs(layout);

    QGroupBox* measured = NewGroup(QStringLiteral("Messung"), "GrpMeasured");
    auto* measuredForm = new QFormLayout(measured);
    addExtra(measuredForm, ExtraField::Times);
    // Filled by ShowMeasuredValues with the mean of the typed times. It stays empty while the
    // times cannot be read.
    meanTime_ = new QLabel;
    meanTime_->setObjectName(QStringLiteral("LblMeanTime"));
    measuredForm->addRow(meanTime_);
    for (ExtraField field : {ExtraField::BaseLine, ExtraField::Elevation, ExtraField::EyeHeight}) {
        addExtra(measuredForm, field);
    }
    // Filled by ShowMeasuredValues with the apex height read from the measurement fields.
    sightedHeight_ = new QLabel;
    sightedHeight_->setObjectName(QStringLiteral("LblSightedHeight"));
    measuredForm->addRow(sightedHeight_);
    CreateTraceControls(measuredForm);
    // Typing in a measurement field refreshes only the mean time and the sighted height. The model
    // is not recomputed until Compute runs.
    for (ExtraField field :
         {ExtraField::Times, ExtraField::BaseLine, ExtraField::Elevation, ExtraField::EyeHeight}) {
        connect(extraEdits_[Index(field)], &QLineEdit::textChanged, this,
                [this] { Guarded([this] { ShowMeasuredValues(); }); });
    }
    layout->addWidget(measured);

    // Has its own bold font; SetZoom rebuilds that font from the scaled window font each time.
    compute_ = NewButton(column, "BtnCompute", QStringLiteral("&Berechnen"));
    QFont bold = compute_->font();
    bold.setBold(true);
    compute_->setFont(bold);
    connect(compute_, &QPushButton::clicked, this, [this] { Guarded([this] { Compute(); }); });
    layout->addWidget(compute_);
    // Red line for a refused input or for the note about an unnamed kept rocket. Compute clears it
    // after a successful run.
    message_ = new QLabel;
    message_->setObjectName(QStringLiteral("LblMessage"));
    message_->setWordWrap(true);
    QPalette palette = message_->palette();
    palette.setColor(QPalette::WindowText, Qt::red);
    message_->setPalette(palette);
    layout->addWidget(message_);

    QGroupBox* kept = NewGroup(QStringLiteral("Behaltene Raketen (höchstens sechs)"), "GrpKept");
    auto* keptLayout = new QVBoxLayout(kept);
    auto* nameRow = new QHBoxLayout;
    // Made in the group, as its buttons are, so that Tab reaches it before "Behalten".
    keptName_ = new QLineEdit(kept);
    keptName_->setObjectName(QStringLiteral("EdKeptName"));
    keptName_->setPlaceholderText(QStringLiteral("Name der Rakete"));
    nameRow->addWidget(keptName_);
    QPushButton* keep = NewButton(kept, "BtnKeep", QStringLiteral("B&ehalten"));
    nameRow->addWidget(keep);
    keptLayout->addLayout(nameRow);
    // A row of numbers for each kept rocket; a double click brings it back
    // into the fields.
    keptList_ = new QTableWidget(0, 3);
    keptList_->setObjectName(QStringLiteral("TblKept"));
    keptList_->setMaximumHeight(kKeptListHeight);
    // Read-only cells with whole-row single selection, so currentRow() in RemoveRocket names
    // exactly one rocket.
    keptList_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    keptList_->setSelectionBehavior(QAbstractItemView::SelectRows);
    keptList_->setSelectionMode(QAbstractItemView::SingleSelection);
    keptList_->setHorizontalHeaderLabels(
        {QStringLiteral("Name"), QStringLiteral("Höhe-max in m"), QStringLiteral("Flugzeit in s")});
    keptList_->verticalHeader()->hide();
    keptList_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    const QString modelsTip =
        QStringLiteral("Grundmodell / erweitertes Modell; ein Doppelklick auf eine Zeile holt "
                       "die Rakete in die Eingabefelder.");
    // Starts at 1 so the name column does not get the tip about the two models.
    for (int section = 1; section < 3; ++section) {
        keptList_->horizontalHeaderItem(section)->setToolTip(modelsTip);
    }
    keptList_->setToolTip(modelsTip);
    // The column is ignored: a double click anywhere on a row loads that rocket.
    connect(keptList_, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int) { Guarded([this, row] { LoadKept(row); }); });
    keptLayout->addWidget(keptList_);
    auto* buttons = new QHBoxLayout;
    QPushButton* remove = NewButton(kept, "BtnRemoveKept", QStringLiteral("Ent&fernen"));
    QPushButton* save = NewButton(kept, "BtnSaveSet", QStringLiteral("Satz &speichern …"));
    QPushButton* load = NewButton(kept, "BtnLoadSet", QStringLiteral("Satz &laden …"));
    for (QPushButton* button : {remove, save, load}) {
        buttons->addWidget(button);
    }
    keptLayout->addLayout(buttons);
    connect(keep, &QPushButton::clicked, this, [this] { Guarded([this] { KeepRocket(); }); });
    connect(remove, &QPushButton::clicked, this, [this] { Guarded([this] { RemoveRocket(); }); });
    connect(save, &QPushButton::clicked, this, [this] { Guarded([this] { SaveRocketSet(); }); });
    connect(load, &QPushButton::clicked, this, [this] { Guarded([this] { LoadRocketSet(); }); });
    layout->addWidget(kept);
    layout->addStretch(1);
}

// Stacks the heights chart above a tab widget in a vertical splitter. The tabs hold the comparison
// table, with its notes and fit results, and the energy chart.
void ModelWindow::CreateResults(QWidget* column) {
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* splitter = new QSplitter(Qt::Vertical);
    splitter->setObjectName(QStringLiteral("SplitResults"));
    heights_ = new ChartView(splitter, QStringLiteral("ChartHeights"));
    auto* details = new QTabWidget;
    details->setObjectName(QStringLiteral("TabDetails"));

    auto* tablePage = new QWidget;
    auto* tableLayout = new QVBoxLayout(tablePage);
    // The row labels are the result captions followed by the phase-end captions.
    table_ = new QTableWidget(int(kComparisonRows), int(kComparisonColumns.size()));
    table_->setObjectName(QStringLiteral("TblComparison"));
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QStringList rows;
    for (const std::string_view caption : kResultCaptions) {
        rows << OneLine(caption);
    }
    for (const std::string_view caption : kPhaseEndCaptions) {
        rows << FromUtf8(caption);
    }
    // The long captions of the deviations on two lines.
    QStringList columns;
    // replace() acts on every occurrence, so a caption such as "Abweichung X" is shown as
    // "Abweichung" above "X".
    for (const std::string_view caption : kComparisonColumns) {
        columns << FromUtf8(caption).replace(QStringLiteral("Abweichung "),
                                             QStringLiteral("Abweichung\n"));
    }
    table_->setVerticalHeaderLabels(rows);
    table_->setHorizontalHeaderLabels(columns);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Without ElideNone the two-line headers could be cut off with an ellipsis.
    table_->horizontalHeader()->setTextElideMode(Qt::ElideNone);
    table_->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    // What a deviation means, once above the table and at each of its columns.
    const QString deviation = QStringLiteral(
        "Abweichung = (Modell − Messung) / Messung, in %: positiv, wenn das Modell mehr "
        "rechnet als gemessen.");
    auto* explained = new QLabel(deviation);
    explained->setObjectName(QStringLiteral("LblDeviation"));
    explained->setWordWrap(true);
    tableLayout->addWidget(explained);
    // Only the columns whose caption begins with "Abweichung" get the tip explaining the
    // deviation.
    for (std::size_t section = 0; section < kComparisonColumns.size(); ++section) {
        if (kComparisonColumns[section].starts_with("Abweichung")) {
            table_->horizontalHeaderItem(int(section))->setToolTip(deviation);
        }
    }
    tableLayout->addWidget(table_);
    fits_ = new QLabel;
    fits_->setObjectName(QStringLiteral("LblCwFit"));
    fits_->setWordWrap(true);
    tableLayout->addWidget(fits_);
    planResults_ = new QLabel;
    planResults_->setObjectName(QStringLiteral("LblPlan"));
    planResults_->setWordWrap(true);
    tableLayout->addWidget(planResults_);
    CreateTraceResults(splitter, tableLayout);
    details->addTab(tablePage, QStringLiteral("Tabelle"));
    energy_ = new ChartView(details, QStringLiteral("ChartEnergy"));
    details->addTab(energy_, QStringLiteral("Energie beim Antrieb"));
    // Index 0 puts the heights chart first in the splitter, ahead of anything CreateTraceResults
    // has added to it.
    splitter->insertWidget(0, heights_);
    splitter->addWidget(details);
    // With factors 3 and 2, the chart gets three fifths of any extra height and the tabs two
    // fifths.
    splitter->setStretchFactor(splitter->indexOf(heights_), 3);
    splitter->setStretchFactor(splitter->indexOf(details), 2);
    layout->addWidget(splitter);
}

void ModelWindow::CreateViewActions() {
    AddViewMenu(*this, "MwMenuView", "MwAct", {heights_, energy_});
}

// Applies the step first and then checks it. If zooming in makes the window's least size larger
// than the screen's free area, the previous step is applied again and false is returned. Zooming
// out is never refused.
bool ModelWindow::SetZoom(int percent) {
    const int before = zoom_;
    const auto apply = [this](int step) {
        zoom_ = step;
        // Truncating integer scaling, e.g. 360 px at 125 % gives 450 px, and 110 px gives 137 px.
        const auto scaled = [step](int px) { return px * step / 100; };
        setFont(ScaledFont(WindowFont(), step));
        ZoomPopups(*this, step);
        // compute_ carries its own bold font, so it is rebuilt from the freshly scaled window
        // font.
        QFont bold = font();
        bold.setBold(true);
        compute_->setFont(bold);
        inputsColumn_->setFixedWidth(scaled(kInputsWidth));
        // Must follow the column's width change, because the scroll area's width is derived from
        // it.
        FitInputsScroll();
        for (QLineEdit* edit : sixEdits_) {
            edit->setFixedWidth(scaled(kEditWidth));
        }
        for (QLineEdit* edit : extraEdits_) {
            edit->setFixedWidth(scaled(kEditWidth));
        }
        for (QLineEdit* edit : PlanEdits()) {
            edit->setFixedWidth(scaled(kEditWidth));
        }
        keptList_->setMaximumHeight(scaled(kKeptListHeight));
        // All three charts, including the residuals chart made in CreateTraceResults, follow the
        // zoom.
        for (ChartView* view : {heights_, residuals_, energy_}) {
            view->SetZoom(step);
        }
    };
    apply(percent);
    // A larger step stays only while the whole window fits on its screen.
    const QScreen* shown = screen();
    // The check needs a screen and only happens when the zoom grows.
    if (shown != nullptr && percent > before) {
        const QSize room = shown->availableGeometry().size();
        const QSize least = minimumSizeHint();
        if (least.width() > room.width() || least.height() > room.height()) {
            // Applies the old step again, which restores fonts, widths and chart zoom alike. The
            // false result lets ZoomTo stop and ZoomIn beep.
            apply(before);
            return false;
        }
    }
    // A maximized or full-screen window is left as it is. Otherwise the size scales by the ratio
    // of the steps: 1200 x 820 going from 100 % to 125 % becomes 1500 x 1025.
    if (isVisible() && !isFullScreen() && !isMaximized()) {
        // The window grows and shrinks with its content, at least to its new
        // least size, and stays whole on the screen.
        resize(size() * percent / before);
        // Activates the layout first so its new least size is in force before KeepWhole places the
        // window.
        layout()->activate();
        KeepWhole(*this);
    }
    return true;
}

// The column's fixed width plus the width of a vertical scroll bar. When the bar appears it
// therefore takes room beside the column instead of covering it, and with the horizontal bar off
// nothing is cut off sideways.
void ModelWindow::FitInputsScroll() {
    inputsScroll_->setFixedWidth(inputsColumn_->minimumWidth() +
                                 inputsScroll_->verticalScrollBar()->sizeHint().width());
}

// Goes through kZoomSteps in their order and applies each step until one exceeds percent or
// SetZoom refuses one. zoom_ then holds the last step that was applied.
void ModelWindow::ZoomTo(int percent) {
    for (const int step : kZoomSteps) {
        if (step > percent || !SetZoom(step)) {
            break;
        }
    }
    if (!isVisible()) { // opened at this zoom: its designed size grows with it
        resize(kWindowSize * zoom_ / 100);
    }
}

// Beeps when already at the largest step or when the next step would not fit on the screen.
void ModelWindow::ZoomIn() {
    const int next = NextZoom(zoom_, true, kZoomSteps.back());
    if (next == zoom_ || !SetZoom(next)) {
        QApplication::beep();
    }
}

// The result is not checked, since SetZoom never refuses a smaller step.
void ModelWindow::ZoomOut() {
    SetZoom(NextZoom(zoom_, false, kZoomSteps.back()));
}

void ModelWindow::ZoomReset() {
    SetZoom(kZoomSteps.front());
}

// XOR flips only the full-screen flag, so a maximized state underneath is kept for when full
// screen is left.
void ModelWindow::ToggleFullScreen() {
    setWindowState(windowState() ^ Qt::WindowFullScreen);
}

// Reads all six rocket fields and every extra field as std::string, in the same index order
// SetTexts writes them.
RocketTexts ModelWindow::Texts() const {
    RocketTexts texts;
    for (std::size_t i = 0; i < kInputFieldCount; ++i) {
        texts.six[i] = sixEdits_[i]->text().toStdString();
    }
    for (std::size_t i = 0; i < kExtraFieldCount; ++i) {
        texts.extra[i] = extraEdits_[i]->text().toStdString();
    }
    return texts;
}

// setText fires textChanged, so writing the measurement fields also refreshes the mean-time and
// sighted-height labels.
void ModelWindow::SetTexts(const RocketTexts& texts) {
    for (std::size_t i = 0; i < kInputFieldCount; ++i) {
        sixEdits_[i]->setText(FromStd(texts.six[i]));
    }
    for (std::size_t i = 0; i < kExtraFieldCount; ++i) {
        extraEdits_[i]->setText(FromStd(texts.extra[i]));
    }
}

// Replaces only the six rocket fields. The extended-model and measurement fields keep what was
// typed, and the result is recomputed at once.
void ModelWindow::TakeMainInputs() {
    const SixTexts six = mainInputs_();
    for (std::size_t i = 0; i < kInputFieldCount; ++i) {
        sixEdits_[i]->setText(FromStd(six[i]));
    }
    Compute();
}

// Finds the edit belonging to whichever enum the refused field holds, so that edit can be focused.
void ModelWindow::ShowRefusal(const QString& rocket, const RocketRefusal& refusal) {
    ShowRefusal(rocket, CaptionOf(refusal.field), refusal.reason,
                std::holds_alternative<InputField>(refusal.field)
                    ? sixEdits_[Index(std::get<InputField>(refusal.field))]
                    : extraEdits_[Index(std::get<ExtraField>(refusal.field))]);
}

// Has two paths. With a rocket name (loading a set) it shows a warning box, and the fields stay
// untouched. Without one, the message goes to the red line, the program beeps, and the offending
// field is focused with its text selected.
void ModelWindow::ShowRefusal(const QString& rocket, const QString& caption,
                              const std::string& reason, QLineEdit* edit) {
    const FpuFlagsKeeper keeper;
    QString text =
        QStringLiteral("Ungültige Eingabe im Feld »%1«: %2").arg(caption, FromStd(reason));
    if (!rocket.isEmpty()) {
        text = QStringLiteral("Rakete „%1“: %2").arg(rocket, text);
        ShowMessage(QMessageBox::Warning,
                    QStringLiteral("Der Raketensatz wird nicht geladen. %1").arg(text));
        return;
    }
    message_->setText(text);
    QApplication::beep();
    edit->setFocus();
    edit->selectAll();
}

// ReadMeasuredFlight returns a refusal when it fails, so `read` is true only when all measurement
// fields were accepted. Each label stays empty unless its value is present. A single time reads
// "aus 1 Zeit", and more read "Zeiten".
void ModelWindow::ShowMeasuredValues() {
    MeasuredFlight measured;
    const bool read = !ReadMeasuredFlight(Texts().extra, measured);
    const FpuFlagsKeeper keeper;
    meanTime_->setText(read && measured.flightTime
                           ? QStringLiteral("Mittelwert: %1 s aus %2 %3")
                                 .arg(FromStd(FormatFixed(*measured.flightTime, 0, 2)))
                                 .arg(measured.times.size())
                                 .arg(measured.times.size() == 1 ? QStringLiteral("Zeit")
                                                                 : QStringLiteral("Zeiten"))
                           : QString());
    sightedHeight_->setText(read && measured.apexHeight
                                ? QStringLiteral("Gipfelhöhe: %1 m")
                                      .arg(FromStd(FormatFixed(*measured.apexHeight, 0, 2)))
                                : QString());
}

// Works in order: the measurement, the plan, then flying both models. Any refusal returns early
// and leaves the previous shown_, table and charts in place. Only a full success replaces shown_,
// and the display steps after that all read the new value.
void ModelWindow::Compute() {
    const RocketTexts texts = Texts();
    MeasuredFlight measured;
    if (const std::optional<Refusal> refusal = ReadMeasuredFlight(texts.extra, measured)) {
        ShowRefusal({}, {refusal->field, refusal->reason});
        return;
    }
    // A failed plan read ends here without a message from this method.
    const auto plan = ReadPlanFields();
    if (!plan) {
        return;
    }
    // Both sweeps and the fits (a sweep for each try) take a moment.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // The guard restores the cursor on every way out, including the refusal return below and
    // exceptions.
    const auto restore = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
    std::variant<ModelFlights, RocketRefusal> flown = FlyBothModels(texts, plan->first);
    if (const auto* refusal = std::get_if<RocketRefusal>(&flown)) {
        ShowRefusal({}, *refusal);
        return;
    }
    // The fits start empty, so ShowComparison reports the search as running until StartFits posts
    // its results.
    Shown shown{texts, std::get<ModelFlights>(std::move(flown)), measured, {}, {}, {}};
    shown.plan = Plan();
    shown.landingSpeed = plan->second;
    shown.table = CompareWithMeasurement(shown.flights, measured);
    shown_ = std::move(shown);
    const FpuFlagsKeeper keeper;
    message_->clear();
    ShowMeasuredValues();
    // Must follow the assignment to shown_, whose texts, flights and measured time the search
    // copies.
    StartFits();
    CompareWithTrace();
    ShowComparison();
    ShowPlanResults();
    DrawCharts();
}

// Assigning an empty jthread to fitSearch_ requests a stop on the running search and joins it.
// Raising fitRun_ marks any result still queued from that search as stale. Without a measured
// flight time no search starts, and the fits stay empty.
void ModelWindow::StartFits() {
    fitSearch_ = {};
    const int run = ++fitRun_;
    if (!shown_->measured.flightTime) {
        return;
    }
    // The thread works on copies of the texts, flights and time, so it never reads shown_ while
    // the window's thread replaces it.
    fitSearch_ = std::jthread([this, run, texts = shown_->texts, flights = shown_->flights,
                               time = *shown_->measured.flightTime](std::stop_token stop) {
        // Each model's search for the mean time and for the ends of its range.
        const auto fitted = [&](const auto& search) {
            // The range is searched only when the main fit found a cw. The end found at time +
            // uncertainty becomes the least value and the one at time − uncertainty the greatest.
            // Where an end search finds none, kFitLeastCw or kFitMostCw is taken instead.
            FittedCw result{search(time), {}, {}};
            if (!result.fit.failed && result.fit.cw) {
                result.least = search(time + kStopwatchUncertainty).cw.value_or(kFitLeastCw);
                result.greatest = search(time - kStopwatchUncertainty).cw.value_or(kFitMostCw);
            }
            return result;
        };
        FittedCw basic;
        FittedCw extended;
        try {
            basic =
                fitted([&](double measured) { return FitBasicCw(texts, flights, measured, stop); });
            extended =
                fitted([&](double measured) { return FitExtendedCw(flights, measured, stop); });
        } catch (const std::exception&) {
            basic.fit.failed = extended.fit.failed = true;
        }
        // A stopped search is being replaced or its window is going away, so nothing is posted.
        if (stop.stop_requested()) {
            return;
        }
        // The window outlives this thread: its destructor joins it.
        QMetaObject::invokeMethod(
            this,
            [this, run, basic, extended] {
                // Takes the results only if no newer Compute has run since this search started and
                // a shown state exists.
                if (run == fitRun_ && shown_) {
                    shown_->basicFit = basic;
                    shown_->extendedFit = extended;
                    ShowComparison();
                }
            },
            Qt::QueuedConnection);
    });
}

// Gives one of three texts: not determinable when no fit exists or it failed; the searched cw
// range with the flight times it spans when no cw fits; or the fitted cw, with its range when both
// ends were found.
QString ModelWindow::FitText(const char* model, const std::optional<FittedCw>& fitted) const {
    const QString name = QString::fromUtf8(model);
    if (!fitted || fitted->fit.failed) {
        return QStringLiteral("%1: nicht zu ermitteln").arg(name);
    }
    const CwSearch& fit = fitted->fit;
    if (!fit.cw) {
        return QStringLiteral("%1: kein cw von %2 bis %3 passt (Flugzeit von %4 s bis %5 s)")
            .arg(name, FromStd(FormatGeneral(kFitLeastCw)), FromStd(FormatGeneral(kFitMostCw)),
                 FromStd(FormatFixed(fit.shortest, 0, 2)), FromStd(FormatFixed(fit.longest, 0, 2)));
    }
    QString text = QStringLiteral("%1: cw = %2").arg(name, FromStd(FormatGeneral(*fit.cw)));
    if (fitted->least && fitted->greatest) {
        text += QStringLiteral(" (cw-Bereich ±%1 s: %2 bis %3)")
                    .arg(FromStd(FormatGeneral(kStopwatchUncertainty)),
                         FromStd(FormatGeneral(*fitted->least)),
                         FromStd(FormatGeneral(*fitted->greatest)));
    }
    return text;
}

// Requires shown_ to be set. setItem deletes the item it replaces, so refilling the whole table on
// each call does not pile items up.
void ModelWindow::ShowComparison() {
    for (std::size_t row = 0; row < kComparisonRows; ++row) {
        for (std::size_t column = 0; column < kComparisonColumns.size(); ++column) {
            auto* item = new QTableWidgetItem(FromStd(shown_->table[row][column]));
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            table_->setItem(int(row), int(column), item);
        }
    }
    const QString fitted = QStringLiteral(
        "Widerstandsbeiwert cw, bei dem die Gesamtflugzeit der gemessenen entspricht");
    // Three states: there is no measured time to fit, the search is still running, or the results
    // of both models are in.
    if (!shown_->measured.flightTime) {
        fits_->setText(QStringLiteral("Mit gemessenen Flugzeiten sucht das Programm für jedes "
                                      "Modell das cw, das zu ihrem Mittelwert passt."));
    } else if (!shown_->basicFit) {
        fits_->setText(fitted + QStringLiteral(": wird gesucht …"));
    } else {
        fits_->setText(fitted + QStringLiteral(" – %1; %2.")
                                    .arg(FitText("Grundmodell", shown_->basicFit),
                                         FitText("erweitertes Modell", shown_->extendedFit)));
    }
    ShowTraceComparison();
}

// Rebuilds all three drawings from the current shown_ and kept_.
void ModelWindow::DrawCharts() {
    heights_->SetDrawing(ChartDrawing(Chart::Heights));
    energy_->SetDrawing(ChartDrawing(Chart::Energy));
    residuals_->SetDrawing(ResidualDrawing());
}

// The closures capture copies of the groups, curves and marks, so a later repaint does not depend
// on the window's state changing in between.
DrawFunction ModelWindow::ChartDrawing(Chart chart) const {
    // The curves come from checked arithmetic, often right after a file or
    // printer dialog whose own arithmetic may have left flags raised.
    ClearFpuFlags();
    if (chart == Chart::Energy) {
        std::vector<EnergyGroup> groups;
        if (shown_) {
            // Only the current rocket's flights feed the energy chart; kept rockets do not appear
            // in it.
            for (const EnergyRow& row : EnergyRows(shown_->flights)) {
                groups.push_back({std::string(row.name), {row.basic, row.extended}});
            }
        }
        const std::vector<EnergySeries> series = {{"Grundmodell", kBasicModelColor},
                                                  {"Erweitertes Modell", kExtendedModelColor}};
        return [groups, series](Canvas& canvas) {
            ClearFpuFlags();
            DrawEnergyChart(groups, series, canvas);
        };
    }
    std::vector<HeightCurve> curves;
    MeasuredMarks marks;
    // Each kept rocket draws both models in its own color and with its name. The current rocket is
    // added after them, with the two model colors and no name.
    for (std::size_t i = 0; i < kept_.size(); ++i) {
        AddModelCurves(curves, kept_[i].flights, kKeptRocketColors[i], kKeptRocketColors[i],
                       kept_[i].rocket.name.toStdString());
    }
    if (shown_) {
        AddModelCurves(curves, shown_->flights, kBasicModelColor, kExtendedModelColor, "");
        marks = {shown_->measured.flightTime, shown_->measured.apexHeight};
    }
    marks.trace = TraceSamples();
    return [curves, marks](Canvas& canvas) {
        ClearFpuFlags();
        DrawComparisonChart(curves, marks, canvas);
    };
}

// Refuses when nothing has been computed yet or when kMaxKeptRockets rockets are already kept.
void ModelWindow::KeepRocket() {
    if (!shown_) {
        ShowMessage(QMessageBox::Information,
                    QStringLiteral("Bitte erst eine Rakete berechnen, die sich behalten lässt."));
        return;
    }
    if (kept_.size() >= std::size_t{kMaxKeptRockets}) {
        ShowMessage(QMessageBox::Information,
                    QStringLiteral("Es lassen sich höchstens sechs Raketen behalten. Bitte erst "
                                   "eine entfernen."));
        return;
    }
    QString name = keptName_->text().trimmed();
    if (name.isEmpty()) {
        // Counted on from the kept ones, past the names already taken.
        const auto taken = [this](const QString& candidate) {
            return std::ranges::any_of(
                kept_, [&](const KeptRocket& kept) { return kept.rocket.name == candidate; });
        };
        // Numbering starts after the count of kept rockets and skips names in use. With one rocket
        // kept under the name "Rakete 2", "Rakete 2" is taken, so the new one becomes "Rakete 3".
        std::size_t number = kept_.size();
        do {
            name = QStringLiteral("Rakete %1").arg(++number);
        } while (taken(name));
        message_->setText(QStringLiteral("Ohne Namen behalten als „%1“; einen eigenen Namen "
                                         "vor „Behalten“ ins Feld „Name der Rakete“ schreiben.")
                              .arg(name));
    }
    RocketTexts texts = shown_->texts;
    // Clears every extra field from Times to the end, which are the measurement fields. A kept
    // rocket therefore carries only its model inputs and plan.
    std::fill(texts.extra.begin() + Index(ExtraField::Times), texts.extra.end(), std::string());
    kept_.push_back({{name, texts, shown_->plan}, shown_->flights});
    keptName_->clear();
    ShowKept();
}

// currentRow() is −1 when no row is selected, and then nothing is removed.
void ModelWindow::RemoveRocket() {
    const int row = keptList_->currentRow();
    if (row < 0 || row >= int(kept_.size())) {
        return;
    }
    kept_.erase(kept_.begin() + row);
    ShowKept();
}

// Uses CompareWithMeasurement with an empty measurement only for its two model columns, 0 for the
// basic model and 1 for the extended one. Each cell reads "basic / extended". The charts are
// redrawn because the kept curves have changed.
void ModelWindow::ShowKept() {
    keptList_->setRowCount(int(kept_.size()));
    const FpuFlagsKeeper keeper;
    for (std::size_t row = 0; row < kept_.size(); ++row) {
        const ComparisonTable numbers = CompareWithMeasurement(kept_[row].flights, {});
        const auto both = [&](std::size_t result) {
            return FromStd(numbers[result][0]) + QStringLiteral(" / ") +
                   FromStd(numbers[result][1]);
        };
        const QStringList cells = {kept_[row].rocket.name, both(kMaxHeightRow),
                                   both(kTotalTimeRow)};
        for (int column = 0; column < cells.size(); ++column) {
            auto* item = new QTableWidgetItem(cells[column]);
            // The name column's tip is the name itself, so a name cut short by the column stays
            // readable. The number cells get the list's tip about the two models.
            item->setToolTip(column == 0 ? cells[0] : keptList_->toolTip());
            keptList_->setItem(int(row), column, item);
        }
    }
    DrawCharts();
}

// Loads the rocket's model fields and plan, and puts its name back into the name field, so keeping
// it again reuses that name. The computation then runs as usual.
void ModelWindow::LoadKept(int row) {
    if (row < 0 || row >= int(kept_.size())) {
        return;
    }
    // The measurement stays: the rocket is compared with it.
    RocketTexts texts = kept_[std::size_t(row)].rocket.texts;
    const RocketTexts typed = Texts();
    // Copies the currently typed measurement fields over the kept rocket's cleared ones.
    std::copy(typed.extra.begin() + Index(ExtraField::Times), typed.extra.end(),
              texts.extra.begin() + Index(ExtraField::Times));
    SetTexts(texts);
    SetPlan(kept_[std::size_t(row)].rocket.plan);
    keptName_->setText(kept_[std::size_t(row)].rocket.name);
    Compute();
}

// All or nothing: the first rocket whose plan or inputs are refused is reported under its name,
// and no rocket of the set is returned.
std::optional<std::vector<ModelWindow::KeptRocket>>
ModelWindow::FlyRockets(const std::vector<NamedRocket>& rockets) {
    std::vector<KeptRocket> flown;
    for (const NamedRocket& rocket : rockets) {
        const std::variant<FlightPlan, ParachuteRefusal> plan = ReadPlan(rocket.plan);
        if (const auto* refusal = std::get_if<ParachuteRefusal>(&plan)) {
            ShowChuteRefusal(rocket.name, *refusal);
            return std::nullopt;
        }
        std::variant<ModelFlights, RocketRefusal> flights =
            FlyBothModels(rocket.texts, std::get<FlightPlan>(plan));
        if (const auto* refusal = std::get_if<RocketRefusal>(&flights)) {
            ShowRefusal(rocket.name, *refusal);
            return std::nullopt;
        }
        flown.push_back({rocket, std::get<ModelFlights>(std::move(flights))});
    }
    return flown;
}

// The QPointer becomes null once the window is destroyed, so a window is created and zoomed only
// when none exists. KeepWhole runs only for a new window. Every call un-minimizes the window,
// raises it and activates it.
void ShowModelWindow(QWidget* owner, QPointer<ModelWindow>& window,
                     ModelWindow::MainInputs mainInputs, int zoom) {
    const bool opened = window.isNull();
    if (opened) {
        window = new ModelWindow(owner, std::move(mainInputs));
        window->ZoomTo(zoom);
    }
    window->show();
    if (opened) {
        KeepWhole(*window);
    }
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->raise();
    window->activateWindow();
}

} // namespace df
