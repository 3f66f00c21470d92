#pragma once

#include "analysis/PushDetectionSettings.h"
#include "core/Workspace.h"

#include <QGuiApplication>

#include <filesystem>
#include <string>

// The printed pages of a report as a PDF, without a window: what `print`
// and `demo` share.
namespace qv::cli {

struct ReportPage {
    std::string report; // curve, digital, summary, diagnose or pushes
    int32_t attempt = 0; // the attempt of the curve graph, digital and pushes reports
    int32_t interval = 1; // ms per row of the digital report
    int32_t cursorLeft = 0; // the curve graph's cursors, 0 <= left < right <= samples
    int32_t cursorRight = 0;
    bool pushes = false; // the curve graph marks each push
    // How pushes are found; every page's footer states it.
    analysis::PushDetectionSettings detection {};
};

// Writes the report's pages of the held measurement to `pdf`; false (and `error`
// says why) when the file cannot be written. Needs a GUI application for
// its text, such as OffscreenApplication.
bool writeReportPdf(core::Workspace& workspace, const ReportPage& page,
    const std::filesystem::path& pdf, std::string& error);

// The same pages as the bytes of a PDF file.
bool reportPdfBytes(
    core::Workspace& workspace, const ReportPage& page, std::string& bytes, std::string& error);

// A GUI application on the offscreen platform, which needs no display.
class OffscreenApplication {
public:
    OffscreenApplication();

private:
    int argc_ = 3;
    char name_[16] = "quorvalenta-cli";
    char platformOption_[10] = "-platform";
    char offscreen_[10] = "offscreen";
    char* argv_[4] = { name_, platformOption_, offscreen_, nullptr };
    QGuiApplication application_;
};

} // namespace qv::cli
