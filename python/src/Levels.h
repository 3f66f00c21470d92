#pragma once

#include "analysis/PushDetectionSettings.h"

#include <pybind11/pybind11.h>

// The push detection's levels and rules from a call's keyword arguments,
// named as the companion's options are (enter_level for --enter-level).
namespace qv::python {

namespace py = pybind11;

// The defaults with each level given in `levels` in its place; a value out
// of its range raises ValueError, a name that is none of them TypeError.
analysis::PushDetectionSettings detectionSettings(const py::dict& levels);

} // namespace qv::python
