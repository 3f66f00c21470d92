#pragma once

#include <QString>

namespace qv::app {

// The file name Save proposes when none was given: "test" and one more than
// the highest number a test of the day carries in `folder` (either file
// type), with `extension` (".qvd"); test1 in an empty or missing folder.
QString nextTestName(const QString& folder, const QString& extension);

} // namespace qv::app
