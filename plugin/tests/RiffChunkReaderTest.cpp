/*
 * Checks the walk over the chunks of RIFF and RF64 files by building small files, scanning them
 * and comparing status, header and chunk list with values worked out by hand. Scan puts a
 * fixture's bytes on disk and reads them back, and ExpectChunks compares the list in file order.
 * Offsets count from the start of the file, so the first chunk header sits at 12, after the RIFF
 * id, the size and the form type. The later tests use huge streams and sparse files, where the
 * number of reads and 64-bit sizes matter.
 */
#include "plugin/RiffChunkReader.h"
#include "plugin/FourCC.h"

#include "FileBytes.h"
#include "RiffFixture.h"
#include "TempDir.h"
#include "ZeroTailStream.h"

#include <gtest/gtest.h>

using namespace pylo;
using namespace pylo::test;

namespace {

// One chunk the scan must list. The offset of its data is not stored, because ExpectChunks derives
// it from headerOffset.
struct Expected {
    std::string id;
    // Size after ds64 has been applied and the result clipped to the file, so it can differ from
    // the chunk header: a claim of 50000 with 1000 bytes left is listed as 1000.
    uint64_t size;
    uint64_t headerOffset;
};

struct ScanCase {
    const char* name;
    Bytes file;
    int32_t status;
    // Comes from the 32-bit header field unless a usable ds64 is the first chunk and replaces it:
    // one RF64 case has 0xFFFFFFFF in the header and expects 5000. It does not limit the walk,
    // since a case with a riffSize of 1 still lists its chunks.
    uint64_t riffSize;
    // Chunks that are empty or have id 0 are passed over without being listed. In the case for
    // them LIST takes bytes 12 to 20 and the id 0 chunk 20 to 32, so the list starts with data at
    // 32.
    std::vector<Expected> chunks;
};

// Each call overwrites the same scan.wav, so one directory serves a whole table of cases as long
// as they run one after another.
RiffChunkReader Scan(const TempDir& dir, const Bytes& bytes) {
    const std::string path = dir.File("scan.wav");
    WriteFileBytes(path, bytes);
    return RiffChunkReader(zorcore::File(zorcore::FromUtf8(path)), false);
}

void ExpectChunks(const RiffChunkReader& r, const std::vector<Expected>& want, const char* name) {
    // A wrong count ends this helper but not the calling test, which goes on to its next case. It
    // also keeps the loop below from indexing past the end of a shorter list.
    ASSERT_EQ(r.Chunks().size(), want.size()) << name;
    for (size_t i = 0; i < want.size(); ++i) {
        const RiffChunkEntry& got = r.Chunks()[i];
        EXPECT_EQ(got.id, StringToFourCC(want[i].id)) << name << " chunk " << i;
        EXPECT_EQ(got.size, want[i].size) << name << " chunk " << i;
        EXPECT_EQ(got.headerOffset, want[i].headerOffset) << name << " chunk " << i;
        EXPECT_EQ(got.dataOffset, want[i].headerOffset + 8) << name << " chunk " << i;
    }
}

// A 16-byte body for 16-bit stereo PCM, where 4 is the bytes per frame. With its header the chunk
// takes 24 bytes, which is the 24 in the sums below.
const Bytes kFmt = FmtBody(1, 2, 44100, 4, 16);

} // namespace

