// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// The window program's tests: one QtTest class over several files, with a
// started main window as the fixture.
#pragma once

#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>

#include <QDialog>
#include <QImage>
#include <QObject>
#include <QStringList>
#include <QUrl>

#include "ui/main_window.h"

class UiTest : public QObject {
    Q_OBJECT
private slots:
    // test_start.cpp
    void startUpShowsResultsChartsAndButtons_data();
    void startUpShowsResultsChartsAndButtons();
    void splashOutlivesFadeAndClosesByItsTimer();
    void badFieldLeavesEverythingAndWarnsFirst_data();
    void badFieldLeavesEverythingAndWarnsFirst();
    void infoButtonOpensTheLocalFile();
    void closeButtonClosesTheWindow();
    void overflowingStartIsReportedAndProgramGoesOn();
    void errorEscapingAnEventIsReported();

    // test_input_panel.cpp
    void stepperMovesItsFieldByATenth_data();
    void stepperMovesItsFieldByATenth();
    void stepperErrorKeepsField_data();
    void stepperErrorKeepsField();
    void stepperAtItsLimitDoesNothing();
    void massSpinner_data();
    void massSpinner();
    void massOfThousandGramsReadsBack();
    void massFieldTakesDigitsAndOneComma();

    // test_crosshair.cpp
    void crosshairFollowsTheMouse();
    void crosshairPrecondition();

    // test_about.cpp
    void aboutBoxIsCreatedOnceAndKeepsItsText();

    // test_window.cpp
    void resultFieldShowsItsFirstCharacter_data();
    void resultFieldShowsItsFirstCharacter();
    void heldArrowStopsAtTheFirstErrorBox();
    void messageBoxShowsTypedTextPlain();
    void qtTextsAreGerman_data();
    void qtTextsAreGerman();
    void enterPressesTheFocusedButton_data();
    void enterPressesTheFocusedButton();
    void twoLineCaptionsUseWindowsLineMetrics_data();
    void twoLineCaptionsUseWindowsLineMetrics();
    void aboutTextFitsItsViewWithRoomToSpare();
    void windowHasTheProgramIcon();
    void windowStaysOnTheScreen_data();
    void windowStaysOnTheScreen();

    // test_chart_export.cpp
    void chartMenuIsGerman();
    void chartLeavesTheWindowWithoutCrosshair_data();
    void chartLeavesTheWindowWithoutCrosshair();
    void valuesAsGermanCsv_data();
    void valuesAsGermanCsv();
    void failedWriteIsReportedAndLeavesNoFile();
    void failedSaveProposesAWritableFolder_data();
    void failedSaveProposesAWritableFolder();
    void invalidChartIsNotWritten();
    void reportHoldsInputsResultsAndDate();
    void crosshairReadout();
    void copiedChartIsTheOneInFront();

    // test_lesson.cpp
    void cleanup();
    void windowAt100PercentIsAsBefore();
    void zoomScalesTheWholeWindow_data();
    void zoomScalesTheWholeWindow();
    void zoomKeysStepAsFarAsTheScreenHolds();
    void zoomIsRememberedForTheNextStart();
    void fullScreenCentresTheLargestStepThatFits();
    void viewMenuIsInTheContextMenus();
    void resultsOfOtherInputsAreMarked_data();
    void resultsOfOtherInputsAreMarked();
    void chartsAndResultsStayOneRun_data();
    void chartsAndResultsStayOneRun();
    void lightMarkFollowsTheFields();
    void rejectedFieldSaysWhy_data();
    void rejectedFieldSaysWhy();
    void massFieldRefusesKeysAloud_data();
    void massFieldRefusesKeysAloud();
    void massWithADecimalCommaFlies_data();
    void massWithADecimalCommaFlies();
    void noLiftOffNamesItsCause_data();
    void noLiftOffNamesItsCause();
    void optimalFillIsExplainedOnItsCaption();
    void pressureAboveSixBarIsWarnedOf_data();
    void pressureAboveSixBarIsWarnedOf();
    void tabRunsThroughTheInputsToStart();
    void enterInAFieldRunsStart_data();
    void enterInAFieldRunsStart();
    void menuKeysOpenTheChartMenu_data();
    void menuKeysOpenTheChartMenu();
    void menuKeyOnStartOpensTheChartMenu();
    void clickOnSplashSkipsAndTypingWaits();
    void errorBoxesExplainThemselves_data();
    void errorBoxesExplainThemselves();
    void teachingDocumentWithoutViewerIsSaid_data();
    void teachingDocumentWithoutViewerIsSaid();
    void longResultShowsItsWholeTextInItsTooltip();
    void dialogsStayWholeOnTheScreen();

