// Reading files through the entry point with the test host's objects: the
// samples against libmpg123, random access, tags, wave wrappers, the
// original-length record and bad input.
#include "../../mp3info/tests/Mp3ProFixture.h"
#include "FileBytes.h"
#include "Id3Fixture.h"
#include "LameFiles.h"
#include "Mpg123Reference.h"
#include "OriginalLengthStream.h"
#include "RiffFixture.h"
#include "RunCommand.h"
#include "SyntheticStream.h"
#include "TempDir.h"
#include "TestFrameWriter.h"
#include "plugin/PyloHandle.h"
#include "plugin/PyloInterface.h"
#include "plugin/PyloMp3Decoder.h"
#include "pylo/host/PyloEntry.h"
#include "pylohost/HostFileFormat.h"
#include "pylohost/HostRequests.h"
#include "zorcore/UString.h"

#include <gtest/gtest.h>

#include <cmath>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace pylo::test;
using pylohost::HostSession;

// Linked in, so without start-up: one file opened through selector 5, described by 6, read by 7,
// closed by 12.
class Reader {
  public:
    explicit Reader(const std::string& path) {
        open.path = zorcore::FromUtf8(path);
        openStatus = PyloInterface(pylo::host::kSelectorOpenForRead, nullptr,
                                   static_cast<pylo::host::OpenRequest*>(&open));
        if (openStatus == 0)
            Describe();
    }
    ~Reader() {
        if (open.readHandle)
            PyloInterface(pylo::host::kSelectorCloseReader, open.readHandle, nullptr);
    }
    int32_t Describe() {
        format.chunks.clear();
        return PyloInterface(pylo::host::kSelectorDescribeFile, open.readHandle,
                             static_cast<pylo::host::FileFormat*>(&format));
    }
    // Interleaved samples of [start, start + count); status in `status`.
    std::vector<float> Read(uint64_t start, int32_t count, int32_t* status = nullptr,
                            pylohost::HostReadRequest* out = nullptr) {
        pylohost::HostReadRequest local(session);
        pylohost::HostReadRequest& r = out ? *out : local;
        r.startFrame = start;
        r.frameCount = count;
        const int channels = format.channelCount;
        r.buffers.assign(static_cast<size_t>(channels),
                         std::vector<float>(static_cast<size_t>(count)));
        const int32_t s = PyloInterface(pylo::host::kSelectorReadSamples, open.readHandle,
                                        static_cast<pylo::host::ReadRequest*>(&r));
        if (status)
            *status = s;
        if (s != 0 && firstFailure == 0)
            firstFailure = s;
        std::vector<float> samples;
        for (uint64_t i = 0; i < r.framesRead; ++i)
            for (int c = 0; c < channels; ++c)
                samples.push_back(r.buffers[static_cast<size_t>(c)][i]);
        return samples;
    }
    std::vector<float> ReadAll(int32_t block = 4096) {
        std::vector<float> all;
        for (uint64_t pos = 0;;) {
            pylohost::HostReadRequest r(session);
            const std::vector<float> part = Read(pos, block, nullptr, &r);
            all.insert(all.end(), part.begin(), part.end());
            pos += r.framesRead;
            if (r.framesRead < static_cast<uint64_t>(block)) {
                exactLength = r.lengthKnown ? static_cast<int64_t>(r.length) : -1;
                return all;
            }
        }
    }
    int32_t Region(uint64_t kind, uint64_t offset, uint64_t count, std::vector<uint8_t>* bytes) {
        pylohost::HostRegionReadRequest r(session);
        r.kind = kind;
        r.offset = offset;
        r.buffer.assign(static_cast<size_t>(count), 0);
        const int32_t s = PyloInterface(pylo::host::kSelectorReadTagRegion, open.readHandle,
                                        static_cast<pylo::host::RegionReadRequest*>(&r));
        if (bytes)
            *bytes = r.buffer;
        return s;
    }

    HostSession session;
    pylohost::HostOpenRequest open{session};
    pylohost::HostFileFormat format{session};
    int32_t openStatus = -1;
    int64_t exactLength = -2;
    int32_t firstFailure = 0; // the first non-zero status of a read
};

// Each warning of an open goes to a message sink fetched from the request for it.
void ExpectEachWarningFetchesTheSink(const HostSession& session) {
    const std::vector<std::string>& log = session.log.Entries();
    for (size_t i = 1; i < log.size(); ++i) {
        if (log[i].rfind("MessageSink::ReportWarning", 0) == 0) {
            EXPECT_EQ(log[i - 1], "OpenRequest::GetMessageSink") << i;
        }
    }
}

