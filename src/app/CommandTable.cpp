/*
 * Holds the main window's commands in one fixed table and decides when each of them may run.
 * commandTable and findCommand give the table to whatever builds the menus, the prompts and the
 * tooltips. toolbarLayout gives the button order, with 0 as a separator. commandEnabled decides
 * from the record's idle and ready flags, and from whether the record holds a power test.
 */
#include "CommandTable.h"

#include "CommandIds.h"

#include <array>

namespace qv::app {

namespace {

// Every id appears only once, so findCommand's first match is the only match. A null popup means
// no menu item is built from this entry's popup.
constexpr std::array kCommands {
    CommandInfo { cmd::Open, "&File", "&Open Force", "Ctrl+O", "Open an quorvalenta file",
        "Open quorvalenta" },
    CommandInfo {
        cmd::OpenPower, "&File", "Open Power", nullptr, "Open lumetra file", "Open Power" },
    CommandInfo { cmd::Save, "&File", "Save", nullptr, "File Save", " File Save" },
    CommandInfo {
        cmd::Print, "&File", "&Print...", "Ctrl+P", "Print the active document", "Print" },
    CommandInfo { cmd::PrintPreview, "&File", "Print Pre&view", nullptr, "Display full pages",
        "Print Preview" },
    CommandInfo { cmd::PrintSetup, "&File", "P&rint Setup...", nullptr,
        "Change the printer and printing options", "Print Setup" },
    CommandInfo { cmd::Exit, "&File", "E&xit", nullptr,
        "Quit the application; prompts to save documents", "Exit" },
    CommandInfo {
        cmd::SubjectInfo, "Subject", "Subject Info", nullptr, "Subject Info", "Subject Info" },
    CommandInfo { cmd::History, "Subject", "History", nullptr,
        "The subject's measurements over the season", "History" },
    CommandInfo { cmd::Perform, "Exercise", "Perform", nullptr, "Force perform", "Force perform" },
    CommandInfo {
        cmd::PowerPerform, "Exercise", "Power perform", nullptr, "Power perform", "Power perform" },
    CommandInfo { cmd::Check, "Exercise", "Check", nullptr, "Check", "Check" },
    CommandInfo { cmd::Digital, "Report", "Digital", nullptr, "Digital report", "Digital report" },
    CommandInfo {
        cmd::CurveGraph, "Report", "Curve graph", nullptr, "Curve graph ", " Curve graph" },
    CommandInfo { cmd::DiagnoseGraph, "Report", "Diagnose graph", nullptr, "Diagnose Graph",
        "Diagnose Graph" },
    CommandInfo { cmd::Summary, "Report", "Summary", nullptr, "Summary report", "Summary report" },
    CommandInfo { cmd::PushesReport, "Report", "Pushes", nullptr,
        "Pushes report: every push of an attempt with its figures", "Pushes report" },
    CommandInfo { cmd::GraphSetup, "Setup", "Graph setup", nullptr, "Graph setup", "Graph setup" },
    CommandInfo {
        cmd::Calibration, "Calibration", "Calibration", nullptr, "Calibration", "Calibration" },
    CommandInfo {
        cmd::About, "About", "&About", nullptr, "Program information and version", "About" },
    // in the View menu, which places it itself
    CommandInfo { cmd::CompareWith, nullptr, "Compare with...", nullptr,
        "Lay an attempt of another measurement under the curve graph", "Compare with" },
    CommandInfo { cmd::FitAxes, nullptr, "Fit axes", nullptr,
        "Set the shown quantities' axes to the attempt on the curve graph", "Fit axes" },
    CommandInfo { cmd::AthleteScreen, nullptr, "Athlete screen", nullptr,
        "The skater's screen: each push's figures as it ends", "Athlete screen" },
    // in the Setup menu, after its own items
    CommandInfo { cmd::Targets, nullptr, "Targets...", nullptr,
        "The coach's bands for peak force, stroke rate and asymmetry", "Targets" },
    // issued by the program itself, by no menu item or button
    CommandInfo { cmd::BarGraph, nullptr, "Bar graph", nullptr, "Bar graph ", "Bar graph" },
    CommandInfo { cmd::HCalculReport, nullptr, "h-calcul report", nullptr, "h-calcul report",
        "h-calcul report" },
    CommandInfo { cmd::RepetitionReport, nullptr, "Repetition report", nullptr, "Repetition report",
        "Repetition report" },
};

// No command id is 0, so a separator can never be taken for a command. Open Power, Power perform
// and the View and Setup additions have no button.
constexpr std::array kToolbar { cmd::Open, cmd::Save, cmd::Print, 0, cmd::SubjectInfo, cmd::History,
    0, cmd::Perform, cmd::Check, 0, cmd::Digital, cmd::CurveGraph, cmd::DiagnoseGraph, cmd::Summary,
    cmd::GraphSetup, 0, cmd::Calibration, 0, cmd::About };

} // namespace

std::span<const CommandInfo> commandTable()
{
    return kCommands;
}

// A linear search over the static array. The pointer it returns stays valid for the program's run,
// and an id not in the table, such as FileNew or TestTick, gives null.
const CommandInfo* findCommand(int id)
{
    for (const CommandInfo& c : kCommands)
        if (c.id == id)
            return &c;
    return nullptr;
}

std::span<const int> toolbarLayout()
{
    return kToolbar;
}

bool commandEnabled(int id, const core::MeasurementRecord& record)
{
    // The record stores the flags as integers; any nonzero value counts as set.
    const bool idle = record.testIdle != 0;
    const bool ready = record.resultsReady != 0;
    switch (id) {
    case cmd::Open:
    case cmd::OpenPower:
    case cmd::Save:
    case cmd::Print:
    case cmd::SubjectInfo:
    case cmd::Perform:
    case cmd::PowerPerform:
    case cmd::Check:
    case cmd::Calibration:
    case cmd::GraphSetup:
    case cmd::About:
    case cmd::History: // and only with a valid subject, which the frame knows
        return idle;
    case cmd::Digital:
    case cmd::CurveGraph:
    case cmd::Summary:
    case cmd::DiagnoseGraph:
    case cmd::CompareWith:
    case cmd::FitAxes:
    case cmd::PushesReport:
        // Reports and the graph tools need a finished test and results to show.
        return idle && ready;
    case cmd::BarGraph:
        // The bar graph needs a force test with at least one repetition and ready results. It does
        // not look at testIdle, so it can be enabled while a test runs.
        return record.powerTest == 0 && record.repetitionCount >= 1 && ready;
    default:
        // Every command not listed, such as Exit, Print Setup, Print Preview, Athlete screen,
        // Targets and the dialog-bar commands, is always enabled.
        return true;
    }
}

} // namespace qv::app
