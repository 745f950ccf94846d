// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main_window.h"

#include <algorithm>
#include <functional>
#include <utility>

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QSettings>

#include "canvas/fonts.h"
#include "model/input_reasons.h"
#include "ui/application.h"
#include "ui/caption.h"
#include "ui/tag.h"

namespace df {

namespace {

constexpr int kEditWidth = 58;            // px, every input and result field
constexpr int kEditHeight = 21;           // px
constexpr int kInputLeft = 28;            // px from Panel1's left edge
constexpr int kImageSide = kChartSide;    // px, both chart bitmaps are square
// KeepOnScreen looks up the screen at this point, not at the window's current position.
const QPoint kDesignedPosition(313, 133); // px, the window's top-left corner on the screen
const QSize kDesignedSize(743, 524);      // px, the window's client area at 100 %
// SetZoom stores the window zoom under this key, and ZoomAsRemembered reads it back.
const QString kZoomKey = QStringLiteral("Ansicht/Zoom");

struct InputLayout {
    const char* edit;
    int tag; // ties the field to its stepper
    int top; // px in Panel1
    const char* stepper;
    QRect stepperGeometry; // px in Panel1
};

// Indexed by InputField.
const std::array<InputLayout, kInputFieldCount> kInputLayout = {{
    {"EdVol", 1, 39, "UpDVol", QRect(86, 39, 17, 21)},
    {"EdMass", 0, 98, "UpDMass", QRect(86, 98, 16, 21)},
    {"EdPress", 2, 156, "UpDPress", QRect(86, 156, 17, 21)},
    {"EdDiaRak", 3, 216, "UpDRak", QRect(85, 216, 17, 25)},
    {"EdDiaDü", 4, 288, "UpDDü", QRect(85, 284, 17, 25)},
    {"EdCw", 5, 350, "UpDcw", QRect(85, 346, 17, 25)},
}};

// The other steppers start at 0 and count within ±99999.
constexpr int kTenthRange = 99999; // the tenth-steppers count in -99999 .. 99999
constexpr int kMassMin = 1;        // g, the mass spinner's range
constexpr int kMassMax = 9999;     // g
constexpr int kMassStart = 214;    // g, the default text of EdMass

struct ResultLayout {
    const char* edit;
    QPoint topLeft; // px in Panel2
    Qt::Alignment alignment;
};

// In the order of ResultTexts.
const std::array<ResultLayout, kResultFieldCount> kResultLayout = {{
    {"EdOptFill", QPoint(30, 33), Qt::AlignHCenter},
    {"EdHmax", QPoint(29, 82), Qt::AlignLeft},
    {"EdVel", QPoint(29, 135), Qt::AlignHCenter},
    {"EdTtot", QPoint(30, 200), Qt::AlignLeft},
    {"EdTasc", QPoint(30, 258), Qt::AlignHCenter},
    {"EdTdesc", QPoint(30, 320), Qt::AlignLeft},
    {"EdVtouch", QPoint(30, 376), Qt::AlignLeft},
}};

QFrame* NewPanel(QWidget* parent, const char* name, const QRect& geometry) {
    auto* panel = new QFrame(parent);
    panel->setObjectName(QString::fromUtf8(name));
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setGeometry(geometry);
    return panel;
}

void SetColor(QWidget* widget, QPalette::ColorRole role, Qt::GlobalColor color) {
    QPalette palette = widget->palette();
    palette.setColor(role, color);
    widget->setPalette(palette);
}

void SetBold(QWidget* widget) {
    QFont font = widget->font();
    font.setBold(true);
    widget->setFont(font);
}

// Tells of every key pressed in the watched control before the control sees it.
class KeyWatcher : public QObject {
public:
    // The watcher is a child of the watched object, so both are deleted together.
    KeyWatcher(QObject* watched, std::function<void(const QKeyEvent&)> onKey)
        : QObject(watched), onKey_(std::move(onKey)) {
        watched->installEventFilter(this);
    }

protected:
    // onKey_ runs first. The base filter returns false, so the control still receives every key.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            onKey_(*static_cast<QKeyEvent*>(event));
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(const QKeyEvent&)> onKey_;
};

// Enter and Return press a focused button, as on Windows and in GTK; Qt
// leaves them to a dialog's default button.
class EnterPresses : public QObject {
public:
    using QObject::QObject;

protected:
    // This filter must be installed on QPushButtons only, because of the static_cast. Returning
    // true consumes the key. Enter with any modifier is passed on.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
                key->modifiers() == Qt::NoModifier) {
                static_cast<QPushButton*>(watched)->click();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

TForm1::TForm1(std::chrono::milliseconds splashTime, std::chrono::milliseconds fadeTime)
    : splashTime_(splashTime), fadeTime_(fadeTime) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QString::fromUtf8(kProgramCaption));
    // With CustomizeWindowHint only the listed buttons appear, so there is no maximize button, in
    // keeping with the fixed size.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    move(kDesignedPosition);
    setFixedSize(kDesignedSize);
    setFont(WindowFont());
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);