// Expected RIFF sizes are written as sums: 4 for the form type, then 8 plus the padded body for
// each chunk. The non-zero pad case shows how the walk resynchronises: LIST ends at 12 + 8 + 3 =
// 23, the byte there is '!', so it is taken as the start of a header. That gives the id "!dat" and
// a size made of 'a', 8, 0, 0, which is 2145 and is clipped to the 9 bytes left in the 40-byte
// file.
TEST(RiffChunkReader, ScanTable) {
    // The fill byte makes a walk into sample data visible. When ds64 gives 600 of these 1000
    // bytes, the data ends at 56 + 600 = 656, and the next header reads as four 0x11 bytes with a
    // huge size, clipped to 1056 - 664 = 392.
    const Bytes data(1000, 0x11);
    // A ds64 body is 28 bytes plus 12 for each table entry, so two entries make 52 and put the
    // next header at 12 + 8 + 52 = 72. A table entry also overrides a header size of 0, as for
    // "junk". With the table that does not fit, the data size of 10 still counts, while LIST gets
    // its 6 from clipping at the end of the file.
    const ScanCase cases[] = {
        {"plain wave",
         RiffFixture().Chunk("fmt ", kFmt).Chunk("data", data).Build(),
         0,
         4 + 24 + 1008,
         {{"fmt ", 16, 12}, {"data", 1000, 36}}},
        {"odd chunk with zero pad byte",
         RiffFixture().Chunk("LIST", Bytes(3, 'x')).Chunk("data", data).Build(),
         0,
         4 + 12 + 1008,
         {{"LIST", 3, 12}, {"data", 1000, 24}}},
        {"odd chunk with a non-zero pad byte goes out of step",
         RiffFixture()
             .ChunkClaiming("LIST", 3, Bytes(3, 'x'), {'!'})
             .Chunk("data", Bytes(8, 0))
             .Build(),
         0,
         4 + 12 + 16,
         {{"LIST", 3, 12}, {"!dat", 9, 23}}},
        {"chunk claims more than the file holds",
         RiffFixture().Chunk("fmt ", kFmt).ChunkClaiming("data", 50000, data).Build(),
         0,
         4 + 24 + 1008,
         {{"fmt ", 16, 12}, {"data", 1000, 36}}},
        {"empty chunk and id 0 are walked past",
         RiffFixture()
             .Chunk("LIST", {})
             .ChunkClaiming(std::string(4, '\0'), 4, Bytes(4, 1))
             .Chunk("data", Bytes(2, 1))
             .Build(),
         0,
         4 + 8 + 12 + 10,
         {{"data", 2, 32}}},
        {"RF64 with ds64 data size",
         RiffFixture("RF64")
             .Ds64(5000, 1000, 250)
             .Chunk("fmt ", kFmt)
             .ChunkClaiming("data", 0xFFFFFFFF, data)
             .Build(0xFFFFFFFF),
         0,
         5000,
         {{"ds64", 28, 12}, {"fmt ", 16, 48}, {"data", 1000, 72}}},
        {"ds64 data size above the file is clipped",
         RiffFixture("RF64")
             .Ds64(1, uint64_t{5} << 32, 0)
             .ChunkClaiming("data", 0xFFFFFFFF, data)
             .Build(0xFFFFFFFF),
         0,
         1,
         {{"ds64", 28, 12}, {"data", 1000, 48}}},
        {"RIFF whose first chunk is ds64 reads like RF64",
         RiffFixture().Ds64(77, 600, 0).ChunkClaiming("data", 0xFFFFFFFF, data).Build(),
         0,
         77,
         {{"ds64", 28, 12}, {"data", 600, 48}, {"\x11\x11\x11\x11", 392, 656}}},
        {"ds64 table with two entries",
         RiffFixture("RF64")
             .Ds64(9, 10, 0, {{"LIST", 6}, {"junk", 2}})
             .ChunkClaiming("data", 0xFFFFFFFF, Bytes(10, 0))
             .ChunkClaiming("LIST", 0xFFFFFFFF, Bytes(6, 0))
             .ChunkClaiming("junk", 0, Bytes(2, 0))
             .Build(),
         0,
         9,
         {{"ds64", 52, 12}, {"data", 10, 72}, {"LIST", 6, 90}, {"junk", 2, 104}}},
        {"ds64 table that does not fit is skipped",
         RiffFixture("RF64")
             .Ds64(9, 10, 0, {{"LIST", 6}}, -1, 2)
             .ChunkClaiming("data", 0xFFFFFFFF, Bytes(10, 0))
             .ChunkClaiming("LIST", 0xFFFFFFFF, Bytes(6, 0))
             .Build(),
         0,
         9,
         {{"ds64", 40, 12}, {"data", 10, 60}, {"LIST", 6, 78}}},
        {"ds64 smaller than 28 bytes is ignored",
         RiffFixture("RF64").Ds64(9, 10, 0, {}, 20).Chunk("data", Bytes(10, 0)).Build(0x1234),
         0,
         0x1234,
         {{"ds64", 20, 12}, {"data", 10, 48}}},
        {"ds64 that is not the first chunk is ignored",
         RiffFixture().Chunk("fmt ", kFmt).Ds64(9, 500, 0).Chunk("data", Bytes(10, 0)).Build(),
         0,
         4 + 24 + 36 + 18,
         {{"fmt ", 16, 12}, {"ds64", 28, 36}, {"data", 10, 72}}},
        {"20 bytes: one header does not start the walk",
         RiffFixture().ChunkClaiming("fmt ", 16, {}).Build(),
         0,
         12,
         {}},
        {"not RIFF",
         Bytes{'R', 'I', 'F', 'X', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 0, 0, 0, 0},
         -1,
         0,
         {}},
    };
    TempDir dir;
    for (const ScanCase& c : cases) {
        const RiffChunkReader r = Scan(dir, c.file);
        EXPECT_EQ(r.Status(), c.status) << c.name;
        EXPECT_EQ(r.Header().riffSize, c.riffSize) << c.name;
        // A file that is not RIFF must leave the header zeroed, even though this one carries
        // "WAVE" at the right place.
        EXPECT_EQ(r.Header().formType, c.status == 0 ? kWaveId : 0u) << c.name;
        ExpectChunks(r, c.chunks, c.name);
    }
}

