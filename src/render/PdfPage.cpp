/*
 * Renders report pages into an in-memory A4 PDF at 600 dpi with 10 mm margins, asking the caller
 * to draw page 0 first to learn the page count. writePdfPages then hands the bytes to replaceFile.
 */
#include "PdfPage.h"

#include "common/SafeWrite.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>

namespace qv::render {

bool pdfPagesBytes(const std::function<int(QPainter&, double devicePixelsPerMm, int page)>& draw,
    std::string& bytes, std::string* error)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
        writer.setResolution(600);
        writer.setCreator(QStringLiteral("Quorvalenta"));
        QPainter painter;
        if (!painter.begin(&writer)) {
            if (error)
                *error = "the PDF page could not be started";
            return false;
        }
        // Example: 600 / 25.4 ≈ 23.62 device pixels per millimetre.
        const double pixelsPerMm = writer.resolution() / 25.4;
        // The page count is only known once page 0 has been drawn; a count of 0 or 1 adds no
        // further pages.
        const int pages = draw(painter, pixelsPerMm, 0);
        for (int page = 1; page < pages; ++page) {
            writer.newPage();
            draw(painter, pixelsPerMm, page);
        }
    }
    const QByteArray& pdf = buffer.data();
    bytes.assign(pdf.constData(), static_cast<std::size_t>(pdf.size()));
    return true;
}

bool writePdfPages(const std::filesystem::path& path,
    const std::function<int(QPainter&, double devicePixelsPerMm, int page)>& draw,
    std::string* error)
{
    std::string bytes;
    // The short-circuit calls replaceFile only when the bytes were produced, so a failed render
    // leaves the file untouched.
    return pdfPagesBytes(draw, bytes, error) && common::replaceFile(path, bytes, error);
}

} // namespace qv::render
