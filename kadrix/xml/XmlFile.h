#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace kadrix::xml {

// Windows code page taken for undeclared files that are not UTF-8.
inline constexpr int defaultAnsiCodePage = 1250;

// The most a document file may hold unless the caller allows less.
inline constexpr std::uintmax_t maxFileBytes = std::uintmax_t(1) << 30;

// Reads a whole file into UTF-16 text: byte-order mark, then the declared
// encoding, then a UTF-8 test, else the ANSI code page. Empties `resultLog`
// and records each step; sets the mark bits of `options`. True when the file
// was opened and read. Only a regular file of at most `maxBytes` is read,
// opened without waiting (a FIFO in its place is refused at once); the
// refusal is the log's file_error, with n="0" and its reason as msg.
bool readFileText(const std::filesystem::path& path, std::u16string& text,
    std::u16string& resultLog, std::uint32_t& options, int ansiCodePage = defaultAnsiCodePage,
    std::uintmax_t maxBytes = maxFileBytes);

// How writeFileText puts the bytes on disk: replacing the file through
// common::replaceFile, so a failed write keeps the old file; or as a new
// file not yet flushed (common::writeNewFile), for a file in a folder that
// is renamed into place once flushed with others.
enum class FileWrite { Replace, NewUnflushed };

// Writes the text with the mark the options ask for, else in the encoding the
// text declares, else UTF-8, as `how` says; appends instead when options hold
// the append bit.
// Empties `resultLog` and records each step. True when written.
bool writeFileText(const std::filesystem::path& path, std::u16string_view text,
    std::u16string& resultLog, std::uint32_t& options, int ansiCodePage = defaultAnsiCodePage,
    FileWrite how = FileWrite::Replace);

} // namespace kadrix::xml
