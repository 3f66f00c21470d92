#pragma once

#include "analysis/PushDetectionSettings.h"

#include <pybind11/pybind11.h>

#include <string>
#include <vector>

namespace qv::python {

namespace py = pybind11;

// A subject's history over `paths` (subjects' folders and files) as the
// companion's `history --format csv` lists it: a dict of "columns" (title:
// column), "unreadable" (a list of (path, reason) for what could not be
// taken) and "cache_error" (why the results were not kept, or empty).
// `cacheFolder` empty reads every file and keeps nothing. `progress`
// (None or a callable taking done and total) is called with the
// interpreter's lock, between files; an exception it raises, or Ctrl+C,
// stops the reading after the current file and is raised from here. A
// folder that is no subject's raises FileError before anything is read.
py::dict readSeason(const std::vector<std::string>& paths,
    const analysis::PushDetectionSettings& settings, const std::string& cacheFolder,
    const py::object& progress);

// The per-user cache folder the program and the companion keep their
// results in.
std::string programCacheFolder();

} // namespace qv::python