    CreatePanel1();
    CreatePanel2();
    CreatePageControl();
    CreateReasonLine();
    AddChartActions();
    AddViewActions();
    // The buttons must already exist; BtnInfo gets no Enter handling.
    auto* enterPresses = new EnterPresses(this);
    for (QPushButton* button : {BtnStart, BtnAbout, static_cast<QPushButton*>(BtnClose)}) {
        button->installEventFilter(enterPresses);
    }
    // Top to bottom, then Start: the window works without a mouse.
    for (std::size_t i = 0; i + 1 < kInputFieldCount; ++i) {
        setTabOrder(inputEdits_[i], inputEdits_[i + 1]);
    }
    setTabOrder(inputEdits_.back(), BtnStart);

    // ZoomLayout is created after every child exists. zoom_ = 0 means any remembered zoom other
    // than 0 differs, and so lays the window out.
    zoomLayout_ = std::make_unique<ZoomLayout>(*this);
    zoom_ = windowZoom_ = 0;
    ZoomAsRemembered();
    KeepOnScreen();
    MatchPixelRatio();

    // FormCreate runs last, once the controls, zoom and pixel ratio are set.
    Guarded([this] { FormCreate(); });
}

TForm1::~TForm1() {
    delete splash_.data();
}

void TForm1::CreatePanel1() {
    Panel1 = NewPanel(this, "Panel1", QRect(0, 0, 133, 520));
    for (InputField field :
         {InputField::Volume, InputField::Mass, InputField::Pressure, InputField::RocketDiameter,
          InputField::NozzleDiameter, InputField::Cw}) {
        // AddInput must come before AddStepper, because the mass stepper takes its edit from
        // inputEdits_.
        AddInput(field);
        AddStepper(field);
    }
    BtnStart = AddButton(Panel1, "BtnStart", QStringLiteral("&Start"), QRect(28, 388, 75, 25));
    SetBold(BtnStart);
    SetColor(BtnStart, QPalette::ButtonText, Qt::red);
    // A CaptionButton spaces the two lines so the "&F" underline stays on its line.
    BtnInfo = new CaptionButton(Panel1, QStringLiteral("&Flugmappe\nDruckflieger"));
    BtnInfo->setObjectName(QStringLiteral("BtnInfo"));
    BtnInfo->setGeometry(28, 437, 75, 33);
    BtnInfo->hide(); // FormCreate reveals the buttons
    BtnInfo->setFocusPolicy(Qt::ClickFocus);
    SetColor(BtnInfo, QPalette::ButtonText, Qt::black);
    // Each click goes through Guarded.
    connect(BtnStart, &QPushButton::clicked, this, [this] { Guarded([this] { StartClicked(); }); });
    connect(BtnInfo, &QPushButton::clicked, this, [this] { Guarded([this] { BtnInfoClick(); }); });
}

void TForm1::AddInput(InputField field) {
    const InputLayout& layout = kInputLayout[Index(field)];
    auto* edit = new LabeledEdit(Panel1, QString::fromUtf8(layout.edit), layout.tag,
                                 QRect(kInputLeft, layout.top, kEditWidth, kEditHeight),
                                 TextsOf(field).caption, Qt::AlignHCenter);
    const std::string_view text = TextsOf(field).defaultText;
    edit->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    // This overrides LabeledEdit's click-only focus, so the inputs take tab stops.
    edit->setFocusPolicy(Qt::StrongFocus);
    inputEdits_[Index(field)] = edit;
    // textEdited fires only for the user's edits, so a programmatic setText leaves the results
    // marked as they are. textChanged fires for both, so the reason is rechecked on every change.
    connect(edit, &QLineEdit::textEdited, this, [this] { MarkResults(false); });
    connect(edit, &QLineEdit::textChanged, this, [this, field] { RecheckReason(field); });
    // Return in any input acts as Start.
    connect(edit, &QLineEdit::returnPressed, this, [this] { BtnStart->click(); });
}

