#include "CliProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <sstream>

namespace {

namespace fs = std::filesystem;

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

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
    std::vector<std::unique_ptr<TempDir>> dirs;
    std::vector<std::unique_ptr<CliProcess>> stations;
    for (int s = 0; s < kStations; ++s) {
        dirs.push_back(std::make_unique<TempDir>());
        const fs::path list = *dirs.back() / "team.csv";
        std::ofstream out(list, std::ios::binary);
        out << "Family,Given,Year,Sex,Height,Weight,Club\n";
        for (int i = 0; i < kEach; ++i) {
            out << "Štefánik" << s << ",Ľubo" << i << ',' << 1970 + i << ",m,180,80,Klub " << s
                << '-' << i << '\n';
            if (i == kEach / 2)
                out << "Spoločná,Eva,1999,f,170," << 60 + s << ",\n";
        }
    }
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
        EXPECT_EQ(made, kEach + 1 - (result.status == 1 ? 1 : 0));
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
    EXPECT_EQ(rows.size(), 1u + kStations * kEach + 1);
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
    const std::string utf8 = "\xEF\xBB\xBF"
                             "Family,Given,Year,Sex,Height,Weight,Club\r\n"
                             "Kováč,Ján,1990,m,182,78,HC Ľad\r\n"
                             "\"Van Dyke, Jr.\",Ôsma,2001,F,,,\r\n"
                             "Kováč,Ján,1990,m,183,79,HC Ľad\r\n"
                             "Novák,Peter,19x0,m,,,\r\n"
                             "Novák,Peter,85,m,,,\r\n"
                             "Skúška,Ema,1995,x,,,\r\n"
                             "Prvý,Adam,1980,m,,,\r\n";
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
                        const std::time_t now = std::time(nullptr);
                        std::tm local {};
                        localtime_r(&now, &local);
                        return local.tm_year;
                    }())
                + "\n"
                  "line 7: refused Skúška Ema 1995: Sex: f or m\n"
                  "line 8: refused Prvý Adam 1980: already in the register\n")
            << result.err;
        EXPECT_EQ(slurp(dir / "DATA" / "Kováč_Ján_1990" / "subject.xml"),
            "<?xml version=\"1.0\"?>\n<SubjectInfo>\r\n<Meno>Ján</Meno>\r\n"
            "<Priezvisko>Kováč</Priezvisko>\r\n<Rok>1990</Rok>\r\n<Mesiac>0</Mesiac>\r\n"
            "<Den>0</Den>\r\n<Klub>HC Ľad</Klub>\r\n<KG>78</KG>\r\n<CM>182</CM>\r\n"
            "<Pohlavie>1</Pohlavie>\r\n<Komentar></Komentar>\r\n</SubjectInfo>\r\n");

        const CliResult listed = runCli(dir, { "register", "--root", root, "list" });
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
    std::ofstream(dir / "bad.csv") << "Name,Year\nx,1990\n";
    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string out;
    };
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
            EXPECT_FALSE(result.err.empty() && result.out.empty());
        }
    }
}

} // namespace
