/*
 * Runs the file, memory and buffered byte streams against byte arrays whose contents are known.
 * The input tests prepare a file or an array and read it back through a stream. The output tests
 * write through a stream inside an inner block and compare the file's bytes once that block has
 * destroyed it. The buffered stream is layered on a platform stream and is compared with an
 * in-memory model of the file.
 */
#include "zorcore/IMemoryByteStream.h"
#include "zorcore/IPlatformByteStream.h"
#include "zorcore/OBufferedByteStream.h"
#include "zorcore/OPlatformByteStream.h"
#include "zorcore/StreamException.h"
#include "zorcore/StreamFlags.h"

#include "FileBytes.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>

using pylo::test::Bytes;
using pylo::test::ReadFileBytes;
using pylo::test::TempDir;
using pylo::test::WriteFileBytes;
using namespace zorcore;

namespace {

// Byte i is i * 7 + 3 modulo 256: 3, 10, 17 and so on. As 7 is odd, a value comes back only after
// 256 bytes, so a read from a slightly wrong offset shows up.
Bytes Counting(size_t n) {
    Bytes b(n);
    for (size_t i = 0; i < n; ++i) {
        b[i] = static_cast<uint8_t>(i * 7 + 3);
    }
    return b;
}

File FileIn(const TempDir& dir, const std::string& name) {
    return File(FromUtf8(dir.File(name)));
}

} // namespace

TEST(IPlatformByteStream, ReadsSeeksAndStopsAtTheEnd) {
    TempDir dir;
    const Bytes content = Counting(1000);
    WriteFileBytes(dir.File("in.bin"), content);
    // Both access modes must give the same results, so each gets a new stream over the same file.
    for (uint32_t flags : {kStreamFlagsDefault, kStreamFlagsSequential}) {
        IPlatformByteStream in(FileIn(dir, "in.bin"), flags);
        EXPECT_EQ(in.Length(), 1000u);
        Bytes got(10);
        in.CurPos(990);
        EXPECT_EQ(in.ReadBlock(got.data(), 4), 4u);
        EXPECT_EQ(in.CurPos(), 994u);
        EXPECT_EQ(Bytes(got.begin(), got.begin() + 4),
                  Bytes(content.begin() + 990, content.begin() + 994));
        // The position is 994 of 1000, so a request for 10 bytes yields the last 6 and the next
        // ReadByte returns false.
        EXPECT_EQ(in.ReadBlock(got.data(), 10), 6u) << "a short read only at the end";
        uint8_t byte = 0;
        EXPECT_FALSE(in.ReadByte(byte));
        // A seek far past the end is accepted, and the read there gives 0 bytes rather than an
        // exception. The seek back to 0 must make the stream readable again.
        in.CurPos(uint64_t{1} << 62);
        EXPECT_EQ(in.ReadBlock(got.data(), 10), 0u);
        in.CurPos(0);
        ASSERT_TRUE(in.ReadByte(byte));
        EXPECT_EQ(byte, content[0]);
    }
}

TEST(IPlatformByteStream, UnopenableAndUnreadableFilesRaise) {
    TempDir dir;
    try {
        IPlatformByteStream in(FileIn(dir, "missing.bin"), kStreamFlagsDefault);
        FAIL() << "opened a missing file";
    } catch (const StreamException& e) {
        EXPECT_EQ(e.GetKind(), StreamException::Kind::Open);
    }
    // A folder opens for reading but yields a read error.
    IPlatformByteStream folder(File(FromUtf8(dir.Path().string())), kStreamFlagsDefault);
    // The stream is built outside the check below, so an exception at opening would fail the test
    // instead of satisfying it.
    uint8_t buffer[4];
    EXPECT_THROW(folder.ReadBlock(buffer, 4), StreamException);
}

