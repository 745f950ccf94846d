// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// The application object and the one report of an error that leaves an event handler.
#pragma once

#include <exception>
#include <initializer_list>

#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QMessageBox>
#include <QWidget>

#include "platform/checked.h"

namespace df {

// The caption of the main window and the About box, and the title of the error report.
inline constexpr char kProgramCaption[] = "Druckflieger nach Velkmar";

// Shows `text` as plain text in a modal message box titled with the program's
// caption, with `explanation` below it; text a user typed never turns into
// markup or pictures. The text can be selected, and Ctrl+C copies the box.
void ShowMessage(QMessageBox::Icon icon, const QString& text, const QString& explanation = {});

// Shows the error's German message in a modal message box, with `explanation`
// below it; the program goes on. A button held down (a stepper arrow
// repeating) is let go first, as the box takes the mouse from it, so that its
// repeat cannot pile up boxes.
void ReportError(const std::exception& error, const QString& explanation = {});

// An action of `owner` named `name`, whose `shortcuts` work anywhere in its
// window once it is added to a widget there.
QAction* NewWindowAction(QObject* owner, const char* name, const QString& text,
                         const QList<QKeySequence>& shortcuts);
// A separator at the end of the context menu of each of `widgets`.
void AddMenuSeparator(std::initializer_list<QWidget*> widgets);

// Brings a window frame whole onto the available area of its screen with the
// least move: the designed position stays where the frame fits. A frame larger
// than the area keeps its top-left corner (title bar, system menu) on it.
QPoint FitOnScreen(const QRect& frame, const QRect& available);

// The window's frame on the screen; before the window manager has framed a
// window that will get a frame, a title bar's and borders' worth is assumed.
QRect FrameOf(const QWidget& window);

// Brings a window whole into `available`: a window larger than it shrinks to
// it where it can, then it moves the least.
void KeepWhole(QWidget& window, const QRect& available);
// KeepWhole on the available area of the window's screen.
void KeepWhole(QWidget& window);

// Runs the body of an event handler. An error that leaves it is reported here
// and never reaches Qt's event loop. Every handler starts from clear
// floating-point flags, since Qt's own arithmetic between events may leave some set.
template <typename Body> void Guarded(Body&& body) noexcept {
    try {
        ClearFpuFlags();
        body();
    } catch (const std::exception& error) {
        ReportError(error);
    }
}

// The resources of the window program (About text, icon); needed once before use.
void InitUiResources();

// The program's icon, drawn from its SVG at the usual icon sizes.
QIcon ProgramIcon();

// Loads the program's fonts and Qt's German texts (context menus, dialogs)
// whatever the system language, and sets the program's icon; reports what an
// event handler let escape all the same, as a backstop behind Guarded; keeps
// every dialog whole on the screen when it is shown; gives the popups the zoom
// of the window that becomes active.
class Application : public QApplication {
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace df
