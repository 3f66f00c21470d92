#pragma once

#include <cstdint>
#include <string_view>

namespace qv::results {

// A file type offered by the open and save dialogs.
struct FileType {
    std::string_view filter; // "Quorvalenta Files (*.qvd)|*.qvd||"
    std::string_view nameFilter; // the dialog's form: "Quorvalenta Files (*.qvd)"
    std::string_view defaultExtension; // ".qvd"
};

inline constexpr FileType kForceFileType { "Quorvalenta Files (*.qvd)|*.qvd||",
    "Quorvalenta Files (*.qvd)", ".qvd" };
inline constexpr FileType kPowerFileType { "Corvane Files (*.cv2)|*.cv2||", "Corvane Files (*.cv2)",
    ".cv2" };

// The two open commands: Open (force data) and Open Power.
enum class OpenCommand { Open, OpenPower };

// The type Save offers for the held data.
const FileType& saveFileType(int32_t powerTest);

// The type the open dialog of a command offers.
const FileType& openFileType(OpenCommand command);

// `powerTest` as a command sets it just before the file is read.
int32_t powerTestBeforeRead(OpenCommand command);

// `powerTest` after a successful read: Open clears it again, Open Power
// keeps it set. After a failed read the flag stays as set before the read.
int32_t powerTestAfterRead(OpenCommand command);

} // namespace qv::results
