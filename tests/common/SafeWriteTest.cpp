/*
 * Tests every writer that replaces a file on disk: plain bytes, measurements, calibration,
 * spreadsheet exports and register XML. A parameterised suite runs each writer through the same
 * three failures. The first has a symlink in the file's place, the second a per-process file size
 * limit, the third a tmpfs filled to the last byte. Each time the old content must survive and no
 * temporary file may be left behind. Separate tests cover the stage and errno that replaceFile
 * reports, createFile and writeNewFile refusing any existing name, syncPaths, and a replaced file
 * keeping its permission bits.
 */
#include "common/SafeWrite.h"

#include "FileSizeLimit.h"
#include "core/CalibrationFile.h"
#include "core/CollectingReporter.h"
#include "core/TempDir.h"
#include "core/Workspace.h"
#include "results/MeasurementFile.h"
#include "results/SpreadsheetExport.h"
#include "xml/XmlFile.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <ostream>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <utility>

namespace {

namespace fs = std::filesystem;

// Reads the whole file in binary mode. A missing file gives an empty string.
std::string readAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), {} };
}

// Counts the entries directly inside the folder, used to show that no temporary file is left.
std::size_t entries(const fs::path& folder)
{
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), {}));
}

// A small tmpfs mounted for one scope (where the test may mount, as root in
// CI), filled to the last byte on request.
class FullDisk {
public:
    explicit FullDisk(fs::path at)
        : at_(std::move(at))
    {
        fs::create_directory(at_);
        // Mounting needs privilege. When it fails, mounted_ stays false and the full-disk test
        // skips instead of failing.
        mounted_ = ::mount("tmpfs", at_.c_str(), "tmpfs", 0, "size=64k") == 0;
    }
    ~FullDisk()
    {
        // A lazy unmount detaches the tmpfs even if something still holds a file open on it.
        if (mounted_)
            ::umount2(at_.c_str(), MNT_DETACH);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    bool mounted() const { return mounted_; }
    const fs::path& path() const { return at_; }

    void fill() const
    {
        std::ofstream filler(at_ / "filler", std::ios::binary);
        const std::string block(4096, 'x');
        // Writes and flushes 4096-byte blocks until one fails, so the 64 KiB tmpfs has no space
        // left when the loop ends.
        while (filler.write(block.data(), std::streamsize(block.size())) && filler.flush()) { }
    }

private:
    fs::path at_;
    bool mounted_ = false;
};

// One entry point of each kind of file written.
struct Writer {
    const char* name;
    // Writes the writer's own kind of content to the path and reports success.
    std::function<bool(const fs::path&)> write;
};

// Lets GoogleTest print a parameter by its name instead of its bytes.
void PrintTo(const Writer& writer, std::ostream* out)
{
    *out << writer.name;
}

class EveryWriter : public testing::TestWithParam<Writer> { };

const Writer kWriters[] = {
    { "Plain", [](const fs::path& p) { return common::replaceFile(p, "new bytes", nullptr); } },
    { "Measurement",
        [](const fs::path& p) {
            auto workspace = std::make_unique<qv::core::Workspace>();
            CollectingReporter reporter;
            return qv::results::writeMeasurementFile(p, *workspace, reporter);
        } },
    { "Calibration",
        [](const fs::path& p) {
            return qv::core::WriteCalibrationFile(p, qv::core::Settings {});
        } },
    { "Export",
        [](const fs::path& p) {
            return qv::results::writeSpreadsheetDocument(p, "<Workbook/>", nullptr);
        } },
    { "RegisterXml",
        [](const fs::path& p) {
            std::u16string log;
            std::uint32_t options = 0;
            return kadrix::xml::writeFileText(p, u"<kluby/>", log, options);
        } },
};

// Names each instantiation after its writer, for example
// SafeWrite/EveryWriter.AFullDiskKeepsTheOldFile/Plain.
INSTANTIATE_TEST_SUITE_P(SafeWrite, EveryWriter, testing::ValuesIn(kWriters),
    [](const testing::TestParamInfo<Writer>& info) { return std::string(info.param.name); });

// A link in the file's place is replaced by the file; what it named, here a
// file in another folder, stays byte for byte, and nothing is written there.
TEST_P(EveryWriter, ThroughALinkReplacesTheLinkNeverTheFileItNames)
{
    TempDir dir;
    fs::create_directory(dir / "store");
    fs::create_directory(dir / "folder");
    std::ofstream(dir / "store" / "file") << "old";
    fs::create_symlink("../store/file", dir / "folder" / "link");
    // The dangling link points to a name in store that does not exist. Writing through it must not
    // create that name.
    fs::create_symlink("../store/nowhere", dir / "folder" / "dangling");

    for (const char* name : { "link", "dangling" }) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(GetParam().write(dir / "folder" / name));
        // symlink_status looks at the entry itself, so this checks that the link was replaced by a
        // regular file, not followed.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir / "folder" / name)));
        EXPECT_NE(readAll(dir / "folder" / name), "");
    }
    EXPECT_EQ(readAll(dir / "store" / "file"), "old");
    // Only the original file is in store, and nowhere was never created.
    EXPECT_EQ(entries(dir / "store"), 1U) << "nothing written beside the named file";
    EXPECT_EQ(entries(dir / "folder"), 2U) << "no temporary file is left";
}

