#pragma once

#include <stdexcept>
#include <string>

namespace qv::python {

// A file the program's reader refuses, or a folder the history cannot take:
// quorvalenta.Error in Python, its message naming the file and the reason.
struct FileError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

} // namespace qv::python
