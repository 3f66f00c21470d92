#include "common/SafeRead.h"

#include "core/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Whatever stands in a file's place is refused before a byte is read and
// without waiting: a FIFO no writer opens, a device, a folder, a sparse file
// of gigabytes; a link only when the caller refuses links.
TEST(SafeRead, OnlyARegularFileWithinTheCapIsRead)
{
    TempDir dir;
    std::ofstream(dir / "file") << "bytes";
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    fs::create_directory(dir / "folder");
    fs::create_symlink("file", dir / "link");
    fs::create_symlink("/dev/zero", dir / "zero");
    {
        std::ofstream(dir / "sparse").put('x');
        ASSERT_EQ(::truncate((dir / "sparse").c_str(), 3LL << 30), 0);
    }
    const std::string path = dir.path().string() + "/";
    const struct {
        const char* name;
        common::Links links;
        common::ReadableFile::Failure failure;
        std::string message; // after "<path>: "
    } cases[] = {
        { "file", common::Links::Refuse, common::ReadableFile::None, "" },
        { "link", common::Links::Follow, common::ReadableFile::None, "" },
        { "link", common::Links::Refuse, common::ReadableFile::NotRegular, "not a regular file" },
        { "fifo", common::Links::Follow, common::ReadableFile::NotRegular, "not a regular file" },
        { "zero", common::Links::Follow, common::ReadableFile::NotRegular, "not a regular file" },
        { "folder", common::Links::Follow, common::ReadableFile::NotRegular, "Is a directory" },
        { "missing", common::Links::Follow, common::ReadableFile::OpenFailed,
            "No such file or directory" },
        { "sparse", common::Links::Follow, common::ReadableFile::TooLarge,
            "3221225472 bytes, more than such a file holds (at most 65536)" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.links == common::Links::Refuse ? " refused" : ""));
        common::ReadableFile file(dir / c.name, 65536, c.links);
        EXPECT_EQ(file.failure(), c.failure);
        std::string bytes;
        std::string error;
        EXPECT_EQ(common::readFile(dir / c.name, 65536, bytes, &error, c.links),
            c.failure == common::ReadableFile::None);
        if (c.failure == common::ReadableFile::None) {
            EXPECT_EQ(bytes, "bytes");
            EXPECT_EQ(file.status().st_size, 5);
        } else {
            EXPECT_EQ(error, path + c.name + ": " + c.message);
            EXPECT_EQ(bytes, "");
            EXPECT_EQ(file.fd(), -1);
        }
    }
}

// The cap holds for what is read, not only for the size first seen: a file
// that grows past it after the open is refused too.
TEST(SafeRead, AFileGrowingPastTheCapIsRefused)
{
    TempDir dir;
    std::ofstream(dir / "file") << "1234";
    common::ReadableFile file(dir / "file", 8);
    ASSERT_TRUE(file.opened());
    std::ofstream(dir / "file", std::ios::app) << "56789";
    std::string bytes;
    EXPECT_FALSE(file.readAll(bytes));
    EXPECT_EQ(file.failure(), common::ReadableFile::TooLarge);
    EXPECT_EQ(file.reason(), "9 bytes, more than such a file holds (at most 8)");

    common::ReadableFile exact(dir / "file", 9);
    EXPECT_TRUE(exact.readAll(bytes));
    EXPECT_EQ(bytes, "123456789");
}

} // namespace
