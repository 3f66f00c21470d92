/*
 * Runs the register subcommands (import, list, add-club, add-subject) as child processes against
 * register folders. It checks their exact stdout, stderr, exit status and the files they leave.
 * fourStationsAtOnce starts four imports into one root at the same moment and then lists the
 * result; it runs on a local folder, and on an NFS folder when QV_NFS_REGISTER names one. Other
 * tests cover team lists in two encodings, usage errors and refusals, damaged or oversized
 * register files, leftover folders, formula-like names, unreadable team lists and a killed import.
 */
#include "support/CliProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <memory>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Splits on '\n': a last line without a newline is still returned, and a CRLF line keeps its '\r'.
std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Counts the lines that begin with start.
long countOf(const std::vector<std::string>& lines, const std::string& start)
{
    return std::count_if(lines.begin(), lines.end(),
        [&](const std::string& line) { return line.starts_with(start); });
}

// Four stations import a team list each into one register at once: 50
// clubs and 50 subjects apiece, and all four enter the same subject with
// their own details. Nothing is lost, every file is whole, and the shared
// subject is made once and refused three times with the reason.
void fourStationsAtOnce(const fs::path& root)
{
    constexpr int kStations = 4;
    constexpr int kEach = 50;
    // Each station's temporary folder stays alive in dirs until the end, because the children run
    // in it.
    std::vector<std::unique_ptr<TempDir>> dirs;
    std::vector<std::unique_ptr<CliProcess>> stations;
    for (int s = 0; s < kStations; ++s) {
        dirs.push_back(std::make_unique<TempDir>());
        const fs::path list = *dirs.back() / "team.csv";
        std::ofstream out(list, std::ios::binary);
        out << "Family,Given,Year,Sex,Height,Weight,Club\n";
        for (int i = 0; i < kEach; ++i) {
            // Family and club names carry the station and row numbers, so the 200 clubs and 200
            // subjects from four stations are all distinct.
            out << "Štefánik" << s << ",Ľubo" << i << ',' << 1970 + i << ",m,180,80,Klub " << s
                << '-' << i << '\n';
            // After row 25 each station writes the shared subject, with a weight of 60 + s so that
            // each station's details differ. Its empty Club field adds no club.
            if (i == kEach / 2)
                out << "Spoločná,Eva,1999,f,170," << 60 + s << ",\n";
        }
    }
    // All four processes start before any is waited for, so their imports overlap.
    for (int s = 0; s < kStations; ++s)
        stations.push_back(std::make_unique<CliProcess>(*dirs[s],
            std::vector<std::string> {
                "register", "--root", root.string(), "import", (*dirs[s] / "team.csv").string() }));

    long sharedMade = 0;
    for (int s = 0; s < kStations; ++s) {
        const CliResult result = stations[s]->wait();
        SCOPED_TRACE(result.out + result.err);
        const std::vector<std::string> lines = linesOf(result.out);
        EXPECT_EQ(countOf(lines, "added club Klub "), kEach);
        const long made = std::count_if(lines.begin(), lines.end(),
            [](const std::string& line) { return line.find(": made ") != std::string::npos; });
        // A station that made the shared subject prints 51 made lines and exits 0; a station that
        // was refused prints 50 and exits 1.
        EXPECT_EQ(made, kEach + 1 - (result.status == 1 ? 1 : 0));
        // Exactly one station may exit 0: the one that made the shared subject.
        sharedMade += result.status == 0 ? 1 : 0;
        if (result.status == 1) {
            const std::string refusal
                = "line " + std::to_string(kEach / 2 + 3) + ": refused Spoločná Eva 1999: ";
            ASSERT_EQ(countOf(lines, refusal), 1);
            const std::string& line = *std::find_if(lines.begin(), lines.end(),
                [&](const std::string& l) { return l.starts_with(refusal); });
            // Asked about: refused with what the other station entered.
            EXPECT_TRUE(line == refusal + "already in the register"
                || line.starts_with(refusal
                    + "Spoločná Eva 1999 is already in the register, entered on another station: "
                      "born 1999, club none, 6"))
                << line;
        }
    }
    EXPECT_EQ(sharedMade, 1);

    TempDir reader;
    const CliResult csv
        = runCli(reader, { "register", "--root", root.string(), "list", "--format", "csv" });
    ASSERT_EQ(csv.status, 0) << csv.err; // every subject.xml read back whole
    const std::vector<std::string> rows = linesOf(csv.out);
    // The header, 200 station subjects and the one shared subject.
    EXPECT_EQ(rows.size(), 1u + kStations * kEach + 1);
    // The prefix ends at the weight's first digit, so "6" matches any weight from 60 to 63, since
    // which station wins is not fixed.
    const long shared = countOf(rows, "Spoločná,Eva,1999,f,170,6");
    EXPECT_EQ(shared, 1);

    const CliResult text = runCli(reader, { "register", "--root", root.string(), "list" });
    EXPECT_NE(
        text.out.find("Clubs (" + std::to_string(kStations * kEach) + "):"), std::string::npos)
        << text.out;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos)
            << entry.path(); // no half-written file left behind
}