// The table repeats "data" with another size on purpose, to fix which of the two a lookup returns.
// The ds64 body is 28 + 2 * 12 = 52 bytes, so the chunks behind it start at 72, 96 and 114.
TEST(RiffChunkReader, Ds64SizesAndLookups) {
    TempDir dir;
    const RiffChunkReader r = Scan(dir, RiffFixture("RF64")
                                            .Ds64(9, 10, 0, {{"LIST", 6}, {"data", 3}})
                                            .Chunk("fmt ", kFmt)
                                            .ChunkClaiming("data", 0xFFFFFFFF, Bytes(10, 0))
                                            .Chunk("fmt ", kFmt)
                                            .Build());
    // The data size from the fixed part of ds64 plus the two table entries; the duplicate id is
    // kept.
    ASSERT_EQ(r.Ds64Sizes().size(), 3u);
    EXPECT_EQ(r.ChunkSize64(kDataId, 77), 10u) << "the ds64 data size comes first";
    EXPECT_EQ(r.ChunkSize64(StringToFourCC("LIST"), 77), 6u);
    // The second argument is the fallback for an id that has no 64-bit size, normally the size
    // from the chunk header.
    EXPECT_EQ(r.ChunkSize64(kFmtId, 77), 77u);
    const auto fmts = RiffChunkReader::FindChunks(r.Chunks(), kFmtId);
    ASSERT_EQ(fmts.size(), 2u);
    EXPECT_EQ(fmts[0].headerOffset, 72u);
    EXPECT_EQ(fmts[1].headerOffset, 114u);
    // With two fmt chunks in the file the first one wins.
    EXPECT_EQ(FindFmtChunk(r.Chunks())->headerOffset, 72u);
    EXPECT_EQ(FindFmtChunk({}), std::vector<RiffChunkEntry>().end());
}