struct LameStreamSpec {
    int rate;
    int channels;
    std::string lameArgs;
    double seconds;
};

// A stream made by the lame command, kept in the build tree under its name.
std::string Lame(const std::string& name, const LameStreamSpec& spec) {
    const std::string path =
        LameFile("read_" + name, spec.lameArgs, spec.seconds, static_cast<unsigned>(spec.rate),
                 static_cast<unsigned>(spec.channels));
    EXPECT_FALSE(path.empty()) << name;
    return path;
}

// The same audio as the reference: equally long and within the full-accuracy limits.
void ExpectSameAudio(const std::vector<float>& ours, const std::vector<float>& reference) {
    ASSERT_EQ(ours.size(), reference.size());
    const SampleDifference d = Difference(ours.data(), reference.data(), ours.size());
    EXPECT_TRUE(WithinFullAccuracy(d)) << "rms " << d.rms << " max " << d.max;
}

// How far libmpg123 and ffmpeg are apart on the stream (ffmpeg leaves out
// the header frame and the encoder delay its tag names: aligned by search).
std::string PeerVerdict(const TempDir& dir, const std::string& path, const PeerDecode& ref) {
    const std::string raw = dir.File("ffmpeg.f32");
    if (!RunQuiet("ffmpeg -nostdin -y -i " + ShellQuote(path) + " -f f32le " + ShellQuote(raw)))
        return "ffmpeg failed";
    const std::vector<float> ff = ReadFloatFile(raw);
    const size_t ch = static_cast<size_t>(ref.channels);
    size_t best = 0;
    double bestMax = 1e9;
    for (size_t lag = 0; lag + ff.size() / ch <= ref.Frames() && lag < 5000; ++lag) {
        const SampleDifference d = Difference(ref.samples.data() + lag * ch, ff.data(),
                                              std::min(ff.size(), size_t{20000}));
        if (d.max < bestMax)
            bestMax = d.max, best = lag;
    }
    const size_t n = std::min(ff.size(), ref.samples.size() - best * ch);
    const SampleDifference d = Difference(ref.samples.data() + best * ch, ff.data(), n);
    return "rms " + std::to_string(d.rms) + " max " + std::to_string(d.max) +
           (WithinFullAccuracy(d) ? " (the peers agree: our side is off)" : " (the peers differ)");
}

struct StreamCase {
    const char* name;
    LameStreamSpec spec;
};

const StreamCase kStreams[] = {
    {"mpeg1_stereo_cbr128", {44100, 2, "-b 128", 1.0}},
    {"mpeg1_mono_cbr64_48k", {48000, 1, "-b 64", 1.0}},
    {"mpeg1_joint_vbr_32k", {32000, 2, "-V 2", 1.0}},
    {"mpeg2_stereo_cbr64_22k", {22050, 2, "-b 64", 1.0}},
    {"mpeg2_mono_vbr_16k", {16000, 1, "-V 5", 1.0}},
    {"mpeg25_mono_cbr32_11k", {11025, 1, "-b 32", 1.0}},
    {"mpeg25_stereo_vbr_8k", {8000, 2, "-V 4", 1.0}},
    {"mpeg25_stereo_vbr_12k", {12000, 2, "-V 6", 1.0}},
    {"mpeg25_mono_cbr24_12k", {12000, 1, "-b 24", 1.0}},
    {"mpeg1_stereo_cbr320", {44100, 2, "-b 320 -m s", 0.6}},
};

TEST(ReadThroughInterface, LameStreamsReadLikeLibmpg123) {
    TempDir dir;
    for (const StreamCase& c : kStreams) {
        SCOPED_TRACE(c.name);
        const std::string path = Lame(c.name, c.spec);
        // libmpg123 leaves out a "Xing" or "Info" header frame at every rate, as
        // this reader does.
        const PeerDecode ref = DecodeWithMpg123(path);
        ASSERT_TRUE(ref.ok);
        Reader reader(path);
        ASSERT_EQ(reader.openStatus, 0);
        EXPECT_EQ(reader.format.channelCount, c.spec.channels);
        EXPECT_EQ(reader.format.sampleRate, c.spec.rate);
        EXPECT_EQ(reader.format.sampleType, 40);
        const std::vector<float> ours = reader.ReadAll(3000);
        ASSERT_EQ(ours.size(), ref.samples.size());
        // Within the full-accuracy limits; where a stream misses, ffmpeg tells
        // which side is wrong.
        const SampleDifference d = Difference(ours.data(), ref.samples.data(), ours.size());
        EXPECT_TRUE(WithinFullAccuracy(d))
            << "rms " << d.rms << " max " << d.max
            << "; libmpg123 against ffmpeg: " << PeerVerdict(dir, path, ref);
        EXPECT_EQ(reader.exactLength, static_cast<int64_t>(ref.Frames()));
        reader.Describe();
        EXPECT_EQ(reader.format.length, static_cast<int64_t>(ref.Frames()))
            << "exact after the end";
    }
}