TEST(RegisterCommand, FourStationsAtOnceLoseNothing)
{
    TempDir dir;
    fs::create_directory(dir / "DATA");
    fourStationsAtOnce(dir / "DATA");
}

TEST(RegisterCommand, FourStationsAtOnceOverNfs)
{
    // Mounting an export needs a server and root; a lab that has one names
    // a folder on the mount.
    const char* folder = std::getenv("QV_NFS_REGISTER");
    // An unset or empty variable skips the test rather than failing it.
    if (!folder || !*folder)
        GTEST_SKIP() << "no NFS export of a local folder can be mounted on this machine; set "
                        "QV_NFS_REGISTER to an empty folder on an NFS mount to run this";
    fourStationsAtOnce(folder);
}

// A team list as a Slovak spreadsheet saves it (windows-1250, semicolons)
// and as UTF-8 with a byte-order mark: names with diacritics, a subject
// twice, a bad and an impossible year, and one already in the register.
TEST(RegisterCommand, ImportOfATeamList)
{
    struct Case {
        const char* what;
        std::string bytes;
    };
    // The same rows in UTF-8 after a byte-order mark, separated by commas, with CRLF line ends.
    const std::string utf8 = "\xEF\xBB\xBF"
                             "Family,Given,Year,Sex,Height,Weight,Club\r\n"
                             "Kováč,Ján,1990,m,182,78,HC Ľad\r\n"
                             "\"Van Dyke, Jr.\",Ôsma,2001,F,,,\r\n"
                             "Kováč,Ján,1990,m,183,79,HC Ľad\r\n"
                             "Novák,Peter,19x0,m,,,\r\n"
                             "Novák,Peter,85,m,,,\r\n"
                             "Skúška,Ema,1995,x,,,\r\n"
                             "Prvý,Adam,1980,m,,,\r\n";
    // The windows-1250 variant uses semicolons. The literal is split after some hex escapes
    // because the following letters are hex digits and would otherwise extend the escape.
    const Case cases[] = {
        { "windows-1250",
            "Family;Given;Year;Sex;Height;Weight;Club\r\n"
            "Kov\xE1\xE8;J\xE1n;1990;m;182;78;HC \xBC"
            "ad\r\n"
            "\"Van Dyke, Jr.\";\xD4sma;2001;F;;;\r\n"
            "Kov\xE1\xE8;J\xE1n;1990;m;183;79;HC \xBC"
            "ad\r\n"
            "Nov\xE1k;Peter;19x0;m;;;\r\n"
            "Nov\xE1k;Peter;85;m;;;\r\n"
            "Sk\xFA\x9Aka;Ema;1995;x;;;\r\n"
            "Prv\xFD;Adam;1980;m;;;\r\n" },
        { "UTF-8", utf8 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        fs::create_directory(dir / "DATA");
        const std::string root = (dir / "DATA").string();
        ASSERT_EQ(runCli(dir,
                      { "register", "--root", root, "add-subject", "--family", "Prvý", "--given",
                          "Adam", "--year", "1980" })
                      .status,
            0);
        std::ofstream(dir / "team.csv", std::ios::binary) << c.bytes;
        const CliResult result
            = runCli(dir, { "register", "--root", root, "import", (dir / "team.csv").string() });
        // Any refused row makes the import exit 1, even though other rows were made.
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.out,
            "added club HC Ľad\n"
            "line 2: made Kováč Ján 1990\n"
            "line 3: made Van Dyke, Jr. Ôsma 2001\n"
            "line 4: refused Kováč Ján 1990: duplicate of line 2\n"
            "line 5: refused Novák Peter 19x0: Year: Please enter an integer.\n"
            "line 6: refused Novák Peter 85: Year: a birth year from 1900 to "
                + std::to_string(1900 +
                    [] {
                        // tm_year counts years since 1900, so 1900 + tm_year is the current local
                        // year, the highest birth year accepted.
                        const std::time_t now = std::time(nullptr);
                        std::tm local {};
                        localtime_r(&now, &local);
                        return local.tm_year;
                    }())
                + "\n"
                  "line 7: refused Skúška Ema 1995: Sex: f or m\n"
                  "line 8: refused Prvý Adam 1980: already in the register\n")
            << result.err;
        // The folder name joins family, given name and year with underscores. The file has an LF
        // after the XML declaration and CRLF line ends after that.
        EXPECT_EQ(slurp(dir / "DATA" / "Kováč_Ján_1990" / "subject.xml"),
            "<?xml version=\"1.0\"?>\n<SubjectInfo>\r\n<Meno>Ján</Meno>\r\n"
            "<Priezvisko>Kováč</Priezvisko>\r\n<Rok>1990</Rok>\r\n<Mesiac>0</Mesiac>\r\n"
            "<Den>0</Den>\r\n<Klub>HC Ľad</Klub>\r\n<KG>78</KG>\r\n<CM>182</CM>\r\n"
            "<Pohlavie>1</Pohlavie>\r\n<Komentar></Komentar>\r\n</SubjectInfo>\r\n");

        const CliResult listed = runCli(dir, { "register", "--root", root, "list" });
        // The refused rows leave three subjects and the one club.
        EXPECT_EQ(listed.out,
            "Register " + root
                + "\nClubs (1):\n  HC Ľad\nSubjects (3):\n  Kováč Ján 1990\n  Prvý Adam 1980\n"
                  "  Van Dyke, Jr. Ôsma 2001\n");
    }
}

