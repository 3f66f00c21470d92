#include "Arguments.h"

#include "CliSupport.h"

#include <algorithm>
#include <charconv>
#include <iconv.h>
#include <iostream>

namespace qv::cli {

namespace {

// A code page the text converter can decode names from.
bool knownCodePage(const std::string& name)
{
    const iconv_t converter = ::iconv_open("UTF-8", name.c_str());
    if (converter == reinterpret_cast<iconv_t>(-1))
        return false;
    ::iconv_close(converter);
    return true;
}

bool known(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

} // namespace

Arguments::Arguments(const std::vector<std::string>& arguments,
    const std::vector<std::string>& valued, const std::vector<std::string>& flags)
{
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

std::optional<int> Arguments::number(const std::string& name, int fallback, int minimum) const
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

int usageError(const std::string& command, const std::string& message, const std::string& usage)
{
    std::cerr << "quorvalenta-cli " << command << ": " << message << "\nusage: quorvalenta-cli "
              << usage << '\n';
    return 2;
}

} // namespace qv::cli
