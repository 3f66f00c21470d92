/*
 * Draws one display mode at a time. displayMode_ decides whether paintEvent copies the live test's
 * off-screen image, hands the curve graph to curveScreen_, or draws a header strip and a report
 * into the fixed regions that layout() derives from the window's size. The dialog bar's buttons
 * and drop-downs come in through onBarCommand and onBarSelection. These act only in the modes they
 * belong to, then repaint the whole view or only the cursor regions. graphInput gathers record,
 * settings, quantities, cursor window, pushes and comparison into the one input every curve
 * drawing uses. The scale factors each drawing returns are kept in scales_, and mouse clicks and
 * later live ticks map samples to pixels through them. During a test, beginLiveGraph,
 * extendLiveGraph and redrawLiveGraph keep an off-screen image that each tick extends rather than
 * redraws.
 */
#include "ThalvimorView.h"

#include "CforceList.h"
#include "CommandIds.h"
#include "DialogBarHost.h"
#include "PushDetectionDlg.h"

#include "core/Workspace.h"
#include "render/AxisFit.h"
#include "render/CursorReadouts.h"
#include "render/GraphStyle.h"
#include "render/HeaderStrip.h"
#include "render/PaperPage.h"
#include "render/Surface.h"
#include "render/ViewLayout.h"

#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>

#include <algorithm>
#include <optional>
#include <utility>