void TForm1::AddStepper(InputField field) {
    const InputLayout& layout = kInputLayout[Index(field)];
    const bool isMass = field == InputField::Mass;
    auto* stepper = new UpDown(Panel1, layout.stepperGeometry, isMass ? kMassMin : -kTenthRange,
                               isMass ? kMassMax : kTenthRange, isMass ? kMassStart : 0);
    stepper->setObjectName(QString::fromUtf8(layout.stepper));
    SetTag(stepper, layout.tag);
    if (isMass) {
        // "214,5" and "214," pass the validator. "-3", "2.5" or a letter are refused and raise
        // inputRejected.
        LabeledEdit* edMass = inputEdits_[Index(field)];
        // Grams with a decimal comma, as the field is read; no sign.
        edMass->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("[0-9]*(,[0-9]*)?")), edMass));
        stepper->Associate(edMass);
        connect(stepper, &UpDown::Click, this, [this] { MarkResults(false); });
        // A refused key (point, minus, letter) is said until the next key, never swallowed.
        new KeyWatcher(edMass, [this](const QKeyEvent& key) {
            lastMassKey_ = key.text();
            if (reasonUntilNextKey_) {
                HideReason();
            }
        });
        connect(edMass, &QLineEdit::inputRejected, this, [this] {
            QApplication::beep();
            ShowReason(InputField::Mass, RefusedMassKey(), true);
        });
        // The mass stepper's clicks only mark the results; UpDownClick is not called for it.
        return;
    }
    connect(stepper, &UpDown::Click, this, [this, stepper](UpDown::Button button) {
        Guarded([&] {
            UpDownClick(stepper, button);
            MarkResults(false);
        });
    });
}

QPushButton* TForm1::AddButton(QWidget* parent, const char* name, const QString& caption,
                               const QRect& geometry) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromUtf8(name));
    button->setGeometry(geometry);
    button->hide(); // FormCreate reveals the buttons
    return button;
}

void TForm1::CreatePanel2() {
    Panel2 = NewPanel(this, "Panel2", QRect(626, 0, 117, 520));
    // The index i runs through resultEdits_, kResultLayout and kResultCaptions in the same order.
    // Result fields carry tag 0.
    for (std::size_t i = 0; i < kResultFieldCount; ++i) {
        const ResultLayout& layout = kResultLayout[i];
        auto* edit = new LabeledEdit(Panel2, QString::fromUtf8(layout.edit), 0,
                                     QRect(layout.topLeft, QSize(kEditWidth, kEditHeight)),
                                     kResultCaptions[i], layout.alignment);
        edit->setReadOnly(true);
        resultEdits_[i] = edit;
    }
    // This is a copy of the result fields' palette as created, before anything colours them.
    resultPalette_ = resultEdits_[0]->palette();
    resultEdits_[0]->EditLabel()->setToolTip(
        QStringLiteral("Die Wasserfüllung, mit der die Rakete die höchste "
                       "Brennschlussgeschwindigkeit erreicht"));
    QLabel* heightLabel = resultEdits_[1]->EditLabel();
    // Without autofill, the label would not paint the yellow background.
    heightLabel->setAutoFillBackground(true);
    SetColor(heightLabel, heightLabel->backgroundRole(), Qt::yellow);

    BtnAbout = AddButton(Panel2, "BtnAbout", QStringLiteral("About"), QRect(21, 432, 75, 25));
    connect(BtnAbout, &QPushButton::clicked, this,
            [this] { Guarded([this] { BtnAboutClick(); }); });
    BtnClose = new BitBtn(Panel2, QStringLiteral("BtnClose"), BitBtn::Kind::Close,
                          QStringLiteral("S&chließen"));
    BtnClose->setGeometry(17, 481, 82, 25);
    SetBold(BtnClose);
    BtnClose->hide();
}

