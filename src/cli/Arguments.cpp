#include "Arguments.h"

#include "CliSupport.h"

#include <QCommandLineParser>
#include <QStringList>

#include <algorithm>
#include <charconv>
#include <iconv.h>
#include <iostream>
#include <set>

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

// The parser works on QString; Latin-1 carries every byte there and back
// unchanged, so a file name that is no valid UTF-8 reaches the reader as
// it was given.
QString bytes(const std::string& text)
{
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

std::string bytes(const QString& text)
{
    const QByteArray latin1 = text.toLatin1();
    return std::string(latin1.constData(), std::size_t(latin1.size()));
}

// The name "--name" or "--name=value" gives, empty for anything else.
std::string optionName(const std::string& argument)
{
    if (argument.size() < 3 || argument.compare(0, 2, "--") != 0)
        return {};
    return argument.substr(2, argument.find('=') - 2);
}

// Why the parser refused `arguments`, in the companion's words: the first
// option it does not know (a flag given a value among them), else the
// valued option left without one.
std::string refusal(const std::vector<std::string>& arguments,
    const std::vector<std::string>& valued, const std::vector<std::string>& flags)
{
    for (const std::string& argument : arguments) {
        if (argument == "--")
            break;
        const std::string name = optionName(argument);
        const bool flagGivenValue = known(flags, name) && argument.find('=') != std::string::npos;
        if (argument.size() > 1 && argument[0] == '-' && argument != "-"
            && (flagGivenValue || (!known(flags, name) && !known(valued, name))))
            return "unknown option " + printable(argument);
    }
    return "option " + printable(arguments.empty() ? std::string() : arguments.back())
        + " needs a value";
}

} // namespace

Arguments::Arguments(const std::vector<std::string>& arguments,
    const std::vector<std::string>& valued, const std::vector<std::string>& flags)
{
    QCommandLineParser parser;
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsOptions);
    // A command may list a name twice (its own and a shared set's); the
    // parser takes each once.
    std::set<std::string> added;
    for (const std::string& name : valued)
        if (added.insert(name).second)
            parser.addOption(QCommandLineOption(bytes(name), QString(), QStringLiteral("value")));
    for (const std::string& name : flags)
        if (added.insert(name).second)
            parser.addOption(QCommandLineOption(bytes(name)));
    QStringList given { QStringLiteral("quorvalenta-cli") };
    for (const std::string& argument : arguments)
        given << bytes(argument);
    if (!parser.parse(given)) {
        error = refusal(arguments, valued, flags);
        return;
    }
    for (const QString& argument : parser.positionalArguments())
        positional.push_back(bytes(argument));
    for (const std::string& name : valued)
        if (parser.isSet(bytes(name)))
            options[name] = bytes(parser.value(bytes(name)));
    for (const std::string& name : flags)
        if (parser.isSet(bytes(name)))
            options[name] = std::string(1, '1');
    if (has("code-page") && !knownCodePage(options.at("code-page")))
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
