/*
 * Sorts a loaded document's first problem into Read, Missing or Damaged, and for damage builds the
 * operator's message naming the file, the line and the reason.
 */
#include "register/Register.h"

#include "register/TextConvert.h"
#include "xml/XmlProblem.h"
#include "xml/XmlText.h"

#include <cerrno>

namespace kadrix::reg {

FileReading Register::fileReading(
    const std::u16string& path, const xml::XmlDocument& document) const
{
    const std::optional<xml::XmlProblem> problem = xml::firstProblem(document);
    if (!problem)
        return {};
    // Only a file that does not exist counts as Missing; any other open error becomes "cannot be
    // read".
    if (problem->line == 0 && problem->fileError == ENOENT)
        return { FileReading::Missing, {} };
    const std::u16string file = readableName(path, ansiCodePage);
    const std::u16string where = problem->line == 0
        ? file + u" cannot be read: "
        : file + u" is damaged at line " + xml::decimalText(std::int64_t(problem->line)) + u": ";
    return { FileReading::Damaged,
        where + problem->reason + u". The file was left as it is; nothing was changed." };
}

} // namespace kadrix::reg
