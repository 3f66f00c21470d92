#include "PdfExport.h"

#include "OperatorPrompts.h"

#include "render/PdfPage.h"

#include <string>

namespace qv::app {

QString exportPdfPages(OperatorPrompts& prompts, const QString& proposed,
    const std::function<int(QPainter& painter, double devicePixelsPerMm, int page)>& draw)
{
    const auto chosen = prompts.saveFileName(
        proposed, QStringLiteral("PDF Files (*.pdf)"), QStringLiteral("pdf"));
    std::string error;
    if (!chosen || render::writePdfPages(chosen->toStdString(), draw, &error))
        return {};
    return QStringLiteral("Cannot write %1: %2").arg(*chosen, QString::fromStdString(error));
}

} // namespace qv::app
