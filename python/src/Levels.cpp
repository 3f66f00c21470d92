/*
 * Turns a Python dict of detection levels into analysis::PushDetectionSettings, raising ValueError
 * or TypeError in Python for anything it cannot take. Each key is matched by name, and its value
 * is converted by a helper for its kind: a level is a float, a length is a whole number of
 * milliseconds, and mains and first_leg are text compared after str(). Keys that are not given
 * keep the settings' own defaults.
 */
#include "Levels.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace qv::python {

namespace {

// A bool is an int to Python, but never a level or a length.
bool isBool(const py::handle& value)
{
    return py::isinstance<py::bool_>(value);
}

double level(const py::handle& value, const std::string& name)
{
    // A value that is not a number, or one whose conversion fails, reads as -1, which the range
    // check below rejects.
    const double number
        = PyNumber_Check(value.ptr()) && !isBool(value) ? PyFloat_AsDouble(value.ptr()) : -1.0;
    // PyFloat_AsDouble reports failure as -1 with a Python error set; clearing it means only the
    // value_error below reaches Python.
    if (number == -1.0 && PyErr_Occurred())
        PyErr_Clear();
    // The negated test also rejects NaN, since every comparison with NaN is false.
    if (!(number >= 0.0) || number > 1.0e6)
        throw py::value_error(name + " takes a number from 0");
    return number;
}

int32_t milliseconds(const py::handle& value, const std::string& name)
{
    // PyIndex_Check takes ints and int-like objects but not floats, so 250.0 is refused.
    if (!PyIndex_Check(value.ptr()) || isBool(value))
        throw py::value_error(name + " takes a whole number of ms from 0 to 60000");
    const long long ms = py::cast<long long>(value);
    if (ms < 0 || ms > 60000)
        throw py::value_error(name + " takes a whole number of ms from 0 to 60000");
    return int32_t(ms);
}

analysis::Mains mains(const py::handle& value)
{
    // Compared as text, so both 50 and "50" are taken, while 50.0 gives "50.0" and is refused.
    const std::string text = py::str(value);
    if (text == "50")
        return analysis::Mains::Hz50;
    if (text == "60")
        return analysis::Mains::Hz60;
    if (text == "off")
        return analysis::Mains::Off;
    throw py::value_error("mains takes 50, 60 or \"off\"");
}

analysis::Leg leg(const py::handle& value)
{
    const std::string text = py::str(value);
    if (text == "left")
        return analysis::Leg::Left;
    if (text == "right")
        return analysis::Leg::Right;
    throw py::value_error("first_leg takes \"left\" or \"right\"");
}

} // namespace

analysis::PushDetectionSettings detectionSettings(const py::dict& levels)
{
    analysis::PushDetectionSettings settings;
    // Keys are checked in the order given, and the first bad key or value throws before any
    // settings are returned.
    for (const auto& [key, value] : levels) {
        const std::string name = py::str(key);
        if (name == "enter_level")
            settings.enterLevel = level(value, name);
        else if (name == "leave_level")
            settings.leaveLevel = level(value, name);
        else if (name == "ripple")
            settings.ripplePeakPercent = level(value, name);
        else if (name == "min_push")
            settings.shortestPushMs = milliseconds(value, name);
        else if (name == "min_gap")
            settings.shortestGapMs = milliseconds(value, name);
        else if (name == "mains")
            settings.mains = mains(value);
        else if (name == "first_leg")
            settings.firstLeg = leg(value);
        else
            throw py::type_error("unexpected keyword argument '" + name
                + "' (the levels are enter_level, leave_level, ripple, min_push, min_gap, mains "
                  "and first_leg)");
    }
    // Checked after the loop, so the two levels may come in any order; when only one is given, the
    // other keeps its default.
    if (settings.leaveLevel > settings.enterLevel)
        throw py::value_error("leave_level must not be above enter_level");
    return settings;
}

} // namespace qv::python
