/*
 * Takes File through creation, sizing, deletion and replacement in a temporary folder, using
 * separate helpers to write and read the bytes on disk. A File names a path that need not exist,
 * and its calls look at the disk anew, so a const File sees changes made by other means. Failures
 * arrive as StreamException, in places with the kind of operation that failed.
 */
#include "zorcore/File.h"
#include "zorcore/StreamException.h"

#include "FileBytes.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

using pylo::test::Bytes;
using pylo::test::ReadFileBytes;
using pylo::test::TempDir;
using pylo::test::WriteFileBytes;
using zorcore::File;
using zorcore::StreamException;

TEST(File, CreateKeepsOrEmptiesAnExistingFile) {
    TempDir dir;
    const File file(zorcore::FromUtf8(dir.File("a.bin")));
    EXPECT_FALSE(file.Exists());
    file.Create(false);
    EXPECT_TRUE(file.Exists());
    EXPECT_EQ(file.Size(), 0u);

    WriteFileBytes(dir.File("a.bin"), Bytes(100, 7));
    file.Create(false);
    EXPECT_EQ(file.Size(), 100u);
    file.Create(true);
    EXPECT_EQ(file.Size(), 0u);

    file.Delete();
    EXPECT_FALSE(file.Exists());
    // Deleting a file that is already gone counts as success.
    EXPECT_NO_THROW(file.Delete());
}

TEST(File, NonAsciiPathsReachTheSystemAsUtf8) {
    TempDir dir;
    // The escapes are the UTF-8 bytes of two accented letters and a music note; NativePath must
    // give the same bytes back.
    const std::string name = "\xC3\xA9t\xC3\xA9 \xE2\x99\xAA.mp3";
    WriteFileBytes(dir.File(name), Bytes(5, 1));
    const File file(zorcore::FromUtf8(dir.File(name)));
    EXPECT_TRUE(file.Exists());
    EXPECT_EQ(file.Size(), 5u);
    EXPECT_EQ(file.NativePath(), dir.File(name));
}

TEST(File, FailuresRaiseStreamExceptions) {
    TempDir dir;
    const File missing(zorcore::FromUtf8(dir.File("missing/x.bin")));
    try {
        missing.Size();
        FAIL() << "no exception";
    } catch (const StreamException& e) {
        EXPECT_EQ(e.GetKind(), StreamException::Kind::Size);
    }
    EXPECT_THROW(missing.Create(false), StreamException);
    const File folder(zorcore::FromUtf8(dir.Path().string()));
    // The test has put nothing into this folder, so Delete must refuse it for being a folder, not
    // for having contents.
    EXPECT_THROW(folder.Delete(), StreamException);
}

TEST(File, AReplacementIsWrittenBesideAndMovedIntoPlace) {
    TempDir dir;
    const File target(zorcore::FromUtf8(dir.File("out.mp3")));
    WriteFileBytes(dir.File("out.mp3"), Bytes(10, 1));
    const File first = File::CreateUniqueBeside(target);
    const File second = File::CreateUniqueBeside(target);
    EXPECT_NE(first.FullPath(), second.FullPath());
    for (const File& f : {first, second}) {
        EXPECT_TRUE(f.Exists());
        EXPECT_EQ(f.Size(), 0u);
        // The new file has to be in the target's own folder, which keeps the later rename within
        // one file system.
        EXPECT_EQ(std::filesystem::path(f.NativePath()).parent_path(), dir.Path());
    }
    WriteFileBytes(first.NativePath(), Bytes(3, 9));
    // The move overwrites the target, whose 10 old bytes give way to the 3 new ones, and leaves
    // nothing under the temporary name.
    first.ReplaceFile(target);
    EXPECT_FALSE(first.Exists());
    EXPECT_EQ(ReadFileBytes(dir.File("out.mp3")), Bytes(3, 9));

    // A name at the longest a folder takes still leaves room for the suffix.
    const File longName(zorcore::FromUtf8(dir.File(std::string(255, 'n'))));
    EXPECT_TRUE(File::CreateUniqueBeside(longName).Exists());

    const File nowhere(zorcore::FromUtf8(dir.File("missing/out.mp3")));
    EXPECT_THROW(File::CreateUniqueBeside(nowhere), StreamException);
    try {
        second.ReplaceFile(nowhere);
        FAIL() << "no exception";
    } catch (const StreamException& e) {
        EXPECT_EQ(e.GetKind(), StreamException::Kind::Rename);
    }
    // A failed replacement keeps its source file, so the new contents are not lost.
    EXPECT_TRUE(second.Exists());
}
