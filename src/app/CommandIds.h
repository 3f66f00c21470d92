#pragma once

namespace qv::app {

// Command identifiers; menu items, toolbar buttons, dialog-bar controls and
// the view's own commands are routed by these numbers.
namespace cmd {
inline constexpr int FileNew = 57600; // a new, empty measurement (no menu item)
inline constexpr int Open = 57601; // File > Open Force: a force test (*.qvd)
inline constexpr int PrintSetup = 57606; // File > Print Setup: the printer and the page
inline constexpr int Print = 57607; // File > Print: the shown report on paper
inline constexpr int PrintPreview = 57609; // File > Print Preview
inline constexpr int About = 57664; // About > About: the program and its version
inline constexpr int Exit = 57665; // File > Exit
inline constexpr int SubjectInfo = 32771; // Subject > Subject Info: the tested subject's details
inline constexpr int Perform = 32772; // Exercise > Perform: the force test
inline constexpr int Check = 32773; // Exercise > Check: the unit's live values
inline constexpr int Calibration = 32774; // Calibration > Calibration: its three steps
inline constexpr int Save = 32781; // File > Save: the measurement into the subject's folder
inline constexpr int PowerPerform
    = 32782; // Exercise > Power perform: the power test, weighed first
inline constexpr int GraphSetup = 32783; // Setup > Graph setup: the curve graph's axes
inline constexpr int Digital = 32785; // Report > Digital: the attempt's interval means
inline constexpr int BarGraph = 32786; // the bar graph of an attempt, issued by the program
inline constexpr int CurveGraph = 32787; // Report > Curve graph: force, speed and power in time
inline constexpr int TestTick = 32790; // the running test's timer, issued by no menu item
inline constexpr int Summary = 32820; // Report > Summary: the attempts' results side by side
inline constexpr int HCalculReport = 32821; // the h-calcul report, issued by the program
inline constexpr int ResetView = 32822; // the view shows the held measurement afresh
inline constexpr int OpenPower = 32824; // File > Open Power: a power test (*.cv2)
inline constexpr int RepetitionReport = 32825; // the repetition report, issued by the program
inline constexpr int DiagnoseGraph
    = 32830; // Report > Diagnose graph: power and force against speed
inline constexpr int History = 32840; // Subject > History: the subject's season
inline constexpr int PushesReport = 32851; // Report > Pushes: each push of the attempt
inline constexpr int CompareWith
    = 32861; // View > Compare with: another day's attempt under this one
inline constexpr int FitAxes = 32862; // View > Fit axes: the axes to the shown attempt
inline constexpr int AthleteScreen = 32863; // View > Athlete screen: the skater's live figures
inline constexpr int Targets = 32864; // Setup > Targets: the coach's bands for the figures

// Dialog bar 140 (curve graph)
inline constexpr int Zoom = 32813; // the window becomes the span between the cursors
inline constexpr int CursorRightLeft = 32814; // the right cursor one sample left
inline constexpr int CursorRightRight = 32815; // the right cursor one sample right
inline constexpr int CursorLeftLeft = 32816; // the left cursor one sample left
inline constexpr int CursorLeftRight = 32817; // the left cursor one sample right
inline constexpr int Y1Parameter = 1069; // the quantity on the left axis
inline constexpr int Y2Parameter = 1071; // the quantity on the right axis
inline constexpr int Repetition = 1076; // the attempt shown
inline constexpr int Cut = 1078; // the attempt keeps the samples between the cursors

// Dialog bar 138 (digital report)
inline constexpr int IntervalSelector = 32801; // the interval of the means
inline constexpr int CopyAll = 32810; // every row onto the clipboard
inline constexpr int Copy = 32811; // the selected rows onto the clipboard
inline constexpr int ExportXml = 32812; // the report as the spreadsheet program's document

// Dialog bar 144 (test)
inline constexpr int Start = 1074; // START: recording begins
inline constexpr int Stop = 1047; // STOP: the attempt ends
inline constexpr int ExitTest = 1073; // EXIT: the test ends, its attempts kept
inline constexpr int Ignore = 1077; // IGNORE: the last attempt is dropped
inline constexpr int SpeedField = 1042; // the belt speed typed for the power test

// Dialog bar 139 (bar graph)
inline constexpr int BarPrevious = 1044; // the previous attempt's bars
inline constexpr int BarNext = 1045; // the next attempt's bars
} // namespace cmd

// Dialog bar templates.
namespace bar {
inline constexpr int Digital = 138;
inline constexpr int BarGraph = 139;
inline constexpr int CurveGraph = 140;
inline constexpr int Test = 144;
} // namespace bar

} // namespace qv::app
