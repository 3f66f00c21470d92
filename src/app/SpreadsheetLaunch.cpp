/*
 * Writes the rows as a spreadsheet document under a fixed file name in the data directory, then
 * opens it. It uses the program named in the settings, or the desktop's handler for the file type
 * when none is named. Each failure returns a message that includes the path, and success returns
 * an empty string.
 */
#include "SpreadsheetLaunch.h"

#include "results/SpreadsheetExport.h"

#include <QDesktopServices>
#include <QProcess>
#include <QSettings>
#include <QUrl>

namespace qv::app {

QString exportToSpreadsheet(std::span<const results::RowTexts> rows, const std::string& subjectName,
    int32_t testDateTime, const std::filesystem::path& dataDirectory)
{
    const std::filesystem::path path = dataDirectory / std::string(results::kExportFileName);
    const QString shownPath = QString::fromStdString(path.string());
    std::string error;
    // An early return here means the old file at the path is never opened as if it were this
    // export.
    if (!results::writeSpreadsheetDocument(
            path, results::spreadsheetDocument(subjectName, testDateTime, rows), &error))
        return QStringLiteral("Cannot write %1: %2").arg(shownPath, QString::fromStdString(error));

    const QString program
        = QSettings().value(QString::fromLatin1(kSpreadsheetProgramKey)).toString();
    // A missing or empty setting leaves opening to the desktop's file association.
    if (program.isEmpty()) {
        if (!QDesktopServices::openUrl(QUrl::fromLocalFile(shownPath)))
            return QStringLiteral("No program opened %1").arg(shownPath);
    } else if (!QProcess::startDetached(program, { shownPath })) {
        return QStringLiteral("Cannot start %1 to open %2").arg(program, shownPath);
    }
    return {};
}

} // namespace qv::app
