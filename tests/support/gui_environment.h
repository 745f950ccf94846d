// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// A QGuiApplication for the whole test binary: text and fonts need one.
#pragma once

#include <memory>

#include <QGuiApplication>

#include <gtest/gtest.h>

namespace df {

class GuiEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "df_test";
        static char* argv[] = {name, nullptr};
        app_ = std::make_unique<QGuiApplication>(argc, argv);
    }
    void TearDown() override { app_.reset(); }

private:
    std::unique_ptr<QGuiApplication> app_;
};

// Registers the environment once per binary; use as `const auto* const kGui = WithGui();`.
inline ::testing::Environment* WithGui() {
    static ::testing::Environment* const environment =
        ::testing::AddGlobalTestEnvironment(new GuiEnvironment);
    return environment;
}

} // namespace df