TEST(OPlatformByteStream, KeepsExistingBytesAndWritesAtThePositionSet) {
    TempDir dir;
    WriteFileBytes(dir.File("out.bin"), Bytes(8, 0xAA));
    {
        OPlatformByteStream out(FileIn(dir, "out.bin"), kStreamFlagsDefault);
        EXPECT_EQ(out.Length(), 8u);
        out.CurPos(2);
        out.WriteByte(1);
        // Position 12 lies beyond the 8 existing bytes. Writing 2 bytes there makes the length 14
        // and leaves zeros at 8 to 11.
        out.CurPos(12);
        const uint8_t tail[2] = {5, 6};
        out.WriteBlock(tail, 2);
        EXPECT_EQ(out.CurPos(), 14u);
        EXPECT_EQ(out.Length(), 14u);
    }
    EXPECT_EQ(ReadFileBytes(dir.File("out.bin")),
              (Bytes{0xAA, 0xAA, 1, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0, 0, 0, 0, 5, 6}));
    EXPECT_THROW(OPlatformByteStream(FileIn(dir, "no/such/folder"), kStreamFlagsDefault),
                 StreamException);
}

// Random writes and seeks through the buffer give the same file as a model.
TEST(OBufferedByteStream, MatchesAModelOfTheFile) {
    TempDir dir;
    // The fixed seed gives the same operations on each run, so a failing round can be repeated.
    std::mt19937 rng(12345);
    for (int round = 0; round < 20; ++round) {
        const std::string path = dir.File("buf" + std::to_string(round));
        Bytes model;
        uint64_t pos = 0;
        {
            // The file stream is declared before the buffered one so that it is destroyed after it
            // and can still take the bytes left in the buffer.
            OPlatformByteStream file(File(FromUtf8(path)), kStreamFlagsDefault);
            OBufferedByteStream out(file, 256, 64);
            for (int op = 0; op < 200; ++op) {
                const unsigned kind = rng() % 10;
                if (kind == 0) {
                    // The target may lie up to 49 bytes past the end. A seek alone leaves the
                    // model's size as it is.
                    pos = rng() % (model.size() + 50);
                    out.CurPos(pos);
                } else {
                    // Kind 1 gives pieces of up to 599 bytes, longer than the 256 passed to the
                    // stream; the other kinds stay below 40. A piece may be empty.
                    const Bytes piece = Counting(rng() % (kind == 1 ? 600 : 40));
                    if (piece.size() == 1) {
                        out.WriteByte(piece[0]);
                    } else {
                        out.WriteBlock(piece.data(), static_cast<uint32_t>(piece.size()));
                    }
                    // Zeros fill a gap left by a seek: with 10 bytes in the model, 5 bytes written
                    // at 30 make it 35 long, with zeros at 10 to 29.
                    if (model.size() < pos + piece.size()) {
                        model.resize(pos + piece.size(), 0);
                    }
                    std::copy(piece.begin(), piece.end(), model.begin() + pos);
                    pos += piece.size();
                }
                // Position and length must count the bytes still held in the buffer, so they are
                // checked after each operation and not just after a flush.
                ASSERT_EQ(out.CurPos(), pos);
                ASSERT_EQ(out.Length(), model.size());
            }
            if (round % 2 == 0) {
                out.Flush();
                EXPECT_EQ(file.Length(), model.size());
            }
            // Odd rounds rely on destruction to hand the buffer on.
        }
        ASSERT_EQ(ReadFileBytes(path), model) << "round " << round;
    }
}

TEST(IMemoryByteStream, BehavesLikeAFileStream) {
    const Bytes content = Counting(20);
    IMemoryByteStream in(content);
    Bytes got(30, 0);
    // From 15 only 5 of the 20 bytes remain, so the read is short and the position stops at 20.
    in.CurPos(15);
    EXPECT_EQ(in.ReadBlock(got.data(), 30), 5u);
    EXPECT_EQ(in.CurPos(), 20u);
    in.CurPos(100);
    EXPECT_EQ(in.ReadBlock(got.data(), 1), 0u);
    EXPECT_EQ(in.Length(), 20u);
}
