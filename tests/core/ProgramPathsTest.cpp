/*
 * Tests how the program picks its folders and reads its command line. chooseProgramDirectory
 * prefers a non-empty override. Otherwise it uses the program's own folder, unless that folder is
 * missing, cannot be written or belongs to an installed program; then it uses the user folder and
 * creates it. makeProgramPaths derives the calibration file, data folder and register root from a
 * folder, and parseCommandLine takes out --options before splitting what remains.
 */
#include "TempDir.h"

#include "core/CommandLine.h"
#include "core/ProgramPaths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

using namespace qv::core;
namespace fs = std::filesystem;

TEST(ProgramPaths, DerivedFromProgramDirectory)
{
    for (const char* dir : { "/opt/apps/q", "/opt/apps/q/" }) {
        const ProgramPaths p = makeProgramPaths(dir);
        // Compared after lexical normalization because a trailing slash may remain in the built
        // path; the register root is DATA beside the program folder, one level up.
        EXPECT_EQ(p.calibrationPath.lexically_normal(), fs::path("/opt/apps/q/quorvalenta.cfg"));
        EXPECT_EQ(p.dataDirectory.lexically_normal(), fs::path("/opt/apps/q/DATA"));
        EXPECT_EQ(p.registerRoot, fs::path("/opt/apps/DATA"));
    }
}

TEST(ProgramPaths, HomeOverrideAndReadOnlyFallback)
{
    TempDir dir;
    const fs::path exe = dir / "bin";
    const fs::path home = dir / "home";
    const fs::path user = dir / "user";
    fs::create_directory(exe);
    fs::create_directory(home);

    EXPECT_EQ(chooseProgramDirectory(exe, std::nullopt, user), exe);
    // An empty override counts as no override.
    EXPECT_EQ(chooseProgramDirectory(exe, std::string(), user), exe);
    EXPECT_EQ(chooseProgramDirectory(exe, home.string(), user), home);
    if (::geteuid() != 0) { // root may write anywhere
        ::chmod(exe.c_str(), 0555);
        // With write permission taken from the folder, the choice falls back to the user folder
        // and creates it.
        EXPECT_EQ(chooseProgramDirectory(exe, std::nullopt, user), user);
        EXPECT_TRUE(fs::is_directory(user));
        ::chmod(exe.c_str(), 0755);
    }
    // A program folder that does not exist falls back in the same way.
    EXPECT_EQ(chooseProgramDirectory(dir / "absent", std::nullopt, user), user);

    // The first argument, when given, is the base; without it, .local/share is appended to the
    // second.
    EXPECT_EQ(userDataDirectory(std::string("/x/share"), std::string("/h")),
        fs::path("/x/share/Quorvalenta"));
    EXPECT_EQ(userDataDirectory(std::nullopt, std::string("/h")),
        fs::path("/h/.local/share/Quorvalenta"));
}

// An installed program keeps its files out of the system's folders even
// where it could write there (root), so removing the package removes all.
TEST(ProgramPaths, InstalledProgramUsesTheUserDataDirectory)
{
    TempDir dir;
    const fs::path bin = dir / "usr/bin";
    const fs::path user = dir / "user";
    const fs::path home = dir / "home";
    fs::create_directories(bin);
    fs::create_directories(dir / "usr/share/applications");
    fs::create_directory(home);
    // Only a desktop file under ../share/applications marks an installed program; the usr/bin
    // layout alone does not.
    EXPECT_FALSE(isInstalledProgram(bin));
    EXPECT_EQ(chooseProgramDirectory(bin, std::nullopt, user), bin);

    std::ofstream(dir / "usr/share/applications/quorvalenta.desktop") << "[Desktop Entry]\n";
    // A trailing slash on the program folder must not change the lookup.
    for (const fs::path& exe : { bin, bin / "" }) {
        EXPECT_TRUE(isInstalledProgram(exe));
        EXPECT_EQ(chooseProgramDirectory(exe, std::nullopt, user), user);
    }
    // An override still wins over the installed-program rule.
    EXPECT_EQ(chooseProgramDirectory(bin, home.string(), user), home);
}

TEST(ProgramPaths, DataDirectoryCreatedOnce)
{
    TempDir dir;
    const fs::path data = dir / "DATA";
    ensureDataDirectory(data);
    ASSERT_TRUE(fs::is_directory(data));
    const fs::path marker = data / "kept";
    fs::create_directory(marker);
    ensureDataDirectory(data); // second start: nothing changes
    EXPECT_TRUE(fs::is_directory(marker));
    ensureDataDirectory(dir / "no" / "DATA"); // two levels: silently not made
    EXPECT_FALSE(fs::exists(dir / "no"));
}

TEST(CommandLine, SplitAtFirstBlank)
{
    // The remaining words are joined with blanks and split at the first blank. A single word is
    // all file name, a leading empty word gives an empty first part, and quotes get no special
    // treatment. Words starting with -- are taken out wherever they stand.
    const struct {
        std::vector<std::string> args;
        std::string firstPart;
        std::string fileName;
    } cases[] = {
        { { "Family_Given_1990", "test1.qvd" }, "Family_Given_1990", "test1.qvd" },
        { { "test1.qvd" }, "", "test1.qvd" },
        { { "", "test1.qvd" }, "", "test1.qvd" },
        { {}, "", "" },
        { { "\"C:/My", "Data/x.qvd\"" }, "\"C:/My", "Data/x.qvd\"" },
        { { "a", "b", "c" }, "a", "b c" },
        { { "--unit=simulator", "Family_Given_1990", "--x", "t.qvd" }, "Family_Given_1990",
            "t.qvd" },
    };
    for (const auto& c : cases) {
        const CommandLine line = parseCommandLine(c.args);
        EXPECT_EQ(line.firstPart, c.firstPart);
        EXPECT_EQ(line.initialFileName, c.fileName);
    }
}

TEST(CommandLine, OwnOptionsTakenOutFirst)
{
    const CommandLine line
        = parseCommandLine({ "--unit=tty:/dev/pts/3", "x.qvd", "--unit=simulator", "--flag" });
    // Every --option is kept, repeats included. optionValue returns the last value given for a
    // name, or its third argument when the name is absent.
    EXPECT_EQ(line.ownOptions.size(), 3u);
    EXPECT_EQ(optionValue(line.ownOptions, "unit"), "simulator");
    EXPECT_EQ(optionValue(line.ownOptions, "other", "auto"), "auto");
    EXPECT_EQ(line.initialFileName, "x.qvd");
}