TEST(RegisterCommand, UsageErrorsAndRefusals)
{
    TempDir dir;
    fs::create_directory(dir / "DATA");
    const std::string root = (dir / "DATA").string();
    // bad.csv lacks the expected header columns, so its import fails with status 1.
    std::ofstream(dir / "bad.csv") << "Name,Year\nx,1990\n";
    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string out;
    };
    // Status 2 is expected for a missing or unknown subcommand, an option list does not take,
    // format xml, add-club without a name, and an empty --root. Status 1 is expected for a missing
    // root or a refused value. A subject without --family shows an empty family, hence the two
    // spaces in its message.
    const Case cases[] = {
        { { "register" }, 2, "" },
        { { "register", "frobnicate" }, 2, "" },
        { { "register", "list", "--family", "x" }, 2, "" },
        { { "register", "list", "--format", "xml" }, 2, "" },
        { { "register", "add-club" }, 2, "" },
        { { "register", "--root", (dir / "none").string(), "list" }, 1, "" },
        { { "register", "--root", root, "import", (dir / "bad.csv").string() }, 1, "" },
        { { "register", "--root", root, "add-club", "Ice" }, 0, "added club Ice\n" },
        { { "register", "--root", root, "add-club", "ICE" }, 1,
            "refused club ICE: Club name already exists\n" },
        { { "register", "--root", root, "add-subject", "--family", "A/B", "--given", "C", "--year",
              "1990" },
            1, "refused A/B C 1990: Family name must not contain /\n" },
        { { "register", "--root", root, "add-subject", "--given", "C", "--year", "1990", "--weight",
              "7.5" },
            1, "refused  C 1990: Weight (kg): Please enter an integer.\n" },
        { { "register", "--root", "", "add-club", "Ice" }, 2, "" },
        { { "register", "--root", root, "add-subject", "--family", "A", "--given", "C", "--year",
              "1990", "--weight", "10000" },
            1, "refused A C 1990: Weight (kg): Please enter an integer between 0 and 200.\n" },
        { { "register", "--root", root, "add-subject", "--family", "A", "--given", "C", "--year",
              "1990", "--height", "999" },
            1, "refused A C 1990: Height (cm): Please enter an integer between 0 and 300.\n" },
        { { "register", "--root", root, "add-subject", "--family", "A", "--given", "   ", "--year",
              "1990" },
            1, "refused A     1990: Given name is not specified\n" },
    };
    for (const Case& c : cases) {
        std::string line;
        for (const std::string& a : c.arguments)
            line += a + ' ';
        SCOPED_TRACE(line);
        const CliResult result = runCli(dir, c.arguments);
        EXPECT_EQ(result.status, c.status) << result.err;
        EXPECT_EQ(result.out, c.out);
        if (c.status != 0) {
            // A failure must say something on stdout or on stderr.
            EXPECT_FALSE(result.err.empty() && result.out.empty());
        }
    }
    // --root "" is refused as a usage error rather than taken as the current folder.
    EXPECT_FALSE(fs::exists(dir / "kluby.xml")) << "--root \"\" wrote into the current folder";
    // Every add-subject for A C 1990 was refused, so no folder was made.
    EXPECT_FALSE(fs::exists(dir / "A_C_1990"));
}

