/*
 * The window's controls are two choosers, a table on `model_`, a trend chart and a strip of
 * buttons. `read` clears everything, then starts a job on `reading_` that fills a History it
 * shares through `pending_`. Progress signals move the bar. The finished signal reaches
 * `showRead`, which moves the result into `read_`. `showKind` then puts the chosen kind's rows
 * into the model and spans the unreadable rows. `showTrend` works out the trend from the model's
 * rows, so the table, the chart, the copy text and the printed page all follow the same filter.
 */
#include "HistoryWindow.h"

#include "OperatorPrompts.h"
#include "PdfExport.h"
#include "TrendView.h"

#include "analysis/HistoryTable.h"
#include "analysis/PushDetectionSettings.h"
#include "analysis/SubjectHistory.h"
#include "render/Surface.h"
#include "render/TrendChart.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

namespace qv::app {

namespace {

// The size is passed, so the view need not end in a null character.
QString text(std::string_view s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

QPushButton* addButton(QHBoxLayout& row, const QString& label, const char* name)
{
    auto* button = new QPushButton(label);
    button->setObjectName(QLatin1String(name));
    row.addWidget(button);
    return button;
}

// The register names the subject's folder of this program
// (<subject>/QUORVALENTA); the history looks from the subject's own.
std::filesystem::path subjectFolderOf(const std::filesystem::path& programFolder)
{
    // Example: "/d/S/QUORVALENTA/" stays with its trailing separator and an empty filename.
    // Stepping up once gives "/d/S/QUORVALENTA", and the parent of that is "/d/S". Without that
    // step, a trailing separator would give the program folder itself.
    std::filesystem::path folder = programFolder.lexically_normal();
    if (folder.filename().empty())
        folder = folder.parent_path();
    return folder.parent_path();
}

} // namespace

HistoryWindow::HistoryWindow(OperatorPrompts& prompts, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , prompts_(prompts)
    , printing_(std::make_unique<ReportPrinting>(
          this, [this](QPainter& painter, double pixelsPerMm, int) {
              return printPage(painter, pixelsPerMm);
          }))
{
    setObjectName(QStringLiteral("historyWindow"));
    resize(1280, 760);

    figure_ = new QComboBox;
    figure_->setObjectName(QStringLiteral("historyFigure"));
    // Items are added in `HistoryFigure` order, so `showTrend` turns the index straight into a
    // figure.
    for (std::size_t f = 0; f < analysis::kHistoryFigureCount; ++f)
        figure_->addItem(text(analysis::figureName(analysis::HistoryFigure(f))));
    // Set before the connect on the next line, so `showTrend` does not run while `trendView_` is
    // still null.
    figure_->setCurrentIndex(int(analysis::HistoryFigure::Power));
    connect(figure_, &QComboBox::currentIndexChanged, this, &HistoryWindow::showTrend);
    auto* chooser = new QHBoxLayout;
    auto* figureLabel = new QLabel(QStringLiteral("&Figure:"));
    figureLabel->setBuddy(figure_);
    chooser->addWidget(figureLabel);
    chooser->addWidget(figure_);
    kind_ = new QComboBox;
    kind_->setObjectName(QStringLiteral("historyKind"));
    // Item order matches `kKinds` in `showKind`: both kinds, then force, then power.
    kind_->addItems({ QStringLiteral("Force and power tests"), QStringLiteral("Force tests"),
        QStringLiteral("Power tests") });
    connect(kind_, &QComboBox::currentIndexChanged, this, &HistoryWindow::showKind);
    auto* kindLabel = new QLabel(QStringLiteral("&Kind:"));
    kindLabel->setBuddy(kind_);
    chooser->addWidget(kindLabel);
    chooser->addWidget(kind_);
    chooser->addStretch();

    table_ = new QTableView;
    table_->setObjectName(QStringLiteral("historyTable"));
    table_->setModel(&model_);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setWordWrap(false);
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setStretchLastSection(true);
    // a season has thousands of rows: widths from the first ones
    table_->horizontalHeader()->setResizeContentsPrecision(200);
    // Rows are a little taller than the font.
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);

    trendView_ = new TrendView;
    trendView_->setObjectName(QStringLiteral("historyTrend"));
    connect(trendView_, &TrendView::pointClicked, this, &HistoryWindow::chooseDot);

    // the table's twenty columns take the window's width, the chart is
    // under it
    auto* split = new QSplitter(Qt::Vertical);
    split->addWidget(table_);
    split->addWidget(trendView_);
    // The table and the chart start at equal heights.
    split->setSizes({ 340, 340 });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(chooser);
    layout->addWidget(split, 1);
    layout->addWidget(createButtons());

    // `HistoryReading` posts both signals to this window's thread, so these slots may touch the
    // widgets.
    connect(&reading_, &HistoryReading::progress, this, &HistoryWindow::showProgress);
    connect(&reading_, &HistoryReading::finished, this, &HistoryWindow::showRead);
}

// `printing_` is destroyed first and `reading_` last among the members. `HistoryReading`'s
// destructor stops and joins the thread.
HistoryWindow::~HistoryWindow() = default;

QWidget* HistoryWindow::createButtons()
{
    auto* strip = new QWidget;
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    progress_ = new QProgressBar;
    progress_->setObjectName(QStringLiteral("historyProgress"));
    // %v and %m are the bar's value and maximum, which `showProgress` sets to files done and
    // total.
    progress_->setFormat(QStringLiteral("%v of %m files"));
    row->addWidget(progress_);
    // Hidden except while a read runs; `read` shows it and `showRead` hides it again.
    cancel_ = addButton(*row, QStringLiteral("Cancel"), "historyCancel");
    connect(cancel_, &QPushButton::clicked, this, &HistoryWindow::cancel);
    status_ = new QLabel;
    status_->setObjectName(QStringLiteral("historyStatus"));
    row->addWidget(status_, 1);
    connect(addButton(*row, QStringLiteral("Copy All"), "historyCopyAll"), &QPushButton::clicked,
        this, &HistoryWindow::copyAll);
    connect(addButton(*row, QStringLiteral("Print..."), "historyPrint"), &QPushButton::clicked,
        this, [this] { printing_->print(); });
    connect(addButton(*row, QStringLiteral("Print Preview"), "historyPreview"),
        &QPushButton::clicked, this, [this] { printing_->preview(); });
    connect(addButton(*row, QStringLiteral("Export PDF..."), "historyExportPdf"),
        &QPushButton::clicked, this, &HistoryWindow::exportPdf);
    connect(addButton(*row, QStringLiteral("Close"), "historyClose"), &QPushButton::clicked, this,
        &QWidget::close);
    return strip;
}

void HistoryWindow::read(const std::filesystem::path& programFolder, const std::string& subjectName,
    const analysis::PushDetectionSettings& detection, const std::filesystem::path& cachePath)
{
    programFolder_ = programFolder;
    subjectName_ = subjectName;
    stamp_ = analysis::detectionStamp(detection);
    setWindowTitle(QStringLiteral("History - %1").arg(QString::fromStdString(subjectName)));
    status_->clear();
    // nothing of an earlier read stays, it may be another subject's
    read_ = {};
    // An empty History empties the table. The spans still set for the old unreadable rows are
    // cleared next.
    model_.fill({});
    table_->clearSpans();
    // Works out the trend of no rows, so the chart is emptied too.
    showTrend();
    progress_->setRange(0, 0); // busy until the files are counted
    progress_->show();
    cancel_->show();
    // The job writes only into this shared History, not into the window's members. `pending_`
    // keeps the other share for `showRead`. If another read starts, `start` first joins the
    // earlier job, and that job's finished post is then ignored, so `showRead` takes this read's
    // History.
    auto history = std::make_shared<analysis::History>();
    pending_ = history;
    // Everything is captured by value, because the job runs after `read` has returned.
    reading_.start([history, subjectFolder = subjectFolderOf(programFolder), detection, cachePath](
                       std::stop_token stop, const HistoryReading::Progress& progress) {
        // folders that cannot be listed come first, as the companion lists them
        std::vector<analysis::UnreadableFile> unlisted;
        // Folders that cannot be listed are put in `unlisted` instead of stopping the read.
        const std::vector<std::filesystem::path> files
            = analysis::historyFiles(subjectFolder, &unlisted);
        analysis::HistoryOptions options;
        options.detection = detection;
        options.cachePath = cachePath;
        // The reference to `progress` is only used during `readHistory` below, while the job's
        // parameter is still alive.
        options.progress
            = [&progress](std::size_t done, std::size_t total) { progress(int(done), int(total)); };
        *history = analysis::readHistory(files, options, stop);
        history->unreadable.insert(history->unreadable.begin(), unlisted.begin(), unlisted.end());
    });
}

void HistoryWindow::cancel()
{
    reading_.cancel();
    // A second click has nothing to add; `showRead` enables the button again.
    cancel_->setEnabled(false);
}

void HistoryWindow::showProgress(int done, int total)
{
    // A nonzero total ends the busy display set in `read`.
    progress_->setRange(0, total);
    progress_->setValue(done);
}

void HistoryWindow::showRead(bool cancelled)
{
    progress_->hide();
    cancel_->hide();
    cancel_->setEnabled(true);
    // `pending_` was set by the `read` whose finished signal this is.
    analysis::History history = std::move(*pending_);
    pending_.reset();
    QStringList notes;
    // A stop asked for through the token, and a History that reports itself cancelled, get the
    // same note.
    if (cancelled || history.cancelled)
        notes << QStringLiteral("Cancelled: the files read so far are shown");
    if (!history.unreadable.empty())
        notes << (history.unreadable.size() == 1
                ? QStringLiteral("1 file cannot be read")
                : QStringLiteral("%1 files cannot be read").arg(history.unreadable.size()));
    if (!history.cacheError.empty())
        notes << QStringLiteral("results not kept for next time: %1")
                     .arg(QString::fromStdString(history.cacheError));
    status_->setText(notes.join(QStringLiteral("; ")));
    // `read_` keeps every row; the kind chooser only filters what the model gets.
    read_ = std::move(history);
    showKind();
    emit readFinished();
}

void HistoryWindow::showKind()
{
    // The index is clamped, so -1 from an empty chooser takes the first entry, both kinds.
    constexpr std::array<std::optional<analysis::TestKind>, 3> kKinds { std::nullopt,
        analysis::TestKind::Force, analysis::TestKind::Power };
    model_.fill(
        analysis::ofKind(read_, kKinds[std::size_t(std::clamp(kind_->currentIndex(), 0, 2))]));
    table_->clearSpans();
    // Each unreadable row's reason cell spans from `kReasonColumn` to the last column. With twenty
    // columns, that is columns 2 to 19.
    for (int row = 0; row < model_.rowCount(); ++row)
        if (model_.isUnreadable(row))
            table_->setSpan(row, HistoryRowsModel::kReasonColumn, 1,
                model_.columnCount() - HistoryRowsModel::kReasonColumn);
    table_->resizeColumnsToContents();
    // The trend is worked out again from the filtered rows.
    showTrend();
}

void HistoryWindow::showTrend()
{
    trend_ = analysis::computeTrend(
        model_.history().rows, analysis::HistoryFigure(std::max(0, figure_->currentIndex())));
    trendView_->setTrend(trend_, subjectName_, stamp_);
}

void HistoryWindow::chooseDot(std::size_t point)
{
    // An index from the view beyond the points is ignored.
    if (point >= trend_.points.size())
        return;
    const analysis::TrendPoint& dot = trend_.points[point];
    // The signal counts attempts from 0, so 1 is taken off the dot's attempt.
    emit attemptChosen(QString::fromStdString(dot.file.string()), dot.attempt - 1);
}

void HistoryWindow::copyAll()
{
    // Only the filtered attempts are copied; unreadable files are left out.
    const std::string copied = analysis::historyCopyText(model_.history().rows);
    QGuiApplication::clipboard()->setText(QString::fromStdString(copied));
}

int HistoryWindow::printPage(QPainter& painter, double devicePixelsPerMm)
{
    // The same trend, subject name and stamp as the chart on screen.
    render::Surface paper = render::Surface::paper(painter, devicePixelsPerMm);
    render::drawTrendPage(paper, { &trend_, subjectName_, stamp_ });
    return 1;
}

void HistoryWindow::exportPdf()
{
    const std::string_view figure = analysis::figureName(trend_.figure);
    const QString proposed
        = QDir(QString::fromStdString(programFolder_.string()))
              .filePath(QStringLiteral("history-%1.pdf")
                            .arg(text(figure.substr(0, figure.find(" (")))
                                     .toLower()
                                     .replace(QLatin1Char(' '), QLatin1Char('-'))));
    // Any problem is shown to the operator; success says nothing.
    const PdfExportOutcome outcome = exportPdfPages(prompts_, proposed, printing_->pages());
    if (!outcome.problem.isEmpty())
        prompts_.message(outcome.problem);
}

void HistoryWindow::closeEvent(QCloseEvent* event)
{
    // the thread must not outlive what it reports to
    reading_.cancel();
    // The thread is only asked to stop here. It is joined when `reading_` is destroyed or a new
    // read starts.
    QWidget::closeEvent(event);
}

} // namespace qv::app
