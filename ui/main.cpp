// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// The program's entry: the application object, the main window, the message loop.
#include "ui/application.h"
#include "ui/main_window.h"

int main(int argc, char** argv) {
    df::Application application(argc, argv);
    df::TForm1 form1;
    form1.show();
    return df::Application::exec();
}
