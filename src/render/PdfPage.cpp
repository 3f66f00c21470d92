#include "PdfPage.h"

#include "common/SafeWrite.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>

namespace qv::render {

bool pdfPageBytes(const std::function<void(QPainter&, double devicePixelsPerMm)>& draw,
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
        draw(painter, writer.resolution() / 25.4);
    }
    const QByteArray& pdf = buffer.data();
    bytes.assign(pdf.constData(), static_cast<std::size_t>(pdf.size()));
    return true;
}

bool writePdfPage(const std::filesystem::path& path,
    const std::function<void(QPainter&, double devicePixelsPerMm)>& draw, std::string* error)
{
    std::string bytes;
    return pdfPageBytes(draw, bytes, error) && common::replaceFile(path, bytes, error);
}

} // namespace qv::render
