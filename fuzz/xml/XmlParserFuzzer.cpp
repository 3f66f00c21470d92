#include "DocumentChecks.h"

#include "xml/XmlEncoding.h"

#include <cstring>
#include <string>

// Arbitrary UTF-16 text through the declaration sniffing, the parser,
// navigation and editing.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::u16string text(size / 2, u'\0');
    std::memcpy(text.data(), data, text.size() * 2);
    kadrix::xml::encodingFromText(text);
    for (std::uint32_t options : { 0u, kadrix::xml::optionIgnoreCase }) {
        kadrix::xml::XmlDocument doc;
        doc.setOptions(options);
        doc.setText(text);
        kadrix::xml::exercise(doc);
    }
    return 0;
}