// Files shorter than a header, missing or unreadable ones never throw.
TEST(RiffChunkReader, ShortMissingAndUnreadableFiles) {
    TempDir dir;
    // The first four bytes alone decide between kNotRiff and kScanned. A file cut off inside its
    // 12-byte header still counts as scanned, just with no chunks.
    const struct {
        const char* name;
        Bytes file;
        int32_t status;
    } cases[] = {
        {"empty", {}, RiffChunkReader::kNotRiff},
        {"RIFF alone", {'R', 'I', 'F', 'F'}, RiffChunkReader::kScanned},
        {"11 bytes", {'R', 'F', '6', '4', 1, 0, 0, 0, 'W', 'A', 'V'}, RiffChunkReader::kScanned},
    };
    for (const auto& c : cases) {
        const RiffChunkReader r = Scan(dir, c.file);
        EXPECT_EQ(r.Status(), c.status) << c.name;
        EXPECT_TRUE(r.Chunks().empty()) << c.name;
    }
    // The second path is the temporary directory itself: it exists, but cannot be read as a file.
    for (const std::string& path : {dir.File("missing.wav"), dir.Path().string()}) {
        const RiffChunkReader r(zorcore::File(zorcore::FromUtf8(path)), true);
        EXPECT_EQ(r.Status(), RiffChunkReader::kUnreadable) << path;
        EXPECT_EQ(r.Header().formType, 0u);
        EXPECT_TRUE(r.Chunks().empty());
    }
}

TEST(FourCC, TextForms) {
    EXPECT_EQ(StringToFourCC("abc"), 0u);
    // The first character goes into the lowest byte: 'd' is 0x64, 'a' 0x61 and 't' 0x74. This
    // matches a little-endian read of the four bytes in a file. Text of fewer than four characters
    // gives 0, and characters after the fourth are ignored.
    EXPECT_EQ(StringToFourCC("data"), 0x61746164u);
    EXPECT_EQ(StringToFourCC("data and more"), 0x61746164u);
    const std::array<char, 5> text = FourCCToString(0x61746164);
    EXPECT_EQ(text, (std::array<char, 5>{'d', 'a', 't', 'a', 0}));
    EXPECT_EQ(FmtChunkId(), StringToFourCC("fmt "));
    EXPECT_EQ(WaveFormId(), StringToFourCC("WAVE"));
    EXPECT_EQ(DataChunkId(), StringToFourCC("data"));
}

// Files of many gigabytes whose tail the walk reads as chunk headers: runs of
// zeros and sample data of a wave file that was never given its sizes. The
// scan reads a bounded number of headers whatever the file's size, and still
// finds the chunks at the start.
TEST(RiffChunkReader, HugeFilesScanInBoundedWork) {
    // 65536 samples of 16 bits that keep changing, so that a walk through them meets many
    // different ids and sizes instead of one repeated header.
    Bytes ramp;
    for (int i = 0; i < 65536; ++i)
        PutLe(ramp, static_cast<uint64_t>(i * 7) & 0xFFFF, 2);
    const struct {
        const char* name;
        // Real bytes at the start of the stream; from there up to length it reads as zeros, so no
        // case needs gigabytes of memory or disk.
        Bytes head;
        uint64_t length;
        // Only a prefix of the list is fixed, because sample data read as headers may add further
        // entries. The unfinished wave has a data size of 0, so that chunk is not listed and the
        // walk goes on into the ramp.
        std::vector<Expected> first; // the chunks the walk must find first
    } cases[] = {
        {"64 MB of a RIFF header and zeros", RiffFixture().Build(), uint64_t{64} << 20, {}},
        {"1 GB of a RIFF header and zeros", RiffFixture().Build(), uint64_t{1} << 30, {}},
        {"unfinished 100 MB PCM wave",
         RiffFixture().Chunk("fmt ", kFmt).ChunkClaiming("data", 0, ramp).Build(0),
         uint64_t{100} << 20,
         {{"fmt ", 16, 12}}},
        {"5 GB RF64 whose ds64 gives no data size",
         RiffFixture("RF64")
             .Ds64(0, 0, 0)
             .Chunk("fmt ", kFmt)
             .ChunkClaiming("data", 0xFFFFFFFF, {})
             .Build(0xFFFFFFFF),
         uint64_t{5} << 30,
         {{"ds64", 28, 12}, {"fmt ", 16, 48}}},
    };
    // The header, the ds64 body, and per chunk header one read, two at a pad byte.
    const uint64_t readBound = 2 * RiffChunkReader::kMaxChunkHeaders + 3;
    for (const auto& c : cases) {
        ZeroTailStream in(c.head, c.length);
        // The path is only there to construct the reader. The results checked below come from
        // ScanStream, which must replace whatever the constructor left.
        RiffChunkReader r(zorcore::File(zorcore::FromUtf8("unused")), false);
        r.ScanStream(in);
        EXPECT_EQ(r.Status(), RiffChunkReader::kScanned) << c.name;
        EXPECT_LE(in.Reads(), readBound) << c.name;
        // A chunk header is 8 bytes; the extra 64 KiB leaves room for longer reads such as the
        // ds64 body. Without a limit, 1 GiB of zeros would mean about 134 million headers of id 0
        // and size 0.
        EXPECT_LE(in.BytesRead(), 8 * readBound + 65536) << c.name;
        ASSERT_GE(r.Chunks().size(), c.first.size()) << c.name;
        for (size_t i = 0; i < c.first.size(); ++i) {
            EXPECT_EQ(r.Chunks()[i].id, StringToFourCC(c.first[i].id)) << c.name;
            EXPECT_EQ(r.Chunks()[i].headerOffset, c.first[i].headerOffset) << c.name;
        }
        // Entries made out of sample data must be clipped as well, so that a caller can read any
        // listed chunk without running past the end.
        for (const RiffChunkEntry& e : r.Chunks())
            EXPECT_LE(e.dataOffset + e.size, c.length) << c.name;
    }
}

