/*
 * Shows each report as a warning box titled "Quorvalenta" over the given parent.
 */
#include "MessageBoxReporter.h"

#include <QMessageBox>

namespace qv::app {

void MessageBoxReporter::report(const std::string& message)
{
    QMessageBox::warning(parent_, QStringLiteral("Quorvalenta"), QString::fromStdString(message));
}

} // namespace qv::app