// How a seek test stream is damaged in the frame that holds sample frame
// 50,600: main-data bytes changed, a CRC-protected frame whose check fails
// (concealed), a broken header (synchronisation lost and found again).
enum class Damage { kNone, kMainData, kCrc, kHeader };

struct SeekStream {
    const char* name;
    LameStreamSpec spec;
    bool record; // an original-length record frame in front (delay 1105)
    Damage damage;
};

const SeekStream kSeekStreams[] = {
    {"nores128", {44100, 2, "-b 128 --nores", 2.0}, false, Damage::kNone},
    {"nores_mpeg2", {22050, 2, "-b 64 --nores --resample 22.05", 4.0}, false, Damage::kNone},
    {"cbr160", {44100, 2, "-b 160", 2.0}, false, Damage::kNone},
    {"cbr32_32k", {32000, 2, "-b 32 --resample 32", 3.0}, false, Damage::kNone},
    {"cbr320", {44100, 2, "-b 320", 2.0}, false, Damage::kNone},
    {"mpeg2_cbr16_16k_mono", {16000, 1, "-b 16 --resample 16", 6.0}, false, Damage::kNone},
    {"vbr_xing", {44100, 2, "-V 2", 2.0}, false, Damage::kNone},
    {"record_cbr48_mono", {44100, 1, "-b 48 -t --resample 44.1", 2.0}, true, Damage::kNone},
    {"damaged_main_data", {44100, 2, "-b 128", 2.0}, false, Damage::kMainData},
    {"damaged_crc", {44100, 2, "-b 128 -p", 2.0}, false, Damage::kCrc},
    {"damaged_header", {44100, 2, "-b 128", 2.0}, false, Damage::kHeader},
};

constexpr uint16_t kSeekRecordDelay = 1105;

// The stream's file: lame's, with the record frame and the damage applied.
std::string SeekStreamFile(const TempDir& dir, const SeekStream& c) {
    Bytes bytes = ReadFileBytes(Lame(std::string("seek_") + c.name, c.spec));
    const uint64_t frameSamples = c.spec.rate > 24000 ? 1152 : 576;
    // lame starts its files with a Xing or Info frame unless told not to (-t):
    // it is never delivered as audio.
    const bool headerFrame = std::string(c.spec.lameArgs).find(" -t") == std::string::npos;
    uint64_t delay = 0;
    if (c.record) {
        const uint32_t length =
            static_cast<uint32_t>(c.spec.seconds * c.spec.rate) - 3 * kSeekRecordDelay;
        bytes = PrependRecordFrame(bytes, kSeekRecordDelay, length);
        delay = kSeekRecordDelay;
    }
    const std::vector<size_t> offsets = TestFrameOffsets(bytes);
    const size_t frame =
        (headerFrame ? 1 : 0) + static_cast<size_t>((50600 + delay) / frameSamples);
    EXPECT_GT(offsets.size(), frame + 2) << c.name;
    if (offsets.size() > frame + 2) {
        const size_t at = offsets[frame];
        switch (c.damage) {
        case Damage::kNone:
            break;
        case Damage::kMainData:
            for (size_t i = at + 48; i < at + 80; ++i)
                bytes[i] ^= 0x5A;
            break;
        case Damage::kCrc:
            bytes[at + 7] ^= 0x10; // side information under the CRC word
            break;
        case Damage::kHeader:
            bytes[at + 1] = 0x00;
            break;
        }
    }
    const std::string path = dir.File(std::string(c.name) + ".mp3");
    WriteFileBytes(path, bytes);
    return path;
}

uint32_t CheapSeeks(const Reader& reader) {
    return static_cast<pylo::PyloHandle<pylo::PyloMp3Decoder>*>(reader.open.readHandle)
        ->object->CheapSeeks();
}

