// quorvalenta._quorvalenta: the program's reader, push analysis and history
// for the Python package around it (python/quorvalenta), which turns what
// this gives into datetimes and pandas DataFrames.
#include "FileError.h"
#include "Levels.h"
#include "OpenedMeasurement.h"
#include "Season.h"

#include "results/MeasurementFile.h"

#include <pybind11/stl.h>

namespace py = pybind11;
using qv::python::OpenedMeasurement;

// Builds the _quorvalenta module. Every function that takes `levels` turns the dict into detection
// settings on each call, so a wrong level name or value fails that call and nothing else.
PYBIND11_MODULE(_quorvalenta, m)
{
    m.doc() = "The program's own reader, push analysis and history (see the quorvalenta package).";
    m.attr("__version__") = QV_PROGRAM_VERSION;
    m.attr("DEFAULT_CODE_PAGE") = std::string(qv::results::kDefaultLegacyCodePage);
    // FileError reaches Python as quorvalenta's Error, a subclass of OSError, so callers can catch
    // a refused file as they would any failed open.
    py::register_exception<qv::python::FileError>(m, "Error", PyExc_OSError);

    py::class_<OpenedMeasurement>(m, "OpenedMeasurement",
        "A measurement file as the program reads it, with its attempts' arrays.")
        .def(py::init<std::string, const std::string&>(), py::arg("path"), py::arg("code_page"))
        .def_property_readonly("path", &OpenedMeasurement::path)
        .def_property_readonly("kind", &OpenedMeasurement::kind)
        .def_property_readonly("test_date_time", &OpenedMeasurement::testDateTime)
        .def_property_readonly("subject", &OpenedMeasurement::subject)
        .def_property_readonly("calibration", &OpenedMeasurement::calibration)
        .def_property_readonly("body_weight", &OpenedMeasurement::bodyWeight)
        .def_property_readonly("attempts", &OpenedMeasurement::attempts)
        .def(
            "pushes",
            [](OpenedMeasurement& self, std::optional<int> attempt, const py::dict& levels) {
                // A None `attempt` analyses every attempt the file holds; a number counts from 1,
                // as OpenedMeasurement::pushes checks it.
                return self.pushes(attempt, qv::python::detectionSettings(levels));
            },
            py::arg("attempt"), py::arg("levels"))
        .def(
            "summary",
            [](OpenedMeasurement& self, const py::dict& levels) {
                return self.summary(qv::python::detectionSettings(levels));
            },
            py::arg("levels"));

    // `progress` may be None; read_season passes it on as it is, and readSeason tests it with
    // is_none before calling it.
    m.def(
        "read_season",
        [](const std::vector<std::string>& paths, const py::dict& levels,
            const std::string& cacheFolder, const py::object& progress) {
            return qv::python::readSeason(
                paths, qv::python::detectionSettings(levels), cacheFolder, progress);
        },
        py::arg("paths"), py::arg("levels"), py::arg("cache_folder"), py::arg("progress"));
    // Takes no arguments; the folder comes from the program's own path rules.
    m.def("program_cache_folder", &qv::python::programCacheFolder,
        "The per-user history-cache folder the program and quorvalenta-cli keep results in.");
}
