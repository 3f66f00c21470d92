#include "DocumentChecks.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

std::filesystem::path scratchFile(const char* name)
{
    return std::filesystem::temp_directory_path()
        / ("fuzz_xml_" + std::to_string(::getpid()) + name);
}

} // namespace

// Arbitrary bytes as a file: detection, conversion, parsing, writing back
// with the mark and encoding found, and reading that again.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::filesystem::path input = scratchFile("_in.xml");
    static const std::filesystem::path output = scratchFile("_out.xml");
    if (std::FILE* f = std::fopen(input.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    kadrix::xml::XmlDocument doc;
    doc.loadFile(input);
    kadrix::xml::exercise(doc);
    // Appending to a fresh file writes the same bytes as a replacing save
    // without its fsync, which would dominate the run time.
    std::filesystem::remove(output);
    doc.setOptions(doc.options() | kadrix::xml::optionAppend);
    doc.saveFile(output);
    std::u16string text;
    std::u16string log;
    std::uint32_t options = 0;
    kadrix::xml::readFileText(output, text, log, options);
    return 0;
}