// Seeks back and far ahead restart the decoder a few frames before the wanted
// one: the samples must be those of one straight decode, bit for bit, at low
// and high bitrates, with a VBR header frame, with the length trim, and
// across damaged frames. Streams without a bit reservoir need no frames in
// front for main data, so there the filter-bank warm-up alone decides (one
// granule less fails in MPEG-2).
TEST(ReadThroughInterface, SeeksGiveTheSamplesOfOneStraightDecode) {
    TempDir dir;
    for (const SeekStream& c : kSeekStreams) {
        SCOPED_TRACE(c.name);
        const std::string path = SeekStreamFile(dir, c);
        Reader straight(path);
        ASSERT_EQ(straight.openStatus, 0);
        const size_t channels = static_cast<size_t>(c.spec.channels);
        const std::vector<float> all = straight.ReadAll();
        const uint64_t frames = all.size() / channels;
        ASSERT_GT(frames, 80000u + 2000u);
        const auto expectRead = [&](Reader& reader, uint64_t start, int32_t count) {
            int32_t status = -1;
            const std::vector<float> got = reader.Read(start, count, &status);
            EXPECT_EQ(status, 0);
            const size_t n = std::min<size_t>(static_cast<size_t>(count), frames - start);
            const std::vector<float> want(all.begin() + static_cast<long>(start * channels),
                                          all.begin() + static_cast<long>((start + n) * channels));
            return got == want;
        };
        struct Seek {
            uint64_t first, then;
            int32_t count;
        };
        const Seek seeks[] = {{50000, 0, 1000},
                              {50000, 49000, 3000},
                              {80000, 1151, 2},
                              {20000, 19999, 1},
                              {frames - 10, 5, 4096}};
        Reader reader(path);
        for (const Seek& s : seeks) {
            SCOPED_TRACE(testing::Message() << s.first << " then " << s.then);
            EXPECT_TRUE(expectRead(reader, s.first, 500));
            EXPECT_TRUE(expectRead(reader, s.then, s.count));
        }
        int32_t status = -1;
        pylohost::HostReadRequest end(reader.session);
        EXPECT_TRUE(reader.Read(frames + 5000, 100, &status, &end).empty()) << "past the end";
        EXPECT_EQ(status, 0);
        EXPECT_TRUE(end.lengthKnown);
        EXPECT_EQ(end.length, frames);
        EXPECT_GT(CheapSeeks(reader), 0u) << "no seek restarted the decoder";

        // Backwards through the whole stream, one read per frame length: every
        // restart point and pre-roll the stream offers.
        Reader sweep(path);
        const uint64_t step = c.spec.rate > 24000 ? 1152 : 576;
        for (uint64_t start = frames - 700; start >= step; start -= step)
            EXPECT_TRUE(expectRead(sweep, start, 700)) << "sweep at " << start;
    }
}