// A club list or subject file that cannot be read whole: listing says so
// with the file, the line and the reason and exits 1; a change is refused
// the same way and the file stays byte for byte. A FIFO in a file's place
// hangs nothing; a sparse 3 GB file is refused by its size.
TEST(RegisterCommand, DamagedFilesAreNamedAndKept)
{
    // Every damage message ends with this sentence.
    const std::string kept = ". The file was left as it is; nothing was changed.";
    const std::string clubs = "<?xml version=\"1.0\"?>\n<kluby>\r\n<klub>Alpha</klub>\r\n"
                              "<klub>Beta</klub>\r\n</kluby>\r\n";
    struct Case {
        const char* what;
        const char* file; // below the register
        // make creates the damaged entry at the path, after any file already there has been
        // removed.
        std::function<void(const fs::path&)> make;
        std::string reason; // after the file's path
    };
    // bytes returns a maker that writes the text exactly, in binary mode.
    const auto bytes = [](std::string text) {
        return [text](const fs::path& path) { std::ofstream(path, std::ios::binary) << text; };
    };
    const Case cases[] = {
        { "club list cut after 60 bytes", "kluby.xml", bytes(clubs.substr(0, 60)),
            " is damaged at line 4: <klub> is never closed (the file may be cut short)" },
        { "club list with a bare &", "kluby.xml",
            bytes("<?xml version=\"1.0\"?>\n<kluby>\r\n<klub>Beta & Co</klub>\r\n</kluby>\r\n"),
            " is damaged at line 3: a bare & (written as &amp; in XML)" },
        { "club list as a FIFO", "kluby.xml",
            [](const fs::path& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); },
            " cannot be read: not a regular file" },
        { "subject cut short", "Novak_Jan_1990/subject.xml",
            bytes("<?xml version=\"1.0\"?>\n<SubjectInfo>\r\n<Meno>Jan</Meno>\r\n<Priez"),
            " is damaged at line 4: markup is cut short (no closing >)" },
        { "subject as a FIFO", "Novak_Jan_1990/subject.xml",
            [](const fs::path& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); },
            " cannot be read: not a regular file" },
        { "subject of 3 GB", "Novak_Jan_1990/subject.xml",
            [](const fs::path& path) {
                std::ofstream(path) << "<SubjectInfo/>";
                // truncate extends the file to 3 << 30 = 3221225472 bytes without writing them, so
                // the sparse file takes little disk space; it must be refused by its size against
                // the 1048576-byte limit.
                ASSERT_EQ(::truncate(path.c_str(), 3LL << 30), 0);
            },
            " cannot be read: 3221225472 bytes, more than such a file holds (at most 1048576)" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const fs::path root = dir / "DATA";
        const std::string r = root.string();
        // add-club creates the register with a valid club list, which the case then replaces.
        ASSERT_EQ(runCli(dir, { "register", "--root", r, "add-club", "Alpha" }).status, 0);
        fs::create_directories(root / "Novak_Jan_1990");
        // The file is removed first so that mkfifo can succeed where add-club already wrote
        // kluby.xml.
        fs::remove(root / c.file);
        c.make(root / c.file);
        const bool regular = fs::is_regular_file(root / c.file);
        const std::string before
            = regular && fs::file_size(root / c.file) < 1000 ? slurp(root / c.file) : std::string();
        const std::string message = (root / c.file).string() + c.reason + kept;
        const bool clubFile = std::string_view(c.file) == "kluby.xml";

        const CliResult listed = runCli(dir, { "register", "--root", r, "list" });
        const CliResult csv = runCli(dir, { "register", "--root", r, "list", "--format", "csv" });
        // The change touches the damaged file: a new club for the club list, or the same subject
        // for its subject.xml.
        const CliResult change = clubFile
            ? runCli(dir, { "register", "--root", r, "add-club", "Gamma" })
            : runCli(dir,
                { "register", "--root", r, "add-subject", "--family", "Novak", "--given", "Jan",
                    "--year", "1990" });
        if (clubFile) { // the text list reads no subject's file
            EXPECT_EQ(listed.status, 1) << listed.out;
            EXPECT_NE(listed.err.find(message), std::string::npos) << listed.err;
            EXPECT_NE(listed.out.find("Clubs (damaged, read "), std::string::npos) << listed.out;
        }
        EXPECT_EQ(csv.status, 1);
        EXPECT_NE(csv.err.find(message), std::string::npos) << csv.err;
        EXPECT_EQ(change.status, 1);
        EXPECT_EQ(change.out,
            (clubFile ? "refused club Gamma: " : "refused Novak Jan 1990: ") + message + "\n");
        // The damaged entry keeps its kind, so a FIFO is not replaced by a regular file.
        EXPECT_EQ(fs::is_regular_file(root / c.file), regular);
        if (!before.empty()) {
            EXPECT_EQ(slurp(root / c.file), before);
        }
    }
}

