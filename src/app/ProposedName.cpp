/*
 * Proposes the next test file name. It scans a folder's file names for test<N>.qvd or test<N>.cv2
 * (case-insensitive, N up to 9 digits) and adds one to the highest N.
 */
#include "ProposedName.h"

#include <QDir>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace qv::app {

QString nextTestName(const QString& folder, const QString& extension)
{
    static const QRegularExpression testFile(
        QStringLiteral("^test(\\d{1,9})\\.(qvd|cv2)$"), QRegularExpression::CaseInsensitiveOption);
    int highest = 0;
    const QStringList names
        = folder.isEmpty() ? QStringList() : QDir(folder).entryList(QDir::Files);
    for (const QString& name : names) {
        const QRegularExpressionMatch match = testFile.match(name);
        if (match.hasMatch())
            highest = std::max(highest, match.captured(1).toInt());
    }
    // For example, test3.QVD and test7.cv2 give "test8" followed by the extension. An empty folder
    // string, or no matching file, gives test1.
    return QStringLiteral("test%1%2").arg(highest + 1).arg(extension);
}

} // namespace qv::app