void TForm1::CreatePageControl() {
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setGeometry(125, 1, 500, 520);

    // The tab pages start without a parent; addTab reparents them to PageControl1.
    TabSheetF = new QWidget;
    TabSheetF->setObjectName(QStringLiteral("TabSheetF"));
    ImageF = new ImageControl(TabSheetF, QStringLiteral("ImageF"), QSize(kImageSide, kImageSide));
    // Only ImageF tracks the mouse, so its MouseMove fires with no button held.
    ImageF->setMouseTracking(true);
    connect(ImageF, &ImageControl::MouseMove, this,
            [this](Qt::KeyboardModifiers shift, QPoint position) {
                Guarded([&] { ImageFMouseMove(ImageF, shift, position.x(), position.y()); });
                Guarded([&] { ShowReadout(position); });
            });
    PageControl1->addTab(TabSheetF, QStringLiteral("Flugcharakteristik"));

    TabSheetO = new QWidget;
    TabSheetO->setObjectName(QStringLiteral("TabSheetO"));
    ImageO = new ImageControl(TabSheetO, QStringLiteral("ImageO"), QSize(kImageSide, kImageSide));
    PageControl1->addTab(TabSheetO, QStringLiteral("Optimale Füllung"));

    for (ImageControl* image : {ImageF, ImageO}) {
        // A right click on a chart lists that chart's own actions.
        image->setContextMenuPolicy(Qt::ActionsContextMenu);
    }

    // The flight chart's tab appears with the first Start.
    PageControl1->setCurrentWidget(TabSheetO);
    // The tab is only hidden, so indexOf still finds TabSheetF.
    PageControl1->setTabVisible(PageControl1->indexOf(TabSheetF), false);
}

void TForm1::CreateReasonLine() {
    // Over the charts below their note band, where it covers no caption of a field.
    LblReason = new QLabel(this);
    LblReason->setObjectName(QStringLiteral("LblReason"));
    LblReason->setGeometry(127, 44, 496, 20);
    LblReason->setAlignment(Qt::AlignCenter);
    LblReason->setFrameStyle(QFrame::Box | QFrame::Plain);
    LblReason->setAutoFillBackground(true);
    // The colours are the same pale yellow as ImageControl's note band, with dark red text.
    QPalette palette = LblReason->palette();
    palette.setColor(QPalette::Window, QColor(255, 255, 225));
    palette.setColor(QPalette::WindowText, QColor(160, 0, 0));
    LblReason->setPalette(palette);
    LblReason->hide();
}

// This is the screen's available size minus the frame. On a 1920×1040 area before showing, the
// guess leaves 1904×1000.
QSize TForm1::AvailableForWindow() const {
    const QScreen* shown = screen();
    if (shown == nullptr) {
        return kDesignedSize;
    }
    // The frame around the client area: the window manager's once shown,
    // else a title bar's worth.
    const QSize frame = isVisible() ? FrameOf(*this).size() - size() : QSize(16, 40);
    return shown->availableGeometry().size() - frame;
}

// The full-screen zoom is kept apart, and only the window zoom is saved. In full screen,
// resizeEvent re-centres the layout. In window mode, LayOut fixes the new size and KeepOnScreen
// pulls the window back.
void TForm1::SetZoom(int percent) {
    zoom_ = ValidZoom(percent);
    if (isFullScreen()) {
        fullScreenZoom_ = zoom_;
        resizeEvent(nullptr);
        return;
    }
    windowZoom_ = zoom_;
    QSettings().setValue(kZoomKey, zoom_);
    LayOut(QPoint(0, 0));
    KeepOnScreen();
}

void TForm1::ZoomAsRemembered() {
    // Before the window is shown its frame is a guess, which may cost a step
    // that the framed window has room for: FormCreate asks again once it is shown.
    const int zoom = std::min(ValidZoom(QSettings().value(kZoomKey, kZoomSteps.front()).toInt()),
                              LargestFittingZoom(kDesignedSize, AvailableForWindow()));
    // In full screen the remembered zoom is left alone.
    if (zoom == zoom_ || isFullScreen()) {
        return;
    }
    zoom_ = windowZoom_ = zoom;
    LayOut(QPoint(0, 0));
    KeepOnScreen();
}

void TForm1::ZoomIn() {
    // In full screen the room is the window itself, not the screen minus a frame.
    const QSize room = isFullScreen() ? size() : AvailableForWindow();
    SetZoom(NextZoom(zoom_, true, LargestFittingZoom(kDesignedSize, room)));
}

void TForm1::ZoomOut() {
    SetZoom(NextZoom(zoom_, false, kZoomSteps.back()));
}

void TForm1::ZoomReset() {
    SetZoom(kZoomSteps.front());
}

void TForm1::ToggleFullScreen() {
    if (isFullScreen()) {
        // Leaving full screen restores the window zoom.
        zoom_ = windowZoom_;
        showNormal();
        LayOut(QPoint(0, 0));
        KeepOnScreen();
        return;
    }
    // The fixed size from LayOut would otherwise keep showFullScreen from growing the window.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // Full screen starts at the last step; resizeEvent caps it to what fits.
    fullScreenZoom_ = kZoomSteps.back();
    showFullScreen();
    // resizeEvent is called directly with null to lay out now, and the null check skips the base
    // handler.
    resizeEvent(nullptr);
}