// A folder an interrupted save left without subject.xml is taken again; a
// refused subject adds no club; a name a spreadsheet would take for a
// formula is exported as text and imported back as it was.
TEST(RegisterCommand, LeftoversClubsAndFormulas)
{
    TempDir dir;
    const fs::path root = dir / "DATA";
    const std::string r = root.string();
    // The folder has no subject.xml, as an interrupted save would leave it, so add-subject must
    // take the name rather than refuse it as present.
    fs::create_directories(root / "Left_Over_1990");
    ASSERT_EQ(runCli(dir, { "register", "--root", r, "add-club", "Alpha" }).status, 0);
    const CliResult before = runCli(dir, { "register", "--root", r, "list", "--format", "csv" });
    EXPECT_EQ(before.status, 0) << before.err;
    EXPECT_EQ(before.out, "Family,Given,Year,Sex,Height,Weight,Club,Comment\r\n");
    const CliResult made = runCli(dir,
        { "register", "--root", r, "add-subject", "--family", "Left", "--given", "Over", "--year",
            "1990", "--comment", "=1+2", "--club", "-Ice" });
    EXPECT_EQ(made.status, 0) << made.out << made.err;
    // The new club named by --club is added before the subject is made.
    EXPECT_EQ(made.out, "added club -Ice\nmade Left Over 1990\n");
    const CliResult refused = runCli(dir,
        { "register", "--root", r, "add-subject", "--family", "A/B", "--given", "C", "--year",
            "1990", "--club", "Aqua" });
    EXPECT_EQ(refused.out, "refused A/B C 1990: Family name must not contain /\n");
    // The club Aqua of the refused subject must not have been added.
    EXPECT_EQ(slurp(root / "kluby.xml").find("Aqua"), std::string::npos);

    const CliResult csv = runCli(dir, { "register", "--root", r, "list", "--format", "csv" });
    EXPECT_EQ(csv.status, 0) << csv.err;
    EXPECT_EQ(csv.out,
        "Family,Given,Year,Sex,Height,Weight,Club,Comment\r\n"
        "Left,Over,1990,f,0,0,'-Ice,'=1+2\r\n");
    // The exported CSV is imported into OTHER, a root that does not exist yet.
    std::ofstream(dir / "team.csv", std::ios::binary) << csv.out;
    const fs::path other = dir / "OTHER";
    const CliResult imported = runCli(
        dir, { "register", "--root", other.string(), "import", (dir / "team.csv").string() });
    EXPECT_EQ(imported.status, 0) << imported.out << imported.err;
    // The import strips the apostrophes again, so "=1+2" and "-Ice" are stored as they were.
    EXPECT_NE(slurp(other / "Left_Over_1990" / "subject.xml").find("<Komentar>=1+2</Komentar>"),
        std::string::npos);
    EXPECT_NE(slurp(other / "kluby.xml").find("<klub>-Ice</klub>"), std::string::npos);
}

