#pragma once

#include <filesystem>
#include <functional>
#include <string>

class QPainter;

namespace qv::render {

// The one page of a report filed as PDF: A4 with 10 mm margins at 600 dpi.
// `draw` paints the page on a painter whose origin is the margins' top-left
// corner. The file is written through a temporary file, so a failed write
// leaves an earlier file in place. False (and `error` says why) when it
// cannot be written.
bool writePdfPage(const std::filesystem::path& path,
    const std::function<void(QPainter& painter, double devicePixelsPerMm)>& draw,
    std::string* error = nullptr);

// The same page as the bytes of a PDF file, for a caller that writes them
// itself; false (and `error` says why) when the page could not be started.
bool pdfPageBytes(const std::function<void(QPainter& painter, double devicePixelsPerMm)>& draw,
    std::string& bytes, std::string* error = nullptr);

} // namespace qv::render
