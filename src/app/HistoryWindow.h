#pragma once

#include "HistoryReading.h"
#include "HistoryRowsModel.h"
#include "ReportPrinting.h"

#include "analysis/PushDetectionSettings.h"
#include "analysis/Trend.h"

#include <QWidget>

#include <filesystem>
#include <memory>
#include <string>

class QComboBox;
class QLabel;
class QPainter;
class QProgressBar;
class QPushButton;
class QTableView;

namespace qv::app {

class OperatorPrompts;
class TrendView;

// Subject > History: every attempt of the subject's measurements in a
// table, and the trend of one figure over the season beside it. The files
// are read off the window's thread; the window answers meanwhile.
class HistoryWindow : public QWidget {
    Q_OBJECT
public:
    HistoryWindow(OperatorPrompts& prompts, QWidget* parent = nullptr);
    ~HistoryWindow() override;

    // Reads the measurements in the dated folders of `programFolder` (the
    // subject's folder of this program, as the register names it), results
    // kept in `cachePath`.
    void read(const std::filesystem::path& programFolder, const std::string& subjectName,
        const analysis::PushDetectionSettings& detection, const std::filesystem::path& cachePath);
    bool reading() const { return reading_.running(); }
    // Stops the read; what was read so far is shown.
    void cancel();

    const HistoryRowsModel& rows() const { return model_; }
    const analysis::Trend& trend() const { return trend_; }
    QTableView* table() const { return table_; }
    TrendView* trendView() const { return trendView_; }
    QComboBox* figureChooser() const { return figure_; }
    // Force tests, power tests, or both (the first item).
    QComboBox* kindChooser() const { return kind_; }

    // The readable rows as tab-separated text with their titles, onto the
    // clipboard.
    void copyAll();
    // The trend page as a PDF file.
    void exportPdf();
    // The trend page on a painter whose origin is the printable area's
    // top-left corner; one page.
    int printPage(QPainter& painter, double devicePixelsPerMm);

signals:
    // A dot of the trend was clicked: its file at its attempt (from 0).
    void attemptChosen(const QString& path, int attempt);
    // A read ended, whole or cancelled.
    void readFinished();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* createButtons();
    void showProgress(int done, int total);
    void showRead(bool cancelled);
    void showTrend();
    // The rows of the kind chosen into the table, and their trend.
    void showKind();
    void chooseDot(std::size_t point);

    OperatorPrompts& prompts_;
    HistoryReading reading_;
    HistoryRowsModel model_;
    analysis::History read_; // every row read; the table holds the chosen kind's
    analysis::Trend trend_;
    std::shared_ptr<analysis::History> pending_;
    std::filesystem::path programFolder_;
    std::string subjectName_;
    std::string stamp_; // how the push figures were found
    QTableView* table_ = nullptr;
    TrendView* trendView_ = nullptr;
    QComboBox* figure_ = nullptr;
    QComboBox* kind_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QLabel* status_ = nullptr;
    std::unique_ptr<ReportPrinting> printing_; // the trend page on paper
};

} // namespace qv::app
