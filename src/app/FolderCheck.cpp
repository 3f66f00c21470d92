/*
 * Tests whether a path lies inside a folder: first by a case-insensitive prefix of the text as
 * written, then by the same prefix test on the file's parent folder and the folder after both are
 * resolved.
 */
#include "FolderCheck.h"

#include <filesystem>
#include <system_error>

namespace qv::app {

namespace {

QString resolved(const std::filesystem::path& path)
{
    std::error_code error;
    // When resolution fails, the lexically normalized path stands in, so "." and ".." segments
    // still collapse.
    const std::filesystem::path real = std::filesystem::weakly_canonical(path, error);
    return QString::fromStdString((error ? path.lexically_normal() : real).string());
}

} // namespace

bool beginsWithFolder(const QString& path, const QString& folder)
{
    return path.startsWith(folder, Qt::CaseInsensitive);
}

bool liesInFolder(const QString& path, const QString& folder)
{
    if (!beginsWithFolder(path, folder))
        return false;
    const std::filesystem::path file(path.toStdString());
    return beginsWithFolder(
        resolved(file.parent_path()), resolved(std::filesystem::path(folder.toStdString())));
}

} // namespace qv::app
