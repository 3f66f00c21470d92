#pragma once

#include "xml/XmlDocument.h"

#include <cstddef>
#include <optional>
#include <string>

namespace kadrix::xml {

// Why a document that was loaded cannot be taken whole: the file's own
// failure (line 0; `fileError` its errno, 0 for a refusal such as "not a
// regular file") or the first place where it is not well-formed, with its
// line counted from 1.
struct XmlProblem {
    std::size_t line = 0;
    std::u16string reason;
    int fileError = 0;
};

// The document's first problem, none when it is well-formed: the reader's
// file error, markup the parser could not take (a tag cut short, an element
// never closed, an end tag that closes nothing, no root or two), or a bare
// "&" in text, which a hand-edited "Beta & Co" leaves. The engine reads such
// a document all the same; a writer must not take it for the whole file.
std::optional<XmlProblem> firstProblem(const XmlDocument& document);

} // namespace kadrix::xml