TEST_P(EveryWriter, AFailedWriteKeepsTheOldFile)
{
    TempDir dir;
    std::ofstream(dir / "file") << "old";
    {
        // Limits the size a write may reach to 2 bytes for this scope, so every writer's content
        // is too large. The scope ends before the file is read back.
        const FileSizeLimit full(2);
        EXPECT_FALSE(GetParam().write(dir / "file"));
    }
    EXPECT_EQ(readAll(dir / "file"), "old");
    EXPECT_EQ(entries(dir.path()), 1U) << "no temporary file is left";
}

TEST_P(EveryWriter, AFullDiskKeepsTheOldFile)
{
    TempDir dir;
    const FullDisk disk(dir / "disk");
    if (!disk.mounted())
        GTEST_SKIP() << "a tmpfs cannot be mounted here";
    std::ofstream(disk.path() / "file") << "old";
    disk.fill();
    EXPECT_FALSE(GetParam().write(disk.path() / "file"));
    EXPECT_EQ(readAll(disk.path() / "file"), "old");
    // The disk holds only the old file and the filler.
    EXPECT_EQ(entries(disk.path()), 2U) << "the file and the filler, no temporary file";
}

TEST(SafeWrite, FailuresSayWhereTheyHappened)
{
    TempDir dir;
    fs::create_directory(dir / "folder");
    const struct {
        fs::path target;
        common::WriteOutcome::Stage stage;
        int error;
    } cases[] = {
        { dir / "missing" / "file", common::WriteOutcome::NotCreated, ENOENT },
        { dir / "folder", common::WriteOutcome::NotCreated, EISDIR },
        { dir / "fifo", common::WriteOutcome::NotCreated, EPERM },
    };
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    for (const auto& c : cases) {
        const common::WriteOutcome outcome = common::replaceFile(c.target, "bytes");
        EXPECT_EQ(outcome.stage, c.stage) << c.target;
        EXPECT_EQ(outcome.error, c.error) << c.target;
    }
    EXPECT_FALSE(fs::is_regular_file(dir / "fifo")) << "a FIFO is no file to replace";
    std::ofstream(dir / "file") << "old";
    const FileSizeLimit full(2);
    const common::WriteOutcome outcome = common::replaceFile(dir / "file", "new bytes");
    EXPECT_EQ(outcome.stage, common::WriteOutcome::WriteFailed);
    // message() puts the path before the system's text for the errno.
    EXPECT_EQ(outcome.message(dir / "file"), (dir / "file").string() + ": File too large");
}

// A file made only where there is none, flushed (createFile) or left for
// a later flush (writeNewFile): whatever holds the name, also a link to
// nowhere, stays as it was and no temporary file is left.
TEST(SafeWrite, ACreatedFileNeverTakesAnExistingName)
{
    using Writer = common::WriteOutcome (*)(const fs::path&, std::string_view);
    // Both creating functions run the same cases, each in a fresh folder.
    for (const Writer create : { Writer(&common::createFile), Writer(&common::writeNewFile) }) {
        TempDir dir;
        std::ofstream(dir / "taken") << "old";
        fs::create_directory(dir / "folder");
        fs::create_symlink(dir / "nowhere", dir / "link");
        const struct {
            fs::path target;
            common::WriteOutcome::Stage stage;
            int error;
        } cases[] = {
            { dir / "new", common::WriteOutcome::Written, 0 },
            { dir / "taken", common::WriteOutcome::NotCreated, EEXIST },
            { dir / "folder", common::WriteOutcome::NotCreated, EEXIST },
            { dir / "link", common::WriteOutcome::NotCreated, EEXIST },
            { dir / "missing" / "file", common::WriteOutcome::NotCreated, ENOENT },
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.target);
            const common::WriteOutcome outcome = create(c.target, "new bytes");
            EXPECT_EQ(outcome.stage, c.stage);
            EXPECT_EQ(outcome.error, c.error);
        }
        EXPECT_EQ(readAll(dir / "new"), "new bytes");
        EXPECT_EQ(readAll(dir / "taken"), "old");
        EXPECT_TRUE(fs::is_symlink(dir / "link"));
        EXPECT_FALSE(fs::exists(dir / "nowhere"));
        // The folder holds taken, folder, link and new, with no temporary file beside them.
        EXPECT_EQ(entries(dir.path()), 4u);
        int error = 0;
        // syncPaths accepts both files and folders. On a missing path it returns false and sets
        // error to ENOENT.
        EXPECT_TRUE(common::syncPaths({ dir / "new", dir.path() }, error));
        EXPECT_FALSE(common::syncPaths({ dir / "missing" }, error));
        EXPECT_EQ(error, ENOENT);
    }
}

TEST(SafeWrite, AReplacedFileKeepsItsMode)
{
    TempDir dir;
    std::ofstream(dir / "file") << "old";
    // The mode 0640 differs from what a new file usually gets, so keeping it shows the replacement
    // copied the old file's mode.
    fs::permissions(
        dir / "file", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_TRUE(common::replaceFile(dir / "file", "new").written());
    EXPECT_EQ(fs::status(dir / "file").permissions(),
        fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(readAll(dir / "file"), "new");
}

} // namespace
