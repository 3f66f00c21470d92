/*
 * Test helpers for files: a temporary directory owned by one object, plus whole-file writing and
 * reading in binary mode, so exactly the given bytes go in and come out.
 */
#pragma once

#include "xml/XmlEncoding.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace kadrix::xml {

// A fresh directory removed with everything in it at the end of the test.
class ScratchDir {
public:
    ScratchDir()
    {
        std::string pattern
            = (std::filesystem::temp_directory_path() / "kadrixxml.XXXXXX").string();
        // mkdtemp replaces the XXXXXX in the buffer in place and creates the directory.
        path_ = ::mkdtemp(pattern.data());
    }
    // Removes the directory and all it holds; copying is deleted so only one object ever removes
    // it.
    ~ScratchDir() { std::filesystem::remove_all(path_); }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

inline void writeBytes(const std::filesystem::path& path, std::string_view bytes)
{
    std::ofstream(path, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string readBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

} // namespace kadrix::xml
