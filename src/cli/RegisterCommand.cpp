// quorvalenta-cli register: the subject register from scripts, through
// libkadrix.so as the program uses it, so the same folders, files and
// checks apply and any number of stations and scripts may share it.
#include "Commands.h"
#include "MeasurementInput.h"
#include "SubjectFields.h"
#include "TeamList.h"

#include "results/CsvExport.h"

#include "common/SafeRead.h"

#include "kadrix/Kadrix.h"
#include "kadrix/SubjectScript.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace qv::cli {

namespace {

constexpr const char* kUsage = "register [--root DIR] list|add-club|add-subject|import ...";

constexpr const char* kHelp
    = "The subject register from scripts, with the subject dialog's checks and messages:\n"
      "  register [--root DIR] list [--format text|csv]\n"
      "  register [--root DIR] add-club NAME\n"
      "  register [--root DIR] add-subject --family F --given G --year YYYY [--sex f|m]\n"
      "      [--height CM] [--weight KG] [--club NAME] [--comment TEXT]\n"
      "  register [--root DIR] import TEAM.csv [--code-page CP]\n"
      "  --root DIR      the register (default: DATA beside the program's folder, as the\n"
      "                  program finds it)\n"
      "  --format        text (default) or csv, whose columns import reads back\n"
      "  --code-page CP  of a team list that is not UTF-8 (default: QUORVALENTA_CODE_PAGE,\n"
      "                  else windows-1250)\n"
      "A team list has a header row and the columns Family,Given,Year,Sex,Height,Weight,\n"
      "Club (Comment too; separated by commas, semicolons or tabs). A club not yet in the\n"
      "club list is added. One line for each subject made or refused with the reason; the\n"
      "exit status is 1 when any was refused.\n";

const std::map<std::string, std::set<std::string>> kOptions = {
    { "list", { "root", "format" } },
    { "add-club", { "root" } },
    { "add-subject",
        { "root", "family", "given", "year", "sex", "height", "weight", "club", "comment" } },
    { "import", { "root", "code-page" } },
};

// A team of thousands is a few hundred kilobytes.
constexpr std::uintmax_t kMaxTeamListBytes = std::uintmax_t(64) << 20;

int thisYear()
{
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    return local.tm_year + 1900;
}

bool sameClub(const std::string& a, const std::string& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

std::string labelOf(const SubjectFields& fields)
{
    return printable(fields.family + " " + fields.given + " " + fields.year);
}

// Prints how a subject went; false when it was refused. Each line as soon
// as its subject is made, so that the output of an import that is killed
// still lists every subject it made.
bool report(const kadrix::ScriptedSubject& subject, const std::string& label, int line)
{
    const std::string where = line > 0 ? "line " + std::to_string(line) + ": " : "";
    if (!subject.refusal.empty()) {
        std::cout << where << "refused " << label << ": " << printable(subject.refusal)
                  << std::endl;
        return false;
    }
    if (subject.clubAdded)
        std::cout << "added club " << printable(subject.entry.club) << '\n';
    std::cout << where << "made " << label << std::endl;
    return true;
}

// One run's subjects: what the register held at the start and what the
// run's rows claim.
class Entering {
public:
    explicit Entering(kadrix::SubjectScript& script)
        : script_(script)
    {
        for (const kadrix::ListedSubject& listed : script_.subjects())
            folders_[listed.folder] = 0;
    }

    // The subject of a row, refused already when its fields are not the
    // dialog's, when an earlier row claims it or when the register held it
    // at the start.
    kadrix::ScriptedSubject prepare(const SubjectFields& fields, int line)
    {
        kadrix::ScriptedSubject subject;
        subject.refusal = entryFromFields(fields, thisYear(), subject.entry);
        if (!subject.refusal.empty())
            return subject;
        const std::string folder = subjectFolder(subject.entry);
        if (folders_.count(folder)) {
            const int first = folders_[folder];
            subject.refusal
                = first > 0 ? "duplicate of line " + std::to_string(first) : heldInRegister(folder);
        }
        if (subject.refusal.empty()) {
            spellAsListed(subject.entry.club);
            folders_[folder] = line;
        }
        return subject;
    }

private:
    // A folder of the register holds a subject unless an interrupted save
    // left it without its file: such a folder is taken again. One whose
    // file is damaged is named as such.
    std::string heldInRegister(const std::string& folder) const
    {
        kadrix::SubjectEntry held;
        const std::string refusal = script_.readSubject(folder, held);
        if (refusal == "Cannot open file: subject.xml")
            return {};
        return refusal.empty() ? "already in the register" : refusal;
    }

    // The club as the list spells it (letters A-Z in any case); one the
    // list lacks is added with the subject.
    void spellAsListed(std::string& club) const
    {
        for (const std::string& listed : script_.clubs()) {
            if (!club.empty() && sameClub(listed, club)) {
                club = listed;
                return;
            }
        }
    }

    kadrix::SubjectScript& script_;
    std::map<std::string, int> folders_; // the line that claims it, 0 for the register's own
};

// A cell a spreadsheet would take for a formula (=, +, - or @ first) gets
// a quote before it, so it is shown as the text it is; import drops it.
std::string asText(const std::string& cell)
{
    return !cell.empty() && std::string_view("=+-@").find(cell.front()) != std::string_view::npos
        ? "'" + cell
        : cell;
}

int list(kadrix::SubjectScript& script, const std::filesystem::path& root, bool csv)
{
    // A folder without subject.xml, left by an interrupted save of an older
    // version, holds no subject.
    std::vector<kadrix::ListedSubject> subjects = script.subjects();
    std::erase_if(subjects, [&](const kadrix::ListedSubject& subject) {
        std::error_code error;
        return !std::filesystem::exists(
            std::filesystem::symlink_status(root / subject.folder / "subject.xml", error));
    });
    std::sort(subjects.begin(), subjects.end(),
        [](const auto& a, const auto& b) { return a.name < b.name; });
    // A damaged club list is said, never shown as an empty or short one.
    const std::string damage = script.clubListDamage();
    if (!damage.empty())
        std::cerr << "quorvalenta-cli register: " << printable(damage) << '\n';
    const int listStatus = damage.empty() ? 0 : 1;
    if (!csv) {
        const std::vector<std::string> clubs = script.clubs();
        std::cout << "Register " << printable(root.string()) << "\nClubs ("
                  << (damage.empty() ? "" : "damaged, read ") << clubs.size() << "):\n";
        for (const std::string& club : clubs)
            std::cout << "  " << printable(club) << '\n';
        std::cout << "Subjects (" << subjects.size() << "):\n";
        for (const kadrix::ListedSubject& subject : subjects)
            std::cout << "  " << printable(subject.name)
                      << (subject.hasData ? "  (measurements)" : "") << '\n';
        return listStatus;
    }
    int status = listStatus;
    std::string out;
    const std::vector<std::string> header { "Family", "Given", "Year", "Sex", "Height", "Weight",
        "Club", "Comment" };
    results::appendCsvRecord(out, header);
    for (const kadrix::ListedSubject& subject : subjects) {
        kadrix::SubjectEntry e;
        const std::string refusal = script.readSubject(subject.folder, e);
        if (!refusal.empty()) {
            std::cerr << aboutFile("register", root / subject.folder) << refusal << '\n';
            status = 1;
            continue;
        }
        const std::vector<std::string> fields { asText(e.familyName), asText(e.givenName),
            std::to_string(e.year), e.sex == 1 ? "m" : "f", std::to_string(e.height),
            std::to_string(e.weight), asText(e.club), asText(e.comment) };
        results::appendCsvRecord(out, fields);
    }
    std::cout << out;
    return status;
}

int importTeam(
    kadrix::SubjectScript& script, const std::filesystem::path& file, const std::string& codePage)
{
    std::string bytes;
    std::string error;
    if (!common::readFile(file, kMaxTeamListBytes, bytes, &error)) {
        std::cerr << "quorvalenta-cli register: " << printable(error) << '\n';
        return 1;
    }
    const TeamList team = readTeamList(bytes, codePage);
    if (!team.error.empty()) {
        std::cerr << aboutFile("register", file) << team.error << '\n';
        return 1;
    }
    Entering entering(script);
    std::vector<kadrix::ScriptedSubject> subjects;
    std::vector<std::string> labels;
    for (const TeamRow& row : team.rows) {
        const auto cell = [&](const char* column) {
            const auto found = row.cells.find(column);
            return found == row.cells.end() ? std::string() : found->second;
        };
        const SubjectFields fields { cell("family"), cell("given"), cell("year"), cell("sex"),
            cell("height"), cell("weight"), cell("club"), cell("comment") };
        labels.push_back(labelOf(fields));
        subjects.push_back(entering.prepare(fields, row.line));
    }
    // In batches, each under one hold of the register's lock, so other
    // stations get in between them.
    bool allMade = true;
    script.enterSubjects(subjects,
        [&](std::size_t i) { allMade &= report(subjects[i], labels[i], team.rows[i].line); });
    return allMade ? 0 : 1;
}

int run(const std::vector<std::string>& argv)
{
    std::vector<std::string> valued;
    for (const auto& [command, names] : kOptions)
        valued.insert(valued.end(), names.begin(), names.end());
    const Arguments arguments(argv, valued, {});
    if (!arguments.error.empty())
        return usageError("register", arguments.error, kUsage);
    if (arguments.positional.empty() || !kOptions.count(arguments.positional[0]))
        return usageError("register", "expects list, add-club, add-subject or import", kUsage);
    const std::string& command = arguments.positional[0];
    for (const auto& [name, value] : arguments.options) {
        if (!kOptions.at(command).count(name))
            return usageError("register", command + " takes no --" + name, kUsage);
    }
    const bool takesOne = command == "add-club" || command == "import";
    if (arguments.positional.size() != (takesOne ? 2u : 1u))
        return usageError("register",
            command + (takesOne ? " expects one " : " expects no ")
                + (command == "import" ? "TEAM.csv" : "NAME"),
            kUsage);
    const std::string format = arguments.has("format") ? arguments.options.at("format") : "text";
    if (format != "text" && format != "csv")
        return usageError("register", "--format is text or csv", kUsage);

    // An empty --root would put a register into the current folder.
    if (arguments.has("root") && arguments.options.at("root").empty())
        return usageError("register", "--root names no folder", kUsage);
    const std::filesystem::path root = arguments.has("root")
        ? std::filesystem::path(arguments.options.at("root"))
        : programPaths().registerRoot;
    std::error_code missing;
    if (command == "list" && !std::filesystem::is_directory(root, missing)) {
        std::cerr << aboutFile("register", root) << "no register here\n";
        return 1;
    }
    KadrixInicA(root.string(), "QUORVALENTA");
    kadrix::SubjectScript& script = KadrixSubjectScript();

    const auto option = [&](const char* name) {
        return arguments.has(name) ? arguments.options.at(name) : std::string();
    };
    if (command == "list")
        return list(script, root, format == "csv");
    if (command == "add-club") {
        const std::string& name = arguments.positional[1];
        const std::string refusal = script.addClub(name);
        std::cout << (refusal.empty() ? "added club " : "refused club ") << printable(name)
                  << (refusal.empty() ? "" : ": " + printable(refusal)) << '\n';
        return refusal.empty() ? 0 : 1;
    }
    if (command == "add-subject") {
        Entering entering(script);
        const SubjectFields fields { option("family"), option("given"), option("year"),
            option("sex"), option("height"), option("weight"), option("club"), option("comment") };
        kadrix::ScriptedSubject subject = entering.prepare(fields, 0);
        if (subject.refusal.empty())
            subject.refusal = script.enterSubjectWithClub(subject.entry, subject.clubAdded);
        return report(subject, labelOf(fields), 0) ? 0 : 1;
    }
    const char* environmentPage = std::getenv("QUORVALENTA_CODE_PAGE");
    const std::string codePage = arguments.has("code-page") ? option("code-page")
        : environmentPage                                   ? environmentPage
                                                            : "windows-1250";
    return importTeam(script, arguments.positional[1], codePage);
}

} // namespace

Command registerCommand()
{
    return { "register", kUsage, &run, kHelp };
}

} // namespace qv::cli
