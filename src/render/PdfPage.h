#pragma once

#include <filesystem>
#include <functional>
#include <string>

class QPainter;

namespace qv::render {

// The pages of a report filed as PDF: A4 with 10 mm margins at 600 dpi.
// `draw` paints page `page` (from 0) on a painter whose origin is the
// margins' top-left corner and returns how many pages the report has. The
// file is written through a temporary file, so a failed write leaves an
// earlier file in place. False (and `error` says why) when it cannot be
// written.
bool writePdfPages(const std::filesystem::path& path,
    const std::function<int(QPainter& painter, double devicePixelsPerMm, int page)>& draw,
    std::string* error = nullptr);

// The same pages as the bytes of a PDF file, for a caller that writes them
// itself; false (and `error` says why) when the pages could not be started.
bool pdfPagesBytes(
    const std::function<int(QPainter& painter, double devicePixelsPerMm, int page)>& draw,
    std::string& bytes, std::string* error = nullptr);

} // namespace qv::render
