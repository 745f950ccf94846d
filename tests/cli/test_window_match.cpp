// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// The tool and the window: the same inputs, typed into the window after its
// start-up, give the same result texts, exit status and message in both.
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include <QLineEdit>

#include <gtest/gtest.h>

#include "cli_tool.h"
#include "model/fields.h"
#include "model/input_reasons.h"
#include "platform/checked.h"
#include "platform/errors.h"
#include "road/options.h"
#include "road/road.h"
#include "ui/application.h"
#include "ui/main_window.h"

namespace df {
namespace {

class WindowEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "df_test";
        static char* argv[] = {name, nullptr};
        app_ = std::make_unique<Application>(argc, argv);
        Application::setQuitOnLastWindowClosed(false);
    }
    void TearDown() override { app_.reset(); }

private:
    std::unique_ptr<Application> app_;
};

const auto* const kWindow = ::testing::AddGlobalTestEnvironment(new WindowEnvironment);

constexpr const char* kInputNames[] = {"EdVol", "EdMass", "EdPress", "EdDiaRak", "EdDiaDü", "EdCw"};
constexpr const char* kResultNames[] = {"EdOptFill", "EdHmax",  "EdVel",   "EdTtot",
                                        "EdTasc",    "EdTdesc", "EdVtouch"};

struct WindowRun {
    std::string report;               // the seven result fields as the tool prints them
    std::optional<std::string> error; // the message the window reports
};

// A fresh window (its start-up Start included), the texts typed in, Start clicked.
WindowRun InWindow(const InputTexts& texts) {
    TForm1 form{std::chrono::milliseconds(0), std::chrono::milliseconds(0)};
    for (std::size_t i = 0; i < kInputFieldCount; ++i) {
        form.findChild<QLineEdit*>(QString::fromUtf8(kInputNames[i]))
            ->setText(QString::fromStdString(texts[i]));
    }
    WindowRun run;
    try {
        ClearFpuFlags(); // as the window's handlers do
        form.BtnStartClick();
    } catch (const Error& e) {
        run.error = e.what();
    }
    for (std::size_t i = 0; i < kResultFieldCount; ++i) {
        run.report += OneLineCaption(kResultCaptions[i]) + '\t' +
                      form.findChild<QLineEdit*>(kResultNames[i])->text().toStdString() + '\n';
    }
    return run;
}

TEST(WindowMatch, SameInputsSameTextsStatusAndMessage) {
    const InputTexts cases[] = {
        {"1,5", "214", "6,0", "9,0", "2,2", "0,7"},
        {"2,0", "150", "4,0", "10,0", "2,2", "0,5"},
        {"1,5", "214", "0,5", "9,0", "2,2", "0,7"},
        // No lift-off: the window keeps the start-up run's fill and thrust time.
        {"1,5", "5000", "0,5", "9,0", "2,2", "0,7"},
        {"1,5", "214", "0,01", "9,0", "2,2", "0,7"},
        {"0,2", "2000", "1,0", "9,0", "2,2", "0,7"},
        // Errors in Simulate, in the reading, in the charts.
        {"1,5", "214", "6,0", "9,0", "1E-30", "0,7"},
        {"1E39", "214", "6,0", "9,0", "2,2", "0,7"},
        {"1,5", "214", "6,0", "1E-20", "2,2", "0,7"},
        {"1,5", "214", "1E20", "9,0", "2,2", "0,7"},
        {"1000", "214", "6,0", "9,0", "2,2", "0,7"},
        {"1,5", "214", "6,0", "9,0", "2,2", "1E-6"},
        // Rejected fields: the window keeps its start-up texts.
        {"1.5", "214", "6,0", "9,0", "2,2", "0,7"},
        {"1,5", "214", "6,0", "9,0", "2,2", "abc"},
        {"1,5", "214", "6,0", "-9", "2,2", "0,7"},
    };
    const WindowRun startUp = InWindow(DefaultInputTexts());
    for (const InputTexts& texts : cases) {
        QStringList options;
        std::string shown;
        for (const InputOption& option : kInputOptions) {
            options << QString("--%1=%2").arg(option.name,
                                              QString::fromStdString(texts[Index(option.field)]));
        }
        shown = options.join(' ').toStdString();
        const WindowRun window = InWindow(texts);
        const ToolRun tool = RunTool(options);
        if (tool.status == kExitRejected) {
            EXPECT_EQ(window.report, startUp.report) << shown;
            EXPECT_EQ(tool.out, "") << shown;
            // A number too large for its field: the window reports the bare
            // overflow, the tool names the field.
            if (tool.err.find("Wert zu groß") != std::string::npos) {
                EXPECT_EQ(window.error, std::string(OverflowError().what())) << shown;
            } else {
                EXPECT_FALSE(window.error) << shown << ": " << *window.error;
            }
            continue;
        }
        // The tool prints the texts once the Start wrote them, the window shows them.
        if (!tool.out.empty()) {
            EXPECT_EQ(tool.out, window.report) << shown;
        } else {
            EXPECT_EQ(window.report, startUp.report) << shown;
        }
        EXPECT_EQ(tool.status, window.error ? kExitFailed : kExitSuccess) << shown << tool.err;
        // A rocket that stays down: where the window's flight chart fails, the tool says why.
        if (tool.err != kPrefix + std::string(kGroundedMessage) + "\n") {
            EXPECT_EQ(tool.err, window.error ? kPrefix + *window.error + "\n" : "") << shown;
        } else {
            EXPECT_TRUE(window.error) << shown;
        }
    }
}

} // namespace
} // namespace df