void TForm1::resizeEvent(QResizeEvent* event) {
    if (event != nullptr) {
        QWidget::resizeEvent(event);
    }
    // Resizes that arrive before zoomLayout_ exists, or that happen in window mode, need no
    // layout.
    if (!isFullScreen() || zoomLayout_ == nullptr) {
        return;
    }
    zoom_ = std::min(fullScreenZoom_, LargestFittingZoom(kDesignedSize, size()));
    const QRect content = ScaledRect(QRect(QPoint(0, 0), kDesignedSize), zoom_);
    // If the scaled content is 1486 px wide on a 1920 px screen, it starts at x = 217.
    LayOut(QPoint((width() - content.width()) / 2, (height() - content.height()) / 2));
}

void TForm1::LayOut(QPoint offset) {
    const FpuFlagsKeeper keeper;
    if (!isFullScreen()) {
        // Only window mode fixes the size; in full screen the screen gives it.
        setFixedSize(ScaledRect(QRect(QPoint(0, 0), kDesignedSize), zoom_).size());
    }
    zoomLayout_->Apply(zoom_, offset);
    ZoomPopups(*this, zoom_);
    // A caption's lines take the pitch of the scaled font, which rounding
    // may make a pixel taller than the scaled label.
    for (LabeledEdit* edit : findChildren<LabeledEdit*>()) {
        // The 3 px spacing is scaled as the height of a 1×3 rectangle, so it follows the same
        // rounding as the layout.
        edit->PlaceLabel(ScaledRect(QRect(0, 0, 1, kLabelSpacing), zoom_).height());
    }
    chartRatio_ = 0; // the charts are drawn afresh at the new size
    MatchPixelRatio();
    UpdateResultTips();
}

void TForm1::AddViewActions() {
    // viewMenu_ is kept so that contextMenuEvent can open it on a right click.
    QMenu* view = AddViewMenu(*this, "MenuView", "Act", {ImageF, ImageO});
    viewMenu_ = view;

    auto* menuKey = new QAction(this);
    menuKey->setObjectName(QStringLiteral("ActContextMenu"));
    // WindowShortcut makes both keys work wherever the focus is in the window.
    menuKey->setShortcuts({QKeySequence(Qt::SHIFT | Qt::Key_F10), QKeySequence(Qt::Key_Menu)});
    menuKey->setShortcutContext(Qt::WindowShortcut);
    connect(menuKey, &QAction::triggered, this, [this] { Guarded([this] { OpenContextMenu(); }); });
    addAction(menuKey);
}

void TForm1::contextMenuEvent(QContextMenuEvent* event) {
    // Elsewhere in the window a right click opens the view menu alone; the
    // menu key on a button (Start) opens the chart menu as Shift+F10 does.
    if (event->reason() == QContextMenuEvent::Keyboard) {
        // Both keys that open a menu end in the same routine.
        Guarded([this] { OpenContextMenu(); });
        return;
    }
    viewMenu_->exec(event->globalPos());
}

void TForm1::OpenContextMenu() {
    // A focused line edit gets its own context menu. Otherwise the chart of the visible tab gets
    // it.
    QWidget* target = qobject_cast<QLineEdit*>(focusWidget());
    if (target == nullptr) {
        target = PageControl1->currentWidget() == TabSheetF ? ImageF : ImageO;
    }
    const QPoint at = target->rect().center();
    // The event is a keyboard one at the target's centre. sendEvent delivers it before returning.
    QContextMenuEvent event(QContextMenuEvent::Keyboard, at, target->mapToGlobal(at));
    QCoreApplication::sendEvent(target, &event);
}

void TForm1::KeepOnScreen() {
    // If no screen lies at the designed position, the primary screen is used; with none at all,
    // nothing moves.
    const QScreen* screen = QGuiApplication::screenAt(kDesignedPosition);
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    if (screen == nullptr) {
        return;
    }
    // Before showing, Qt's frameGeometry stands in for the window manager's frame.
    const QRect frame = isVisible() ? FrameOf(*this) : frameGeometry();
    // The window moves by the distance FitOnScreen shifts its frame, so the client area keeps its
    // place relative to the frame.
    move(pos() + (FitOnScreen(frame, screen->availableGeometry()) - frame.topLeft()));
}

} // namespace df
