#pragma once

namespace qv::app {

// Command identifiers; menu items, toolbar buttons, dialog-bar controls and
// the view's own commands are routed by these numbers.
namespace cmd {
inline constexpr int FileNew = 57600;
inline constexpr int Open = 57601;
inline constexpr int PrintSetup = 57606;
inline constexpr int Print = 57607;
inline constexpr int PrintPreview = 57609;
inline constexpr int About = 57664;
inline constexpr int Exit = 57665;
inline constexpr int SubjectInfo = 32771;
inline constexpr int Perform = 32772;
inline constexpr int Check = 32773;
inline constexpr int Calibration = 32774;
inline constexpr int Save = 32781;
inline constexpr int PowerPerform = 32782;
inline constexpr int GraphSetup = 32783;
inline constexpr int Digital = 32785;
inline constexpr int BarGraph = 32786;
inline constexpr int CurveGraph = 32787;
inline constexpr int TestTick = 32790;
inline constexpr int Summary = 32820;
inline constexpr int HCalculReport = 32821;
inline constexpr int ResetView = 32822;
inline constexpr int OpenPower = 32824;
inline constexpr int RepetitionReport = 32825;
inline constexpr int DiagnoseGraph = 32830;
inline constexpr int History = 32840;
inline constexpr int PushesReport = 32851;
inline constexpr int CompareWith = 32861;
inline constexpr int FitAxes = 32862;
inline constexpr int AthleteScreen = 32863;
inline constexpr int Targets = 32864;

// Dialog bar 140 (curve graph)
inline constexpr int Zoom = 32813;
inline constexpr int CursorRightLeft = 32814;
inline constexpr int CursorRightRight = 32815;
inline constexpr int CursorLeftLeft = 32816;
inline constexpr int CursorLeftRight = 32817;
inline constexpr int Y1Parameter = 1069;
inline constexpr int Y2Parameter = 1071;
inline constexpr int Repetition = 1076;
inline constexpr int Cut = 1078;

// Dialog bar 138 (digital report)
inline constexpr int IntervalSelector = 32801;
inline constexpr int CopyAll = 32810;
inline constexpr int Copy = 32811;
inline constexpr int ExportXml = 32812;

// Dialog bar 144 (test)
inline constexpr int Start = 1074;
inline constexpr int Stop = 1047;
inline constexpr int ExitTest = 1073;
inline constexpr int Ignore = 1077;
inline constexpr int SpeedField = 1042;

// Dialog bar 139 (bar graph)
inline constexpr int BarPrevious = 1044;
inline constexpr int BarNext = 1045;
} // namespace cmd

// Dialog bar templates.
namespace bar {
inline constexpr int Digital = 138;
inline constexpr int BarGraph = 139;
inline constexpr int CurveGraph = 140;
inline constexpr int Test = 144;
} // namespace bar

} // namespace qv::app
