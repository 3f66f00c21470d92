/*
 * Presents a History as a flat table: first one row per attempt in the order of `history_.rows`,
 * then one row per unreadable file. `fill` swaps in a History and works out every attempt's cells
 * once. `data` picks `attemptData` or `unreadableData` by checking whether the row index lies past
 * the attempts. For attempts, only the display role reads the cached cells; the tooltip reads the
 * path from the History itself. Header titles are broken onto two lines at their middle space.
 */
#include "HistoryRowsModel.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QPalette>

#include <cstdlib>
#include <utility>

namespace qv::app {

namespace {

// Shows the file name only; its tooltip gives the whole path.
constexpr int kFileColumn = 1;
// This column and every one after it hold figures and are right-aligned.
constexpr int kFirstNumberColumn = 3;

// `fromStdString` reads the path's narrow string as UTF-8.
QString pathText(const std::filesystem::path& file)
{
    return QString::fromStdString(file.string());
}

} // namespace

// Between begin and end of the reset, attached views hold no indexes into the old rows. `cells_`
// is rebuilt in the order of `history_.rows`, so `cells_[i]` always belongs to `rows[i]`.
void HistoryRowsModel::fill(analysis::History history)
{
    beginResetModel();
    history_ = std::move(history);
    cells_.clear();
    cells_.reserve(history_.rows.size());
    for (const analysis::HistoryRow& row : history_.rows)
        cells_.push_back(analysis::historyCells(row));
    endResetModel();
}

// With 5 attempts and 2 unreadable files, rows 5 and 6 are unreadable, while row 7 is past the end
// and counts as neither.
bool HistoryRowsModel::isUnreadable(int row) const
{
    return row >= int(history_.rows.size()) && row < rowCount();
}

int HistoryRowsModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: children of any valid index have no rows.
    return parent.isValid() ? 0 : int(history_.rows.size() + history_.unreadable.size());
}

int HistoryRowsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(analysis::kHistoryColumnCount);
}

QVariant HistoryRowsModel::data(const QModelIndex& index, int role) const
{
    // Neither branch below checks the row again.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    return isUnreadable(index.row()) ? unreadableData(index.row(), index.column(), role)
                                     : attemptData(index.row(), index.column(), role);
}

QVariant HistoryRowsModel::attemptData(int row, int column, int role) const
{
    // This row is below `history_.rows.size()`, so it is also in range of `cells_`.
    const analysis::HistoryCells& cells = cells_[std::size_t(row)];
    switch (role) {
    case Qt::DisplayRole:
        // the date column says when; the folder would only repeat it
        if (column == kFileColumn)
            return QFileInfo(pathText(history_.rows[std::size_t(row)].file)).fileName();
        return QString::fromStdString(cells[std::size_t(column)]);
    case Qt::ToolTipRole:
        return column == kFileColumn ? pathText(history_.rows[std::size_t(row)].file) : QVariant();
    case Qt::TextAlignmentRole:
        return column >= kFirstNumberColumn ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                            : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant HistoryRowsModel::unreadableData(int row, int column, int role) const
{
    // Unreadable rows come after the attempts, so the attempt count is taken off. Example: with 5
    // attempts, row 6 is `unreadable[1]`.
    const analysis::UnreadableFile& file
        = history_.unreadable[std::size_t(row) - history_.rows.size()];
    switch (role) {
    case Qt::DisplayRole:
        if (column == kFileColumn)
            return QFileInfo(pathText(file.file)).fileName();
        // The window spans this cell over every later column, so the reason has room.
        if (column == kReasonColumn)
            return QString::fromStdString(file.reason);
        return {};
    case Qt::ToolTipRole:
        // Every column but the file's gives the reason, including the spanned ones.
        return column == kFileColumn ? pathText(file.file) : QString::fromStdString(file.reason);
    case Qt::ForegroundRole:
        // The disabled text brush greys the whole row.
        return QGuiApplication::palette().brush(QPalette::Disabled, QPalette::Text);
    default:
        return {};
    }
}

QVariant HistoryRowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and roles other than display get nothing, so the default is used.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0
        || section >= columnCount())
        return {};
    const std::string_view title = analysis::kHistoryColumns[std::size_t(section)];
    QString text = QString::fromUtf8(title.data(), qsizetype(title.size()));
    // on two lines, broken at the space nearest the middle: a column of
    // figures is then as wide as half its title, and the twenty columns fit
    // beside the trend
    qsizetype best = -1;
    // Each space is scored by `|size - 2*at|`, its distance from the middle. For "Mean power per
    // kg" (17 characters, spaces at 4, 10 and 14) the scores are 9, 3 and 11, giving "Mean
    // power\nper kg". On a tie the strict `<` keeps the earlier space.
    for (qsizetype at = text.indexOf(QLatin1Char(' ')); at >= 0;
         at = text.indexOf(QLatin1Char(' '), at + 1))
        if (best < 0 || std::abs(text.size() - 2 * at) < std::abs(text.size() - 2 * best))
            best = at;
    // `best` is -1 when there is no space. A space at 0 would leave an empty first line.
    if (best > 0)
        text[best] = QLatin1Char('\n');
    return text;
}

} // namespace qv::app
