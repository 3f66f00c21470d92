#pragma once

// quorvalenta-cli run by the tests as a lab script runs it. A target that
// includes this defines QV_CLI_PATH, the companion's path.

#include "core/TempDir.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <map>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/inotify.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

// What a finished quorvalenta-cli run left: exit status (-1 when killed by
// a signal) and its two output streams.
struct CliResult {
    int status = -1;
    std::string out;
    std::string err;
};

inline std::string slurp(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), {} };
}

// quorvalenta-cli started as a lab script starts it, with its output in
// files of `dir` (stdout into `output` instead when given, such as
// /dev/full), its program folder in `dir`/home, the C locale (unless
// `environment` says otherwise) and UTC.
class CliProcess {
public:
    CliProcess(const TempDir& dir, const std::vector<std::string>& arguments,
        const std::map<std::string, std::string>& environment = {},
        const std::filesystem::path& output = {})
        : out_(output.empty() ? dir / "cli.out" : output)
        , err_(dir / "cli.err")
        , outputKept_(output.empty())
    {
        std::map<std::string, std::string> values { { "QUORVALENTA_HOME", (dir / "home").string() },
            { "LC_ALL", "C" }, { "TZ", "UTC" } };
        for (const auto& [name, value] : environment)
            values[name] = value;
        std::vector<std::string> entries;
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            const std::string name = entry.substr(0, entry.find('='));
            if (!values.count(name) && name != "QUORVALENTA_UNIT")
                entries.push_back(entry);
        }
        for (const auto& [name, value] : values)
            entries.push_back(name + "=" + value);

        std::vector<std::string> argv { QV_CLI_PATH };
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(
            &actions, STDOUT_FILENO, out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(
            &actions, STDERR_FILENO, err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        std::vector<char*> args = pointers(argv);
        std::vector<char*> env = pointers(entries);
        if (posix_spawn(&pid_, QV_CLI_PATH, &actions, nullptr, args.data(), env.data()) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~CliProcess()
    {
        if (pid_ > 0 && !reaped_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    CliProcess(const CliProcess&) = delete;
    CliProcess& operator=(const CliProcess&) = delete;

    bool started() const { return pid_ > 0; }
    bool running()
    {
        if (pid_ <= 0 || reaped_)
            return false;
        reaped_ = ::waitpid(pid_, &status_, WNOHANG) == pid_;
        return !reaped_;
    }
    // Waits until `file` holds `text`, woken by each change in its folder,
    // or until the program has ended or `timeout` has passed; whether it
    // holds it.
    bool waitFor(const std::filesystem::path& file, const std::string& text,
        std::chrono::milliseconds timeout) const
    {
        const int changes = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
        ::inotify_add_watch(changes, file.parent_path().c_str(),
            IN_MODIFY | IN_CLOSE_WRITE | IN_CREATE | IN_MOVED_TO);
        // by number: the pidfd_open of glibc 2.36 is declared without C linkage
        const int ended = reaped_ ? -1 : int(::syscall(SYS_pidfd_open, pid_, 0));
        const auto limit = std::chrono::steady_clock::now() + timeout;
        bool found = false;
        // the watch comes first: a change after this look wakes the poll
        while (!(found = slurp(file).find(text) != std::string::npos) && ended >= 0) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                limit - std::chrono::steady_clock::now());
            pollfd fds[] = { { changes, POLLIN, 0 }, { ended, POLLIN, 0 } };
            if (left.count() <= 0 || ::poll(fds, 2, int(left.count())) <= 0
                || (fds[1].revents & POLLIN)) {
                found = slurp(file).find(text) != std::string::npos;
                break;
            }
            char events[4096];
            while (::read(changes, events, sizeof events) > 0) { }
        }
        if (ended >= 0)
            ::close(ended);
        ::close(changes);
        return found;
    }
    // The same for the program's stderr.
    bool waitForError(const std::string& text, std::chrono::milliseconds timeout) const
    {
        return waitFor(err_, text, timeout);
    }
    void signal(int number) const { ::kill(pid_, number); }

    CliResult wait()
    {
        if (pid_ > 0 && !reaped_)
            reaped_ = ::waitpid(pid_, &status_, 0) == pid_;
        const bool exited = reaped_ && WIFEXITED(status_);
        return { exited ? WEXITSTATUS(status_) : -1, outputKept_ ? slurp(out_) : std::string(),
            slurp(err_) };
    }

private:
    static std::vector<char*> pointers(std::vector<std::string>& texts)
    {
        std::vector<char*> result;
        for (std::string& text : texts)
            result.push_back(text.data());
        result.push_back(nullptr);
        return result;
    }

    std::filesystem::path out_;
    std::filesystem::path err_;
    bool outputKept_;
    pid_t pid_ = -1;
    bool reaped_ = false;
    int status_ = 0;
};

inline CliResult runCli(const TempDir& dir, const std::vector<std::string>& arguments,
    const std::map<std::string, std::string>& environment = {})
{
    return CliProcess(dir, arguments, environment).wait();
}

// The argument line of a run, for the failure messages.
inline std::string commandLine(const std::vector<std::string>& arguments)
{
    std::string line;
    for (const std::string& a : arguments)
        line += a + ' ';
    return line;
}
