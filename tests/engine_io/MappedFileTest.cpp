// A mapped file holds the file's bytes while it lives; anything that is not a regular file with bytes in it
// is refused with the reason, without being read.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "engine/io/MappedFile.h"
#include "support/TempDir.h"

namespace {

using eng::MappedFile;
using wtest::TempDir;
using wtest::writeFile;

TEST(MappedFile, ARegularFileIsMappedWhole) {
    TempDir dir;
    const std::string bytes("one\0two", 7);
    writeFile(dir / "file.bin", bytes);
    const MappedFile file(dir / "file.bin");
    ASSERT_TRUE(file.mapped()) << file.reason();
    EXPECT_EQ(file.status(), MappedFile::Status::Mapped);
    EXPECT_EQ(file.reason(), "");
    ASSERT_EQ(file.size(), bytes.size());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.data()), file.size()), bytes);
}

TEST(MappedFile, WhatIsNotARegularFileWithBytesIsRefusedWithItsReason) {
    TempDir dir;
    writeFile(dir / "empty", "");
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);  // opened without waiting for a writer
    writeFile(dir / "huge", "");
    ASSERT_EQ(::truncate((dir / "huge").c_str(), off_t{1} << 31), 0);  // sparse: no disk space taken
    struct Case {
        std::string path;
        MappedFile::Status status;
        std::string reason;
    };
    for (const Case& c : {Case{dir / "missing", MappedFile::Status::Unreadable, "No such file or directory"},
                          Case{dir.path(), MappedFile::Status::Unreadable, "not a regular file"},
                          Case{dir / "fifo", MappedFile::Status::Unreadable, "not a regular file"},
                          Case{"/dev/zero", MappedFile::Status::Unreadable, "not a regular file"},
                          Case{dir / "empty", MappedFile::Status::BadSize, "the file is empty"},
                          Case{dir / "huge", MappedFile::Status::BadSize, "the file is larger than 2 GB"}}) {
        SCOPED_TRACE(c.path);
        const MappedFile file(c.path);
        EXPECT_FALSE(file.mapped());
        EXPECT_EQ(file.status(), c.status);
        EXPECT_EQ(file.reason(), c.reason);
        EXPECT_EQ(file.data(), nullptr);
        EXPECT_EQ(file.size(), 0u);
    }
}

}  // namespace
