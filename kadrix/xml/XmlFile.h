#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace kadrix::xml {

// Windows code page taken for undeclared files that are not UTF-8.
inline constexpr int defaultAnsiCodePage = 1250;

// Reads a whole file into UTF-16 text: byte-order mark, then the declared
// encoding, then a UTF-8 test, else the ANSI code page. Empties `resultLog`
// and records each step; sets the mark bits of `options`. True when the file
// was opened and read.
bool readFileText(const std::filesystem::path& path, std::u16string& text, std::u16string& resultLog,
                  std::uint32_t& options, int ansiCodePage = defaultAnsiCodePage);

// Writes the text with the mark the options ask for, else in the encoding the
// text declares, else UTF-8. Replaces the file through common::replaceFile,
// so a failed write keeps the old file; appends instead when options hold the
// append bit.
// Empties `resultLog` and records each step. True when written.
bool writeFileText(const std::filesystem::path& path, std::u16string_view text, std::u16string& resultLog,
                   std::uint32_t& options, int ansiCodePage = defaultAnsiCodePage);

} // namespace kadrix::xml
