// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
#include "python/arguments.h"

#include <algorithm>
#include <charconv>

#include "road/options.h"

namespace py = pybind11;

namespace df::python {

namespace {

// Takes the option name by value and turns each hyphen into an underscore: "rocket-diameter"
// becomes "rocket_diameter".
std::string Keyword(std::string option) {
    std::replace(option.begin(), option.end(), '-', '_');
    return option;
}

} // namespace

std::string KeywordOf(InputField field) {
    return Keyword(OptionOf(field).name);
}

std::string KeywordOf(ExtraField field) {
    return Keyword(OptionOf(field).name);
}

std::string KeywordOf(ParachuteField field) {
    // Indexes kParachuteOptions by the enum's value, so that table's order must follow
    // ParachuteField's.
    return Keyword(kParachuteOptions[static_cast<std::size_t>(field)].name);
}

// Searches only the input fields and builds each keyword anew; a model or canopy keyword gives
// nullopt.
std::optional<InputField> FieldOfKeyword(std::string_view keyword) {
    for (const InputOption& option : kInputOptions) {
        if (KeywordOf(option.field) == keyword) {
            return option.field;
        }
    }
    return std::nullopt;
}

std::string FieldText(py::handle value, std::string_view keyword) {
    PyObject* object = value.ptr();
    if (PyUnicode_Check(object)) {
        Py_ssize_t size = 0;
        const char* utf8 = PyUnicode_AsUTF8AndSize(object, &size);
        if (utf8 == nullptr) {
            throw py::error_already_set(); // a lone surrogate: UnicodeEncodeError
        }
        return std::string(utf8, static_cast<std::size_t>(size));
    }
    // bool is an int to Python, but True is no field text.
    if (!PyBool_Check(object) && PyIndex_Check(object)) {
        // PyNumber_Index returns a new reference, and reinterpret_steal takes it over. A null
        // result means a Python error is set.
        const auto integer = py::reinterpret_steal<py::object>(PyNumber_Index(object));
        if (!integer) {
            throw py::error_already_set();
        }
        return py::str(integer); // ValueError beyond Python's limit of digits
    }
    // Only numbers that are not ints get here, because ints returned above. PyFloat_AsDouble
    // returns -1.0 both as a value and as its error mark, hence the PyErr_Occurred check.
    if (!PyBool_Check(object) && PyNumber_Check(object)) {
        const double number = PyFloat_AsDouble(object);
        if (number == -1.0 && PyErr_Occurred()) {
            throw py::error_already_set(); // complex: TypeError
        }
        char buffer[32];
        // 32 bytes hold any shortest double text; if to_chars fails, the text stays empty.
        const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, number);
        std::string text(buffer, ec == std::errc{} ? end : buffer);
        // Only a point changes: 1.5 gives "1,5", while "1e+25" and "inf" have no point and stay as
        // they are.
        std::replace(text.begin(), text.end(), '.', ',');
        return text;
    }
    throw py::type_error(std::string(keyword) + ": Zahl oder Text erwartet, nicht " +
                         std::string(py::str(py::type::handle_of(value).attr("__name__"))));
}

} // namespace df::python