// What a team list that cannot be read says: the file's own reason, the
// line of a quote never closed, a NUL as a NUL.
TEST(RegisterCommand, TeamListMessages)
{
    TempDir dir;
    const std::string r = (dir / "DATA").string();
    // err is matched after "file: " and skipped when empty: an unreadable file reports on stderr,
    // while a refused row reports on stdout. The NUL case gives the length 34 (18 + 16 bytes) so
    // the string does not end at the NUL.
    const struct {
        const char* what;
        std::string bytes;
        int status;
        std::string out;
        std::string err; // after "<file>: "
    } cases[] = {
        { "empty", "", 1, "", "no header row (Family,Given,Year,Sex,Height,Weight,Club,Comment)" },
        { "a quote never closed",
            "Family,Given,Year\nNovak,Jan,1990\n\"Kral,Ema,1991\nHorak,Ivo,1992\n", 1, "",
            "line 3: a quote (\") is opened and never closed" },
        { "a NUL", std::string("Family,Given,Year\nNo\0vak,Jan,1990\n", 34), 1,
            "line 2: refused No\\x00vak Jan 1990: Family name must not contain a NUL character\n",
            "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(dir / "team.csv", std::ios::binary) << c.bytes;
        const CliResult result
            = runCli(dir, { "register", "--root", r, "import", (dir / "team.csv").string() });
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.out, c.out);
        if (!c.err.empty()) {
            EXPECT_NE(
                result.err.find((dir / "team.csv").string() + ": " + c.err), std::string::npos)
                << result.err;
        }
    }
}

// An import killed half-way has printed a line for every subject it made.
TEST(RegisterCommand, AKilledImportHasLoggedEverySubjectMade)
{
    TempDir dir;
    const fs::path root = dir / "DATA";
    {
        std::ofstream list(dir / "team.csv", std::ios::binary);
        // 2000 rows keep the import running long enough to be killed part-way.
        list << "Family,Given,Year\n";
        for (int i = 0; i < 2000; ++i)
            list << "Family" << i << ",Given,1990\n";
    }
    // The child's output goes to log.txt, which waitFor polls for the twelfth line.
    CliProcess import(dir,
        { "register", "--root", root.string(), "import", (dir / "team.csv").string() }, {},
        dir / "log.txt");
    // Killed once it has made a few.
    import.waitFor(dir / "log.txt", "line 12: made", std::chrono::seconds(60));
    import.signal(SIGKILL);
    import.wait();
    // SIGKILL allows no cleanup, so every logged line was written before the kill.
    const std::vector<std::string> logged = linesOf(slurp(dir / "log.txt"));
    long folders = 0;
    // Only folders holding subject.xml count as made; a folder without one is an unfinished save.
    for (const auto& entry : fs::directory_iterator(root))
        folders += entry.is_directory() && fs::exists(entry.path() / "subject.xml") ? 1 : 0;
    // Each logged line here starts with "line ", one for each subject made.
    const long made = countOf(logged, "line ");
    EXPECT_GE(made, 11);
    // At most the one being made as the signal came is not logged yet.
    EXPECT_TRUE(folders == made || folders == made + 1)
        << folders << " folders, " << made << " lines";
}

} // namespace
