/*
 * Asks for a PDF file name, writes the pages drawn there, and reports either the written path or a
 * problem text.
 */
#include "PdfExport.h"

#include "OperatorPrompts.h"

#include "render/PdfPage.h"

#include <string>

namespace qv::app {

PdfExportOutcome exportPdfPages(
    OperatorPrompts& prompts, const QString& proposed, const PagePainter& draw)
{
    const auto chosen = prompts.saveFileName(
        proposed, QStringLiteral("PDF Files (*.pdf)"), QStringLiteral("pdf"));
    // Cancelled: both fields empty.
    if (!chosen)
        return {};
    std::string error;
    if (render::writePdfPages(chosen->toStdString(), draw, &error))
        return { *chosen, {} };
    // On failure the written path stays empty and the problem names the file and the renderer's
    // error.
    return { {},
        QStringLiteral("Cannot write %1: %2").arg(*chosen, QString::fromStdString(error)) };
}

} // namespace qv::app