namespace qv::app {

namespace {

QRect widgetRect(const render::Rect& r)
{
    // both edges included: cursor lines lie on the right edge too
    return QRect(QPoint(r.left, r.top), QPoint(r.right, r.bottom));
}

// The Y1 and Y2 parameter lists, by quantity: named as the axes are.
QStringList quantityNames()
{
    // onBarSelection stores the chosen index directly as the quantity, so this order must follow
    // the quantities' numbering.
    return { render::quantityTitle(core::Force), render::quantityTitle(core::Speed),
        render::quantityTitle(core::Power) };
}

} // namespace

CThalvimorView::CThalvimorView(core::Workspace& workspace, DialogBarHost& host, QWidget* parent)
    : QWidget(parent)
    , ws_(workspace)
    , host_(host)
{
    // Qt fills the background white before each paint, so modes that draw nothing leave a blank
    // view.
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    setMinimumSize(render::ViewLayout::kLeastViewWidth, render::ViewLayout::kLeastViewHeight);
    // The list is a child of the view and is deleted with it.
    forceList_ = new CforceList(this);
    // Ctrl+C in a report's list copies the selected rows as Copy does: the
    // summary has no bar and no other copy
    auto* copy = new QShortcut(QKeySequence::Copy, forceList_);
    // The shortcut fires only while the list itself has focus.
    copy->setContext(Qt::WidgetShortcut);
    connect(copy, &QShortcut::activated, this, [this] {
        if (displayMode_ == DisplayMode::DigitalReport || displayMode_ == DisplayMode::PushesReport
            || displayMode_ == DisplayMode::SummaryReport)
            copyRows(false);
    });
}

render::CurveGraphInput CThalvimorView::graphInput() const
{
    render::CurveGraphInput in;
    in.record = &ws_.record;
    in.settings = &ws_.settings.graphSettings;
    in.selectedAttempt = selectedAttempt_;
    in.y1Quantity = y1Quantity_;
    in.y2Quantity = y2Quantity_;
    in.windowStart = cursors_.windowStart;
    in.windowEnd = cursors_.windowEnd;
    // lastIndex defaults to the window's end. In the live modes it is the attempt's sample count
    // instead, one less while recording: a count of 1300 gives 1299, so the sample still being
    // written is never drawn.
    in.lastIndex = cursors_.windowEnd;
    const bool live
        = displayMode_ == DisplayMode::LiveForceTest || displayMode_ == DisplayMode::LivePowerTest;
    // The range check keeps the sampleCount index inside its array.
    if (live && selectedAttempt_ >= 0 && selectedAttempt_ < core::kMaxAttempts)
        in.lastIndex
            = ws_.record.sampleCount[std::size_t(selectedAttempt_)] - (liveRecording_ ? 1 : 0);
    in.cursorLeft = cursors_.left;
    in.cursorRight = cursors_.right;
    // Push marks and the compared attempt are drawn only on the curve graph. The comparison's
    // shift is derived from this attempt's pushes and the current detection levels.
    if (displayMode_ == DisplayMode::CurveGraph && pushMarks_.shown())
        in.pushes = &pushMarks_.of(ws_, selectedAttempt_);
    if (displayMode_ == DisplayMode::CurveGraph && comparison_)
        in.comparison = render::CurveComparison { &comparison_->record(), comparison_->attempt(),
            comparison_->shift(pushMarks_.of(ws_, selectedAttempt_), pushMarks_.detection()),
            comparison_->name() };
    return in;
}

void CThalvimorView::setPushesShown(bool shown)
{
    pushMarks_.setShown(shown);
    update();
}

void CThalvimorView::editPushDetection()
{
    PushDetectionDlg dialog(pushMarks_.detection(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // New levels change both the marks on the graph and the push reports built from them.
    pushMarks_.setDetection(dialog.settings());
    refreshPushReports();
    update();
}

bool CThalvimorView::fitAxes()
{
    // Out of curve-graph mode, or with the selected attempt past the held ones, nothing is
    // touched.
    if (displayMode_ != DisplayMode::CurveGraph || selectedAttempt_ >= ws_.record.attemptCount)
        return false;
    auto& settings = ws_.settings.graphSettings;
    for (const int32_t quantity : { y1Quantity_, y2Quantity_ }) {
        const auto range = render::quantityRange(
            ws_.record, selectedAttempt_, quantity, cursors_.windowStart, cursors_.windowEnd);
        // A quantity with no range in the window, or outside the settings' arrays, keeps its axis;
        // the other is still fitted, and the result is true either way.
        if (!range || quantity < 0 || quantity >= core::kQuantityCount)
            continue;
        const render::AxisFit axis = render::fitAxis(range->low, range->high);
        const auto q = std::size_t(quantity);
        // Written to the graph settings, so the fitted axes last past this view.
        settings.axisMin[q] = axis.min;
        settings.axisMax[q] = axis.max;
        settings.axisStep[q] = axis.step;
    }
    return true;
}

void CThalvimorView::compareWith(
    std::unique_ptr<core::Workspace> measurement, const QString& path, int32_t attempt)
{
    // Pre-increment numbers the first comparison 1, and each later one gets a new number even at a
    // reused address.
    measurement->record.generation = ++comparisons_;
    // Any earlier comparison is replaced, and its measurement is freed.
    comparison_ = std::make_unique<ComparedAttempt>(std::move(measurement), path, attempt);
    update();
    emit comparisonChanged(true);
}

void CThalvimorView::clearComparison()
{
    if (!comparison_)
        return;
    comparison_.reset();
    update();
    emit comparisonChanged(false);
}

void CThalvimorView::resetView()
{
    clearComparison();
    displayMode_ = DisplayMode::None;
    host_.hideDialogBar();
    forceList_->hideList();
    // Dropping the canvas forces a full drawing the next time a live graph is painted.
    liveCanvas_ = QImage();
    update();
}

void CThalvimorView::showCurveGraph()
{
    auto& record = ws_.record;
    // Storage past the held attempts keeps an older measurement's samples.
    if (displayMode_ == DisplayMode::CurveGraph || record.attemptCount < 1
        || record.sampleCount[0] == 0)
        return;
    auto& settings = ws_.settings.graphSettings;
    // A force test always shows force and speed, over the stored choice; a power test keeps the
    // stored quantities.
    if (record.powerTest == 0) {
        settings.y1Quantity = core::Force;
        settings.y2Quantity = core::Speed;
    }
    y1Quantity_ = settings.y1Quantity;
    y2Quantity_ = settings.y2Quantity;
    selectedAttempt_ = 0;
    // The window opens on the whole of the first attempt.
    cursors_.showWhole(record.sampleCount[0]);

    host_.showDialogBar(bar::CurveGraph);
    forceList_->hideList();
    QStringList attempts;
    // The list is capped at the attempt storage, and its labels count from 1, so the drop-down
    // index equals the attempt index.
    for (int i = 1; i <= std::min<int32_t>(record.attemptCount, core::kMaxAttempts); ++i)
        attempts << QStringLiteral("Attempt No. %1").arg(i);
    host_.fillDropDown(cmd::Repetition, attempts, 0);
    host_.fillDropDown(cmd::Y1Parameter, quantityNames(), y1Quantity_);
    host_.fillDropDown(cmd::Y2Parameter, quantityNames(), y2Quantity_);
    displayMode_ = DisplayMode::CurveGraph;
    liveCanvas_ = QImage();
    // repaint paints at once rather than queueing an update.
    repaint();
}

void CThalvimorView::onBarCommand(int id)
{
    const bool listed
        = displayMode_ == DisplayMode::DigitalReport || displayMode_ == DisplayMode::PushesReport;
    // In the list reports Copy works before the curve-graph check; the summary report copies only
    // through the shortcut.
    if (listed && (id == cmd::Copy || id == cmd::CopyAll)) {
        copyRows(id == cmd::CopyAll);
        return;
    }
    if (displayMode_ != DisplayMode::CurveGraph)
        return;
    switch (id) {
    case cmd::Zoom:
        cursors_.zoom();
        repaint();
        break;
    case cmd::CursorLeftLeft:
    case cmd::CursorLeftRight:
    case cmd::CursorRightLeft:
    case cmd::CursorRightRight:
        moveCursor(id);
        break;
    case cmd::Cut:
        cut();
        break;
    default:
        break;
    }
}

void CThalvimorView::onBarSelection(int id, int index)
{
    // A negative index means no entry is chosen and is ignored.
    if (index < 0)
        return;
    auto& settings = ws_.settings.graphSettings;
    switch (id) {
    case cmd::Y1Parameter:
        // The quantity is kept in the settings too, so showCurveGraph and fitAxes use it later.
        y1Quantity_ = settings.y1Quantity = index;
        break;
    case cmd::Y2Parameter:
        y2Quantity_ = settings.y2Quantity = index;
        break;
    case cmd::IntervalSelector:
        selectInterval(index);
        break;
    case cmd::Repetition:
        selectAttempt(index);
        break;
    default:
        return;
    }
    repaint();
}

void CThalvimorView::selectAttempt(int index)
{
    if (index >= core::kMaxAttempts)
        return;
    selectedAttempt_ = index;
    // Only the curve graph resets its window to the whole attempt; the reports refill their tables
    // instead.
    if (displayMode_ == DisplayMode::CurveGraph) {
        cursors_.showWhole(ws_.record.sampleCount[std::size_t(index)]);
    }
    if (displayMode_ == DisplayMode::DigitalReport)
        fillIntervalTable();
    if (displayMode_ == DisplayMode::PushesReport)
        fillPushesTable();
}

void CThalvimorView::moveCursor(int id)
{
    // The old positions are kept so the repaint covers both the old and the new cursor lines.
    const int32_t left = cursors_.left;
    const int32_t right = cursors_.right;
    std::optional<CurveCursors::Step> step;
    switch (id) {
    case cmd::CursorLeftLeft:
        step = CurveCursors::Step::LeftLeft;
        break;
    case cmd::CursorLeftRight:
        step = CurveCursors::Step::LeftRight;
        break;
    case cmd::CursorRightLeft:
        step = CurveCursors::Step::RightLeft;
        break;
    case cmd::CursorRightRight:
        step = CurveCursors::Step::RightRight;
        break;
    default:
        return;
    }
    cursors_.step(*step);
    repaintCursorRegions(left, right);
}

void CThalvimorView::cut()
{
    if (cursors_.cut(ws_.record, selectedAttempt_))
        repaint();
}

void CThalvimorView::repaintCursorRegions(int32_t left, int32_t right)
{
    // Only the region that cursorStepRegion derives is repainted, not the whole view.
    repaint(
        render::CurveGraphScreen::cursorStepRegion(layout(), graphInput(), scales_, left, right));
}

void CThalvimorView::mousePressEvent(QMouseEvent* event)
{
    const bool left = event->button() == Qt::LeftButton;
    const bool right = event->button() == Qt::RightButton;
    if (displayMode_ != DisplayMode::CurveGraph || (!left && !right))
        return;
    const QPoint p = event->position().toPoint();
    const render::Rect plot = layout().curvePlot();
    // Clicks above or below the plot are ignored. sampleAt maps the x coordinate through the last
    // drawing's scale and may find no sample.
    if (p.y() < plot.top || p.y() >= plot.bottom)
        return;
    const std::optional<int64_t> s
        = cursors_.sampleAt(p.x(), plot.left, plot.right, scales_.pixelsPerSample);
    if (!s)
        return;
    const int32_t oldLeft = cursors_.left;
    const int32_t oldRight = cursors_.right;
    bool moved = false;
    // Ctrl with the left button spans both cursors over the push under the pointer, if one is
    // there.
    if (left && event->modifiers().testFlag(Qt::ControlModifier)) {
        // the push under the pointer, so the readouts give its integral and average
        if (const auto push = pushMarks_.pushAt(ws_, selectedAttempt_, *s))
            moved = cursors_.span(push->onset, push->end);
    } else if (left) {
        moved = cursors_.placeLeft(*s);
    } else {
        moved = cursors_.placeRight(*s);
    }
    // When no cursor moved, nothing is repainted.
    if (!moved)
        return;
    repaintCursorRegions(oldLeft, oldRight);
}

void CThalvimorView::beginLiveGraph(DisplayMode liveMode, int32_t y1, int32_t y2, int32_t windowEnd)
{
    displayMode_ = liveMode;
    forceList_->hideList();
    y1Quantity_ = y1;
    y2Quantity_ = y2;
    // The window is set to span windowEnd samples, the attempt's full length, before the first
    // drawing.
    cursors_.showWhole(windowEnd);
    liveCanvas_ = QImage();
    repaint();
}

void CThalvimorView::extendLiveGraph(int32_t drawnCount, int32_t recordedCount)
{
    if (displayMode_ != DisplayMode::LiveForceTest && displayMode_ != DisplayMode::LivePowerTest)
        return;
    // The first tick after the canvas was dropped draws everything. Later ticks paint only the new
    // samples onto the kept image, and only the plot's region is updated.
    if (liveCanvas_.isNull()) {
        renderLiveCanvas();
    } else {
        QPainter painter(&liveCanvas_);
        auto surface = render::Surface::screen(painter);
        render::extendCurveGraph(
            surface, layout().curvePlot(), graphInput(), scales_, drawnCount, recordedCount);
    }
    update(widgetRect(layout().curvePlot()));
}

void CThalvimorView::redrawLiveGraph()
{
    liveCanvas_ = QImage();
    repaint();
}

void CThalvimorView::renderLiveCanvas()
{
    // The canvas is at least the least view size and starts white, like the widget's background.
    liveCanvas_ = QImage(liveCanvasSize(), QImage::Format_RGB32);
    liveCanvas_.fill(Qt::white);
    QPainter painter(&liveCanvas_);
    auto surface = render::Surface::screen(painter);
    const render::ViewLayout laid = layout();
    if (ws_.record.resultsReady)
        render::drawHeaderStrip(surface, laid.headerStrip(),
            { selectedAttempt_, ws_.subjectDetails.name, ws_.record.testDateTime });
    // The scales from this full drawing are the ones extendCurveGraph uses for the samples each
    // tick adds.
    scales_ = render::drawCurveGraph(surface, laid.curvePlot(), graphInput());
}

render::ViewLayout CThalvimorView::layout() const
{
    // the window's chrome keeps its size: the view grows as the window does
    const QWidget* frame = window();
    // The layout follows the top-level window's size, not the view's own.
    return render::ViewLayout::ofWindow(frame->width(), frame->height());
}

QSize CThalvimorView::liveCanvasSize() const
{
    return size().expandedTo(
        QSize(render::ViewLayout::kLeastViewWidth, render::ViewLayout::kLeastViewHeight));
}

void CThalvimorView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The report list is placed again at each new size.
    placeList();
}

void CThalvimorView::paintView(QPainter& painter, const QRegion& exposed)
{
    std::optional<render::HeaderStripInput> header;
    if (ws_.record.resultsReady)
        header = render::HeaderStripInput { selectedAttempt_, ws_.subjectDetails.name,
            ws_.record.testDateTime };
    // The curve graph paints through curveScreen_ with the exposed region. With the attempt past
    // the held ones it falls to the plain path, where the switch draws nothing for it.
    if (displayMode_ == DisplayMode::CurveGraph && selectedAttempt_ < ws_.record.attemptCount) {
        scales_ = curveScreen_.paint(painter, size(), layout(), graphInput(), header, exposed);
        return;
    }
    auto surface = render::Surface::screen(painter);
    if (header)
        render::drawHeaderStrip(surface, layout().headerStrip(), *header);
    switch (displayMode_) {
    case DisplayMode::LiveForceTest:
    case DisplayMode::LivePowerTest:
        scales_ = render::drawCurveGraph(surface, layout().curvePlot(), graphInput());
        break;
    case DisplayMode::DiagnoseGraph:
        drawDiagnoseView(surface);
        break;
    case DisplayMode::PushesReport:
        drawAttemptFigures(surface);
        break;
    default:
        break;
    }
}

void CThalvimorView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    if (displayMode_ == DisplayMode::LiveForceTest || displayMode_ == DisplayMode::LivePowerTest) {
        // A canvas drawn at an older widget size is drawn again before it is shown.
        if (liveCanvas_.isNull() || liveCanvas_.size() != liveCanvasSize())
            renderLiveCanvas();
        painter.drawImage(0, 0, liveCanvas_);
        return;
    }
    paintView(painter, event->region());
}

int CThalvimorView::printPage(QPainter& painter, double devicePixelsPerMm, int page)
{
    // A nonzero page count means a listed report printed this page.
    if (const int pages = printReportPage(painter, devicePixelsPerMm, page))
        return pages;
    // The other modes print a single page, with nothing on it unless the curve graph shows a held
    // attempt.
    if (displayMode_ != DisplayMode::CurveGraph || selectedAttempt_ >= ws_.record.attemptCount)
        return 1;
    auto paper = render::Surface::paper(painter, devicePixelsPerMm);
    // The printed page takes the cursors too, so its readouts match the screen.
    render::drawCurveGraphPage(paper, pageHeading(),
        { &ws_.record, selectedAttempt_, y1Quantity_, y2Quantity_, cursors_.left, cursors_.right },
        graphInput());
    return 1;
}

} // namespace qv::app