    // test_model_window.cpp
    void modelWindowOpensWithTheLastReadInputs();
    void modelWindowReadsLikeTheMainWindow_data();
    void modelWindowReadsLikeTheMainWindow();
    void modelWindowComparesWithTheMeasurement();
    void modelWindowShowsTheNewestFit();
    void modelWindowZooms();
    void modelWindowStartsAtTheMainZoom();
    void rocketSetRoundTrip();
    void brokenRocketSetChangesNothing_data();
    void brokenRocketSetChangesNothing();
    void modelWindowChartFiles_data();
    void modelWindowChartFiles();
    void modelWindowZoomGeometry_data();
    void modelWindowZoomGeometry();
    void keptRocketsAtTheirLimits();
    void keptRocketsGetFreeDefaultNames();
    void modelWindowCopiesTheChartAsked();
    void closingAsksForUnsavedWork_data();
    void closingAsksForUnsavedWork();
    void olderRocketSetKeepsTheTypedMeasurement();
    void modelWindowCountsTheTimes_data();
    void modelWindowCountsTheTimes();
    void keptRocketsTableAndDeviationExplained();
    void keptNameIsInTheTabChain();
    void modelWindowFitsEachScreen_data();
    void modelWindowFitsEachScreen();
    void modelWindowFuzzed();

    // test_popups.cpp
    void popupsGrowWithTheZoom_data();
    void popupsGrowWithTheZoom();
    void aboutTextGrowsWithTheZoom();
    // test_model_trace.cpp
    void traceRowsAreTheTools_data();
    void traceRowsAreTheTools();
    void brokenTraceChangesNothing_data();
    void brokenTraceChangesNothing();
    void traceStaysInTheSetFile();
};

// The input fields, top to bottom.
inline constexpr const char* kInputNames[] = {"EdVol",    "EdMass",  "EdPress",
                                              "EdDiaRak", "EdDiaDü", "EdCw"};

// Takes the URLs that QDesktopServices would hand to the desktop.
class UrlCatcher : public QObject {
    Q_OBJECT
public slots:
    void Open(const QUrl& url) { urls << url; }

public:
    QList<QUrl> urls;
};

// The main window after its start-up, with both durations 0.
struct StartedForm {
    // Mutable: a test of a const fixture still zooms and answers its dialogs.
    mutable df::TForm1 form{std::chrono::milliseconds(0), std::chrono::milliseconds(0)};

    // The control of that object name; a missing one fails the test.
    template <typename T = QWidget> T& Get(const char* name) const {
        T* control = form.findChild<T*>(QString::fromUtf8(name));
        if (control == nullptr) {
            throw std::runtime_error(std::string("no control named ") + name);
        }
        return *control;
    }
    QString Text(const char* name) const;
    void SetText(const char* name, const QString& text) const;
    // The seven result texts, top to bottom.
    QStringList Results() const;
    // The six input texts, top to bottom.
    QStringList Inputs() const;
    bool FlightTabVisible() const;
    const QImage& Picture(const char* name) const;
};

// Runs `action`; each modal dialog it opens is handed to `onModal`, then
// closed unless `onModal` closed it. Returns how many dialogs opened.
int WithModals(const std::function<void()>& action,
               const std::function<void(QDialog&)>& onModal = {});

// The texts of the message boxes that `action` shows.
QStringList MessagesOf(const std::function<void()>& action);

// Opens the context menu of `control` as a right click does and chooses the
// item of text `item` (without its '&'), or closes the menu unchosen when
// `item` is empty. False when the menu has no such item.
bool ChooseInContextMenu(QWidget& control, const QString& item);