// The same bound on the platform stream of a sparse file of 64 GiB.
TEST(RiffChunkReader, SparseFileOfZerosScansQuickly) {
    TempDir dir;
    const std::string path = dir.File("huge.wav");
    // Behind the 12-byte header there are only zeros, which read as empty chunks of id 0 and so
    // must leave the list empty.
    WriteSparseFile(path, RiffFixture().Build(), uint64_t{64} << 30);
    const RiffChunkReader r(zorcore::File(zorcore::FromUtf8(path)), false);
    EXPECT_EQ(r.Status(), RiffChunkReader::kScanned);
    EXPECT_EQ(r.Header().formType, WaveFormId());
    EXPECT_TRUE(r.Chunks().empty());
}

// A well-formed RF64 file of more than 4 GiB: the walk jumps over the data
// chunk by its ds64 size and finds the chunk behind it.
TEST(RiffChunkReader, LargeRf64FileScansToItsLastChunk) {
    // Too large for a 32-bit size, so only ds64 can carry it. It is even, so no pad byte shifts
    // the chunk behind it.
    constexpr uint64_t kData = (uint64_t{5} << 30) + 2;
    const Bytes head = RiffFixture("RF64")
                           .Ds64(kData + 100, kData, kData / 4)
                           .Chunk("fmt ", kFmt)
                           .ChunkClaiming("data", 0xFFFFFFFF, {})
                           .Build(0xFFFFFFFF);
    Bytes tail;
    const Bytes list = RiffFixture().Chunk("LIST", Bytes(4, 'i')).Build();
    // Drops the 12-byte RIFF header of the helper fixture and keeps just the LIST chunk.
    tail.assign(list.begin() + 12, list.end());
    TempDir dir;
    const std::string path = dir.File("large.wav");
    WriteSparseFile(path, head, head.size() + kData);
    {
        // This mode keeps the existing content; "wb" would empty the sparse file. The head is 12 +
        // 36 + 24 + 8 = 80 bytes long, so LIST lands at 80 + kData.
        std::FILE* f = std::fopen(path.c_str(), "r+b");
        ASSERT_NE(f, nullptr);
        std::fseek(f, 0, SEEK_END);
        std::fwrite(tail.data(), 1, tail.size(), f);
        std::fclose(f);
    }
    const RiffChunkReader r(zorcore::File(zorcore::FromUtf8(path)), false);
    ExpectChunks(r,
                 {{"ds64", 28, 12}, {"fmt ", 16, 48}, {"data", kData, 72}, {"LIST", 4, 80 + kData}},
                 "large RF64");
}
