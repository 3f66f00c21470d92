#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qv::results {

// What a measurement file cut off or damaged inside its attempts still
// holds whole: the bytes of a file with the same subject, body weight and
// calibration and only the attempts that are complete, ended by the file's
// own time stamp when it is there, else by `lostTimeStamp`. Empty when the
// fields before the attempts are not whole or the file is not ours.
std::string salvageMeasurementFile(std::string_view bytes, int32_t lostTimeStamp);

} // namespace qv::results
