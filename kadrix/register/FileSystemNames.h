#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace kadrix::reg {

// Names and paths as the file system gives them, carried in the register's
// UTF-16 text without loss: a name that is UTF-8 is decoded; in one that is
// not (an archive from an older installation, windows-1250 bytes), every
// byte from 0x80 up is kept as the unpaired surrogate U+DC00 + byte.
std::u16string fileSystemName(std::string_view bytes);
// The bytes again: the inverse of fileSystemName.
std::string fileSystemBytes(std::u16string_view text);
// The file-system path of a register text.
std::filesystem::path fsPath(std::u16string_view text);

// A name as the operator reads it: kept bytes decoded in the ANSI code page.
std::u16string readableName(std::u16string_view text, int ansiCodePage);

} // namespace kadrix::reg