// A read near the start, after reading further on, has no frames in front for
// a restart of the decoder and re-opens the file. When the file is gone or no
// longer MP3 by then, the re-open fails: the read reports a decode failure
// and counts no frames, as do the reads after it, and the handle still closes.
TEST(ReadThroughInterface, AFailedReopenWhileSeekingBackFailsTheRead) {
    TempDir dir;
    const std::string source = Lame("reopen", {44100, 2, "-b 128", 1.0});
    const struct {
        const char* name;
        bool removed; // else overwritten with zeros
    } cases[] = {{"removed", true}, {"overwritten", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.File(std::string(c.name) + ".mp3");
        WriteFileBytes(path, ReadFileBytes(source));
        Reader reader(path);
        ASSERT_EQ(reader.openStatus, 0);
        int32_t status = -1;
        EXPECT_EQ(reader.Read(30000, 100, &status).size(), 200u);
        EXPECT_EQ(status, 0);
        if (c.removed)
            std::filesystem::remove(path);
        else
            WriteFileBytes(path, Bytes(8192, 0));
        for (uint64_t start : {10u, 0u, 20000u}) {
            pylohost::HostReadRequest r(reader.session);
            reader.Read(start, 100, &status, &r);
            EXPECT_EQ(status, -9) << start;
            EXPECT_EQ(r.framesRead, 0u) << start;
        }
        EXPECT_EQ(CheapSeeks(reader), 0u) << "the read restarted instead of re-opening";
    }
}

TEST(ReadThroughInterface, TaggedFilesGiveTheUntaggedAudioAndTheirRegions) {
    TempDir dir;
    const std::string plain = Lame("plain_tags", {44100, 2, "-b 128", 0.5});
    const Bytes audio = ReadFileBytes(plain);
    Reader untagged(plain);
    const std::vector<float> reference = untagged.ReadAll();
    struct TagCase {
        const char* name;
        bool v2;
        Id3v2Spec spec;
        bool v1;
        bool announced; // DescribeFile offers the ID3v2 tag (version 3 or 4)
    };
    const TagCase cases[] = {
        {"v22", true, {2, 0, 0, 64}, false, false},
        {"v23", true, {3, 0, 0, 200}, false, true},
        {"v24_footer", true, {4, 0, 0x10, 300}, false, true},
        {"v23_unsync", true, {3, 0, 0x80, 100}, false, true},
        {"v23_picture", true, {3, 0, 0, 400000}, false, true},
        {"v1_only", false, {}, true, false},
        {"both", true, {4, 0, 0, 90}, true, true},
    };
    for (const TagCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes tag = c.v2 ? Id3v2Tag(c.spec) : Bytes{};
        const Bytes trailer = c.v1 ? Id3v1Trailer("title") : Bytes{};
        Bytes file = tag;
        file.insert(file.end(), audio.begin(), audio.end());
        file.insert(file.end(), trailer.begin(), trailer.end());
        const std::string path = dir.File(std::string(c.name) + ".mp3");
        WriteFileBytes(path, file);
        Reader reader(path);
        ASSERT_EQ(reader.openStatus, 0);
        EXPECT_EQ(reader.ReadAll(), reference);
        const uint64_t v2Length = c.v2 ? 10 + c.spec.bodySize : 0; // a footer is not counted
        size_t announcedV2 = 0, announcedV1 = 0;
        for (const auto& chunk : reader.format.chunks) {
            if (chunk.kind == 2 && chunk.size == v2Length)
                ++announcedV2;
            if (chunk.kind == 1 && chunk.size == 128)
                ++announcedV1;
        }
        EXPECT_EQ(announcedV2, c.announced ? 1u : 0u);
        EXPECT_EQ(announcedV1, c.v1 ? 1u : 0u);
        std::vector<uint8_t> bytes;
        EXPECT_EQ(reader.Region(2, 0, v2Length, &bytes), 0);
        EXPECT_EQ(bytes, Bytes(file.begin(), file.begin() + static_cast<long>(v2Length)));
        if (c.v1) {
            EXPECT_EQ(reader.Region(1, 0, 128, &bytes), 0);
            EXPECT_EQ(bytes, trailer);
            EXPECT_EQ(reader.Region(1, 100, 28, &bytes), 0);
            EXPECT_EQ(reader.Region(1, 100, 29, &bytes), -1) << "past the region";
        } else {
            EXPECT_EQ(reader.Region(1, 0, 1, nullptr), -1) << "no trailer";
            EXPECT_EQ(reader.Region(1, 0, 0, nullptr), 0);
        }
        EXPECT_EQ(reader.Region(1 + (uint64_t{1} << 32), 0, 0, nullptr), -5);
        EXPECT_EQ(reader.Region(3, 0, 0, nullptr), -5);
        EXPECT_EQ(reader.Region(2, ~uint64_t{0}, 1, nullptr), -1) << "negative offset";
    }
}

TEST(ReadThroughInterface, ShortTagRegionReadIsRefused) {
    // A tag that claims more bytes than the file holds before its end is no
    // tag; one that fits but whose trailer region is cut by the file is read
    // only where the bytes are there.
    TempDir dir;
    const std::string plain = Lame("plain_short", {44100, 1, "-b 64", 0.3});
    Bytes file = Id3v2Tag({3, 0, 0, 50});
    const Bytes audio = ReadFileBytes(plain);
    file.insert(file.end(), audio.begin(), audio.end());
    const std::string path = dir.File("tagged.mp3");
    WriteFileBytes(path, file);
    Reader reader(path);
    ASSERT_EQ(reader.openStatus, 0);
    // The file shrinks after the open: the region is no longer all there.
    WriteFileBytes(path, Bytes(file.begin(), file.begin() + 30));
    EXPECT_EQ(reader.Region(2, 0, 60, nullptr), -1);
    EXPECT_EQ(reader.Region(2, 0, 30, nullptr), 0);
}

TEST(ReadThroughInterface, WaveWrappedMp3ReadsLikeThePlainFile) {
    TempDir dir;
    // Without lame's tag frame, which ffmpeg leaves out of the wrapper.
    const std::string plain = Lame("plain_wave", {44100, 2, "-b 128 -t", 0.7});
    Reader reference(plain);
    const std::vector<float> want = reference.ReadAll();
    // The last one holds a comment chunk of 9,000 bytes in front of the data
    // chunk, more than the reader's priming read.
    const std::string comment = "-metadata comment=" + std::string(9000, 'x');
    int n = 0;
    for (const std::string& extra : {std::string(), std::string("-rf64 always"), comment}) {
        SCOPED_TRACE(extra.substr(0, 30));
        const std::string wav = dir.File("w" + std::to_string(n++) + ".wav");
        ASSERT_TRUE(RunQuiet("ffmpeg -nostdin -y -i " + ShellQuote(plain) + " -c:a copy " + extra +
                             " -f wav " + ShellQuote(wav)));
        Reader reader(wav);
        ASSERT_EQ(reader.openStatus, 0);
        ASSERT_EQ(reader.session.sink.warnings.size(), 1u);
        EXPECT_EQ(reader.session.sink.warnings[0],
                  "This Waveform Audio file contains MP3 audio data.  When saved, it will be "
                  "written as an MP3 file, not in a Waveform Audio wrapper.");
        ExpectEachWarningFetchesTheSink(reader.session);
        EXPECT_EQ(zorcore::ToUtf8(reader.open.description), "MP3 128 Kbps CBR");
        ExpectSameAudio(reader.ReadAll(), want);
    }
}

TEST(ReadThroughInterface, Mp3ProFilesAreReadWithAWarning) {
    auto stream = fixture::LowRateStream(2, 300);
    stream.ancillary = [](size_t i) { return fixture::SbrElement(2, i % 10 == 0); };
    const Bytes frames = Concatenate(BuildSyntheticFrames(stream));
    TempDir dir;
    const std::string plain = dir.File("pro.mp3");
    WriteFileBytes(plain, frames);
    const std::string wrapped = dir.File("pro.wav");
    WriteFileBytes(wrapped, RiffFixture()
                                .Chunk("fmt ", FmtExBody(0x55, 2, 22050, 1, 0, Bytes(12, 0)))
                                .Chunk("data", frames)
                                .Build());
    const std::string kPro = "The mp3PRO format is not supported.  The file will be processed "
                             "as a standard MP3 file.";
    Reader a(plain);
    ASSERT_EQ(a.openStatus, 0);
    EXPECT_EQ(a.session.sink.warnings, std::vector<std::string>{kPro});
    EXPECT_EQ(a.ReadAll().size(), 300u * 576 * 2);
    Reader b(wrapped);
    ASSERT_EQ(b.openStatus, 0);
    ASSERT_EQ(b.session.sink.warnings.size(), 2u);
    EXPECT_EQ(b.session.sink.warnings[0].substr(0, 17), "This Waveform Aud") << "wave first";
    EXPECT_EQ(b.session.sink.warnings[1], kPro);
    ExpectEachWarningFetchesTheSink(b.session);
    // In front of the data chunk, a chunk that holds a plain stream: the
    // probe looks at the data chunk, where the decoder starts, not at it.
    const std::string behind = dir.File("pro-behind.wav");
    WriteFileBytes(
        behind,
        RiffFixture()
            .Chunk("fmt ", FmtExBody(0x55, 2, 22050, 1, 0, Bytes(12, 0)))
            .Chunk("JUNK", Concatenate(BuildSyntheticFrames(fixture::LowRateStream(2, 200))))
            .Chunk("data", frames)
            .Build());
    Reader c(behind);
    ASSERT_EQ(c.openStatus, 0);
    ASSERT_EQ(c.session.sink.warnings.size(), 2u);
    EXPECT_EQ(c.session.sink.warnings[1], kPro);
    EXPECT_EQ(c.ReadAll().size(), 300u * 576 * 2);
}

TEST(ReadThroughInterface, DescriptionAndSettingsText) {
    TempDir dir;
    const std::string cbr = Lame("cbr", {44100, 2, "-b 128", 0.5});
    Reader c(cbr);
    ASSERT_EQ(c.openStatus, 0);
    EXPECT_EQ(zorcore::ToUtf8(c.open.description), "MP3 128 Kbps CBR");
    EXPECT_EQ(c.open.bitrate, 128000);
    EXPECT_EQ(c.open.sampleFormat, 4);
    EXPECT_EQ(zorcore::ToUtf8(c.format.settingsText),
              "BitsPerSecond:0:128000;CompressionQuality:0:4;CompressionType:0:0;");
    // Before the end the length is estimated from the frame size: 417 bytes.
    const double cbrBytes = static_cast<double>(ReadFileBytes(cbr).size());
    EXPECT_EQ(c.format.length, static_cast<int64_t>(cbrBytes / 417 + 0.5) * 1152);
    const std::string vbr = Lame("vbr", {44100, 2, "-V 2", 1.0});
    Reader v(vbr);
    ASSERT_EQ(v.openStatus, 0);
    const std::string text = zorcore::ToUtf8(v.open.description);
    EXPECT_EQ(text.substr(0, 4), "MP3 ");
    EXPECT_EQ(text.substr(text.size() - 8), "Kbps VBR");
    EXPECT_NE(zorcore::ToUtf8(v.format.settingsText).find("CompressionType:0:1;"),
              std::string::npos);
    // A VBR stream's estimate comes from its duration.
    EXPECT_NEAR(static_cast<double>(v.format.length), 40.0 * 1152, 45.0) << "40 frames";
    v.ReadAll();
    v.Describe();
    EXPECT_EQ(v.format.length, v.exactLength) << "exact once the end was read";
}

TEST(ReadThroughInterface, OriginalLengthRecordGivesTheExactLength) {
    TempDir dir;
    const std::string lame = Lame("src", {44100, 2, "-b 128 -t", 1.0});
    const Bytes stream = ReadFileBytes(lame);
    struct Case {
        uint16_t delay;
        uint32_t length;
        bool trimmed;
    };
    // A length of 0 after a delay is an empty original; without a delay, or
    // the placeholder 0xFFFFFFFF, the length is not known.
    const Case cases[] = {{2257, 44100, true},      {1000, 5000, true}, {0, 10, true},
                          {3000, 30000, true},      {500, 0, true},     {0, 0, false},
                          {500, 0xFFFFFFFFu, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "delay " << c.delay << " length " << c.length);
        const std::string path = dir.File("ofl.mp3");
        WriteFileBytes(path, PrependRecordFrame(stream, c.delay, c.length));
        const PeerDecode ref = DecodeWithMpg123(path);
        ASSERT_TRUE(ref.ok);
        Reader reader(path);
        ASSERT_EQ(reader.openStatus, 0);
        const std::string description = zorcore::ToUtf8(reader.open.description);
        EXPECT_EQ(description, c.trimmed ? "MP3 128 Kbps CBR OFL" : "MP3 128 Kbps CBR");
        const std::vector<float> ours = reader.ReadAll(1000);
        if (!c.trimmed) {
            ExpectSameAudio(ours, ref.samples);
            continue;
        }
        ASSERT_EQ(ours.size(), static_cast<size_t>(c.length) * 2);
        EXPECT_EQ(reader.exactLength, static_cast<int64_t>(c.length));
        const std::vector<float> want(ref.samples.begin() + c.delay * 2,
                                      ref.samples.begin() + (c.delay + c.length) * 2);
        ExpectSameAudio(ours, want);
    }
}

TEST(ReadThroughInterface, BadInputGivesTheErrorTexts) {
    TempDir dir;
    const std::string good = Lame("good", {44100, 2, "-b 128", 0.5});
    const Bytes audio = ReadFileBytes(good);
    ASSERT_TRUE(RunQuiet("sox -R -n -r 44100 -c 2 -b 16 -t wav " + ShellQuote(dir.File("pcm.mp3")) +
                         " synth 0.2 sine 440"));
    WriteFileBytes(dir.File("empty.mp3"), {});
    WriteFileBytes(dir.File("tagonly.mp3"), Id3v2Tag({3, 0, 0, 500}));
    WriteFileBytes(dir.File("text.mp3"), Bytes(3000, 'a'));
    const std::string kInvalid = "Invalid or unsupported file.";
    const std::string kInit = "Unable to initialize for decoding.";
    struct Case {
        const char* name;
        std::string error;
    };
    const Case cases[] = {{"missing.mp3", kInit},
                          {"empty.mp3", kInvalid},
                          {"tagonly.mp3", kInvalid},
                          {"text.mp3", kInvalid},
                          {"pcm.mp3", kInvalid}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reader reader(dir.File(c.name));
        EXPECT_EQ(reader.openStatus, -1);
        EXPECT_EQ(reader.open.readHandle, nullptr);
        ASSERT_EQ(reader.session.sink.errors.size(), 1u);
        EXPECT_EQ(reader.session.sink.errors[0], c.error);
    }
    // Truncated and damaged streams open or fail cleanly and read to an end.
    Bytes damaged = audio;
    for (size_t i = 700; i < damaged.size(); i += 997)
        damaged[i] ^= 0x5A;
    const std::vector<Bytes> broken = {Bytes(audio.begin(), audio.begin() + audio.size() / 2),
                                       Bytes(audio.begin(), audio.begin() + 600), damaged};
    for (size_t i = 0; i < broken.size(); ++i) {
        const std::string path = dir.File("broken" + std::to_string(i) + ".mp3");
        WriteFileBytes(path, broken[i]);
        Reader reader(path);
        if (reader.openStatus != 0)
            continue;
        const std::vector<float> samples = reader.ReadAll();
        EXPECT_LE(samples.size(), audio.size() * 64) << i;
        // Damaged main data may legitimately decode loud (a peer decoder gives
        // the same peaks), so the promise is finite output of bounded length.
        for (float s : samples)
            ASSERT_TRUE(std::isfinite(s)) << i;
    }
}

// A Xing header that claims 0xFFFFFFFF frames is not trusted: the length
// before the end is estimated from the data, as for a stream without header,
// and its frame is still left out of the audio.
TEST(ReadThroughInterface, BogusXingCountGivesAnEstimateFromTheData) {
    TempDir dir;
    const std::string vbr = Lame("bogus_xing", {44100, 2, "-V 2", 1.0});
    Reader good(vbr);
    const std::vector<float> want = good.ReadAll();
    Bytes bytes = ReadFileBytes(vbr);
    const size_t at = 36 + 8; // lame's frame count: after the tag and the flags
    ASSERT_EQ(std::string(bytes.begin() + 36, bytes.begin() + 40), "Xing");
    std::fill(bytes.begin() + static_cast<long>(at), bytes.begin() + static_cast<long>(at + 4),
              0xFF);
    const std::string path = dir.File("bogus.mp3");
    WriteFileBytes(path, bytes);
    Reader reader(path);
    ASSERT_EQ(reader.openStatus, 0);
    const int64_t frames = static_cast<int64_t>(want.size() / 2);
    EXPECT_GT(reader.format.length, frames / 2);
    EXPECT_LT(reader.format.length, frames * 2);
    ExpectSameAudio(reader.ReadAll(), want);
}

// Megabytes of junk between and after the frames (random bytes, then zeros,
// which the file holds as a hole) are read through: every read succeeds and
// both runs of frames are delivered.
TEST(ReadThroughInterface, JunkOfAnyLengthIsReadThrough) {
    TempDir dir;
    const std::string part = Lame("junk_part", {44100, 2, "-b 128 -t", 0.5});
    Reader alone(part);
    const size_t partSamples = alone.ReadAll().size();
    ASSERT_GT(partSamples, 0u);

    const Bytes audio = ReadFileBytes(part);
    Bytes random(size_t{17} << 20);
    std::mt19937 generator(13);
    for (uint8_t& b : random)
        b = static_cast<uint8_t>(generator());
    Bytes head = audio;
    head.insert(head.end(), random.begin(), random.end());
    head.insert(head.end(), audio.begin(), audio.end());
    const std::string path = dir.File("junk.mp3");
    WriteSparseFile(path, head, head.size() + (uint64_t{17} << 20));

    Reader reader(path);
    ASSERT_EQ(reader.openStatus, 0);
    const std::vector<float> samples = reader.ReadAll();
    EXPECT_EQ(reader.firstFailure, 0);
    // Both runs, and perhaps a few frames that the random bytes happen to form.
    EXPECT_GE(samples.size(), 2 * partSamples - 2 * 1152);
    EXPECT_LE(samples.size(), 2 * partSamples + 20 * 2304);
}

TEST(ReadThroughInterface, MissingChannelBufferIsRefused) {
    TempDir dir;
    const std::string path = Lame("s", {44100, 2, "-b 128", 0.3});
    Reader reader(path);
    ASSERT_EQ(reader.openStatus, 0);
    pylohost::HostReadRequest request(reader.session);
    request.startFrame = 0;
    request.frameCount = 100;
    request.buffers.assign(1, std::vector<float>(100)); // channel 1 has no buffer
    EXPECT_EQ(PyloInterface(pylo::host::kSelectorReadSamples, reader.open.readHandle,
                            static_cast<pylo::host::ReadRequest*>(&request)),
              -9);
    EXPECT_EQ(request.framesRead, 0u);
}

} // namespace
