#include "Commands.h"

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <streambuf>

namespace {

int usage(std::ostream& out, int code)
{
    out << "usage: quorvalenta-cli COMMAND [ARGUMENTS]\n";
    for (const auto& command : qv::cli::commands())
        out << "  " << command.usage << '\n';
    out << "\"quorvalenta-cli COMMAND --help\" describes a command. Exit status: 0 done, 1 a file "
           "or unit that was refused or output that could not be written, 2 a usage error.\n";
    return code;
}

bool asksForHelp(const std::vector<std::string>& arguments)
{
    return std::any_of(arguments.begin(), arguments.end(),
        [](const std::string& a) { return a == "--help" || a == "-h"; });
}

// std::cout's buffer while a command runs: the text goes to stdout's FILE
// as before, in order with what a command prints there, and the reason of
// the first write that fails is kept, as the stream keeps only that it
// failed. A full disk or a closed pipe is found at the end, in one place.
class WatchedOutput : public std::streambuf {
public:
    // Flushes everything; the reason the output was lost, empty when it
    // was all written.
    std::string finish()
    {
        std::cout.flush();
        if (std::fflush(stdout) != 0)
            keep(errno);
        if (error_ != 0)
            return std::strerror(error_);
        if (std::ferror(stdout) || std::cout.bad())
            return "a write failed";
        return {};
    }

protected:
    int_type overflow(int_type ch) override
    {
        if (traits_type::eq_int_type(ch, traits_type::eof()))
            return traits_type::not_eof(ch);
        const char byte = traits_type::to_char_type(ch);
        return xsputn(&byte, 1) == 1 ? ch : traits_type::eof();
    }

    std::streamsize xsputn(const char* text, std::streamsize count) override
    {
        const std::size_t written = std::fwrite(text, 1, std::size_t(count), stdout);
        if (written < std::size_t(count))
            keep(errno);
        return std::streamsize(written);
    }

    int sync() override
    {
        if (std::fflush(stdout) == 0)
            return 0;
        keep(errno);
        return -1;
    }

private:
    void keep(int error)
    {
        if (error_ == 0)
            error_ = error;
    }

    int error_ = 0;
};

int runCommand(int argc, char* argv[])
{
    if (argc < 2)
        return usage(std::cerr, 2);
    const std::string name = argv[1];
    if (name == "--help" || name == "-h")
        return usage(std::cout, 0);
    const std::vector<std::string> arguments(argv + 2, argv + argc);
    for (const auto& command : qv::cli::commands()) {
        if (command.name != name)
            continue;
        if (asksForHelp(arguments)) {
            std::cout << "usage: quorvalenta-cli " << command.usage << '\n' << command.help;
            return 0;
        }
        return command.run(arguments);
    }
    std::cerr << "quorvalenta-cli: unknown command '" << name << "'\n";
    return usage(std::cerr, 2);
}

} // namespace

int main(int argc, char* argv[])
{
    // Numbers print with the user's decimal mark, as in the program.
    std::setlocale(LC_NUMERIC, "");

    WatchedOutput watched;
    std::streambuf* const previous = std::cout.rdbuf(&watched);
    int status = runCommand(argc, argv);
    const std::string lost = watched.finish();
    std::cout.rdbuf(previous);
    if (!lost.empty()) {
        const bool command = argc > 1 && argv[1][0] != '-';
        std::cerr << "quorvalenta-cli" << (command ? std::string(" ") + argv[1] : std::string())
                  << ": the output could not be written: " << lost << '\n';
        status = std::max(status, 1);
    }
    return status;
}
