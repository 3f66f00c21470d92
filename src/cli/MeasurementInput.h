#pragma once

#include "CliSupport.h"

#include "results/MeasurementFile.h"
#include "results/Messages.h"
#include "results/ReportTables.h"

#include "core/Reporter.h"
#include "core/Workspace.h"

#include <charconv>
#include <iconv.h>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// What the measurement commands share: their arguments and the file they
// read. Header-only so each command file stays self-registering.
namespace qv::cli {

// Positional arguments and "--name VALUE" / "--name=VALUE" options; the
// names in `flags` take no value.
struct Arguments {
    std::vector<std::string> positional;
    std::map<std::string, std::string> options;
    std::string error;

    Arguments(const std::vector<std::string>& arguments, const std::vector<std::string>& valued,
        const std::vector<std::string>& flags)
    {
        auto known = [](const std::vector<std::string>& names, const std::string& name) {
            for (const std::string& n : names)
                if (n == name)
                    return true;
            return false;
        };
        for (std::size_t i = 0; i < arguments.size(); ++i) {
            const std::string& arg = arguments[i];
            if (arg.size() < 3 || arg.compare(0, 2, "--") != 0) {
                positional.push_back(arg);
                continue;
            }
            const std::size_t equals = arg.find('=');
            const std::string name
                = arg.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
            if (known(flags, name) && equals == std::string::npos) {
                options[name] = std::string(1, '1');
            } else if (!known(valued, name)) {
                error = "unknown option " + printable(arg);
            } else if (equals != std::string::npos) {
                options[name] = arg.substr(equals + 1);
            } else if (i + 1 < arguments.size()) {
                options[name] = arguments[++i];
            } else {
                error = "option " + printable(arg) + " needs a value";
            }
        }
        if (error.empty() && has("code-page") && !knownCodePage(options.at("code-page")))
            error = "--code-page " + printable(options.at("code-page")) + ": no such code page";
    }

    bool has(const std::string& name) const { return options.count(name) != 0; }

    // A code page the text converter can decode names from.
    static bool knownCodePage(const std::string& name)
    {
        const iconv_t converter = ::iconv_open("UTF-8", name.c_str());
        if (converter == reinterpret_cast<iconv_t>(-1))
            return false;
        ::iconv_close(converter);
        return true;
    }

    // A whole number >= `minimum`, `fallback` when absent; empty on a bad value.
    std::optional<int> number(const std::string& name, int fallback, int minimum) const
    {
        const auto found = options.find(name);
        if (found == options.end())
            return fallback;
        int value = 0;
        const std::string& text = found->second;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (ec != std::errc() || end != text.data() + text.size() || value < minimum)
            return std::nullopt;
        return value;
    }
};

inline int usageError(
    const std::string& command, const std::string& message, const std::string& usage)
{
    std::cerr << "quorvalenta-cli " << command << ": " << message << "\nusage: quorvalenta-cli "
              << usage << '\n';
    return 2;
}

// The reader's messages for the operator, kept to name the file and why.
struct CollectedMessages : core::Reporter {
    std::vector<std::string> messages;
    void report(const std::string& message) override { messages.push_back(message); }
};

// What the measurement is read for: a report computes values from the
// calibration held with it, so a calibration that cannot be right refuses
// the file; info shows the file as it is.
enum class Use { Inspect, Report };

// Reads FILE into a fresh workspace; on failure says on stderr which file
// and why, and returns null (the command's exit status 1).
inline std::unique_ptr<core::Workspace> loadMeasurement(
    const std::string& command, const std::string& path, const Arguments& arguments, Use use)
{
    auto workspace = std::make_unique<core::Workspace>();
    CollectedMessages reporter;
    results::MeasurementFileReader reader(arguments.has("code-page")
            ? arguments.options.at("code-page")
            : std::string(results::kDefaultLegacyCodePage));
    const std::string about = aboutFile(command, path);
    if (!reader.read(path, *workspace, reporter)) {
        for (const std::string& message : reporter.messages) {
            if (message == results::kErrorOpeningFile || message == results::kIncompatibleData)
                std::cerr << about << results::refusalReason(message, path) << '\n';
            else // the program's messages that already name the file
                std::cerr << "quorvalenta-cli " << command << ": " << printable(message) << '\n';
        }
        return nullptr;
    }
    if (use == Use::Report) {
        const std::string damaged = results::damagedCalibrationMessage(workspace->record);
        if (!damaged.empty()) {
            std::cerr << about << damaged << '\n';
            return nullptr;
        }
    }
    return workspace;
}

} // namespace qv::cli
