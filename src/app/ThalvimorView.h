#pragma once

#include "ComparedAttempt.h"
#include "CurveCursors.h"
#include "PushMarks.h"

#include "render/CurveGraph.h"
#include "render/CurveGraphScreen.h"
#include "render/Geometry.h"
#include "render/PaperPage.h"
#include "render/ViewLayout.h"

#include <QImage>
#include <QWidget>

#include <cstdint>
#include <memory>

class QPainter;

namespace qv::core {
struct Workspace;
}

namespace qv::app {

class CforceList;
class DialogBarHost;
class OperatorPrompts;

enum class DisplayMode : int32_t {
    None = 0,
    CurveGraph = 1,
    DigitalReport = 2,
    LiveForceTest = 3,
    LivePowerTest = 4,
    SummaryReport = 6,
    DiagnoseGraph = 9,
    PushesReport = 10,
};

// The main view: one report at a time in fixed screen regions; the curve
// graph with its cursors, zoom and cut.
class CThalvimorView : public QWidget {
    Q_OBJECT
public:
    CThalvimorView(core::Workspace& workspace, DialogBarHost& host, QWidget* parent = nullptr);

    DisplayMode displayMode() const { return displayMode_; }
    int32_t y1Quantity() const { return y1Quantity_; }
    int32_t y2Quantity() const { return y2Quantity_; }
    int32_t selectedAttempt() const { return selectedAttempt_; }
    int32_t windowStart() const { return cursors_.windowStart; }
    int32_t windowEnd() const { return cursors_.windowEnd; }
    int32_t cursorLeft() const { return cursors_.left; }
    int32_t cursorRight() const { return cursors_.right; }
    const render::ScaleFactors& scales() const { return scales_; }

    // 32822: no report, no bar.
    void resetView();
    // 32787
    void showCurveGraph();
    // 32785, 32820, 32830: the reports in the results list.
    void showDigitalReport();
    void showSummaryReport();
    void showDiagnoseGraph();
    // Report > Pushes: one row per push of the attempt chosen in the bar,
    // the attempt's figures above the rows.
    void showPushesReport();
    CforceList* forceList() const { return forceList_; }
    int32_t intervalEntry() const { return intervalEntry_; }
    // Where the reports' messages go ("No items were selected!").
    void setPrompts(OperatorPrompts& prompts) { prompts_ = &prompts; }
    // Buttons and drop-down lists of the dialog bars.
    void onBarCommand(int id);
    void onBarSelection(int id, int index);

    // Prepares the live curve graph of a running test (Parts of the test
    // procedures set the window and quantities through this).
    void beginLiveGraph(DisplayMode liveMode, int32_t y1, int32_t y2, int32_t windowEnd);
    // The attempt a running test records into, drawn by the live graph.
    void selectLiveAttempt(int32_t attempt) { selectedAttempt_ = attempt; }
    // While an attempt records, the sample at its count is still being
    // written: full drawings then stop one before it, as the ticks do.
    void setLiveRecording(bool recording) { liveRecording_ = recording; }
    // One tick of a running test: draws the samples after `drawnCount` up to
    // `recordedCount` onto the live graph.
    void extendLiveGraph(int32_t drawnCount, int32_t recordedCount);
    // A full drawing of the live graph (after STOP, say) up to the samples
    // recorded so far.
    void redrawLiveGraph();

    // The pushes marked on the curve graph (View > Pushes).
    const PushMarks& pushMarks() const { return pushMarks_; }
    void setPushesShown(bool shown);
    // Setup > Push detection: asks for the levels and marks with them.
    void editPushDetection();

    // The curve graph's axes of both shown quantities fitted to the samples
    // of the attempt in its window, in the graph settings; false (nothing
    // changed) when the curve graph is not shown.
    bool fitAxes();

    // View > Compare with...: an attempt of another measurement under the
    // curve graph's, until cleared, another measurement is opened or a test
    // starts (both reset the view).
    const ComparedAttempt* comparison() const { return comparison_.get(); }
    void compareWith(
        std::unique_ptr<core::Workspace> measurement, const QString& path, int32_t attempt);
    void clearComparison();

    // The view's picture in screen coordinates (what paintEvent shows), where
    // `exposed` needs painting.
    void paintView(QPainter& painter, const QRegion& exposed);
    // Page `page` (from 0) of the shown report's printed pages, on a painter
    // whose origin is the printable area's top-left corner. Returns how many
    // pages the report has: one, but as many as a digital report's rows need.
    int printPage(QPainter& painter, double devicePixelsPerMm, int page = 0);

signals:
    void comparisonChanged(bool on);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    // The regions at the window's size.
    render::ViewLayout layout() const;
    QSize liveCanvasSize() const;
    // The shown report's list in its place at the view's size.
    void placeList();
    render::CurveGraphInput graphInput() const;
    void selectAttempt(int index);
    void moveCursor(int id);
    void cut();
    // Repaints what moving the cursors from `left`, `right` changed: the
    // readout panel and the old and new cursor lines.
    void repaintCursorRegions(int32_t left, int32_t right);
    void renderLiveCanvas();
    void fillIntervalTable();
    void selectInterval(int index);
    void copyRows(bool all);
    void fillPushesTable();
    // The reports of pushes follow the detection's levels when they change.
    void refreshPushReports();
    void drawDiagnoseView(render::Surface& surface);
    void drawAttemptFigures(render::Surface& surface);
    // Subject, date and the footer's stamp of every printed page.
    render::PageHeading pageHeading() const;
    // A page of a report in the results list and the report's page count;
    // 0 in the other modes.
    int printReportPage(QPainter& painter, double devicePixelsPerMm, int page);

    core::Workspace& ws_;
    DialogBarHost& host_;
    DisplayMode displayMode_ = DisplayMode::None;
    int32_t y1Quantity_ = 0;
    int32_t y2Quantity_ = 1;
    int32_t selectedAttempt_ = 0;
    CurveCursors cursors_;
    int32_t liveDrawn_ = -1;
    bool liveRecording_ = false;
    render::ScaleFactors scales_;
    QImage liveCanvas_;
    render::CurveGraphScreen curveScreen_;
    PushMarks pushMarks_;
    std::unique_ptr<ComparedAttempt> comparison_;
    // Numbers the compared measurements: a new one may take the last one's
    // place in memory, and the kept pictures must tell them apart.
    uint64_t comparisons_ = 0;
    CforceList* forceList_ = nullptr;
    OperatorPrompts* prompts_ = nullptr;
    int32_t intervalEntry_ = 0;
};

} // namespace qv::app
