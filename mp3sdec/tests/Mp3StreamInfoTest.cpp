/*
 * Checks what the stream parser reports (format, duration, bitrate, seekability and byte positions
 * for seeks) against streams whose answers can be computed by hand. The streams come from lame or
 * from a synthetic builder, and VBRI or Xing headers are written over the body of the first frame.
 * A helper cuts the bytes to a priming block, parses it and returns an owning pointer, while the
 * length passed beside it stands for the whole stream. The handle interface is exercised
 * separately, including handles with a wrong tag.
 */
#include "mp3sdec/Mp3StreamInfo.h"
#include "mp3sdec/Mp3StreamScan.h"

#include "FileBytes.h"
#include "LameFiles.h"
#include "SyntheticStream.h"
#include "VbrHeaderWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace mp3sdec;
using pylo::test::SyntheticStream;

namespace {

// The object is released through its own Destroy, so unique_ptr must not apply a plain delete.
struct InfoDeleter {
    void operator()(Mp3StreamInfo* p) const { p->Destroy(); }
};
using InfoPtr = std::unique_ptr<Mp3StreamInfo, InfoDeleter>;

// The decoder primes with up to 8,192 bytes, zero-padded to a power of two.
std::vector<uint8_t> Priming(const std::vector<uint8_t>& audio) {
    std::vector<uint8_t> p(audio.begin(), audio.begin() + std::min<size_t>(audio.size(), 8192));
    // 5,000 bytes become 8,192 with zeros behind them; a longer stream keeps its first 8,192
    // bytes. Empty input still gives one byte.
    size_t size = 1;
    while (size < p.size())
        size *= 2;
    p.resize(size, 0);
    return p;
}

// Without ok the parse has to succeed; with it the caller judges the result. A length of 0 means
// unknown. The length may differ from the size of the audio, because the parser sees only the
// priming bytes.
InfoPtr Parsed(const std::vector<uint8_t>& audio, uint32_t length = 0, bool* ok = nullptr) {
    InfoPtr info(Mp3StreamInfoCreateBare());
    const auto priming = Priming(audio);
    const bool parsed = info->Parse(priming.data(), priming.size(), length);
    if (ok)
        *ok = parsed;
    else
        EXPECT_TRUE(parsed);
    return info;
}

// Does no bounds check: four bytes must exist from at onwards.
uint32_t Big32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t{b[at]} << 24 | uint32_t{b[at + 1]} << 16 | uint32_t{b[at + 2]} << 8 | b[at + 3];
}

// At 44,100 Hz a frame takes 144 * 128000 / 44100 = 417 bytes, or 418 with padding.
SyntheticStream Mpeg1(size_t frames) {
    SyntheticStream s;
    s.frame.versionBits = 3;
    s.frame.bitrateIndex = 9; // 128 kbit/s
    s.frames = frames;
    return s;
}

// Single-channel MPEG-2 at 22,050 Hz: 576 samples and 72 * 64000 / 22050 = 208 bytes per frame.
SyntheticStream Mpeg2(size_t frames) {
    SyntheticStream s;
    s.frame.versionBits = 2;
    s.frame.bitrateIndex = 8; // 64 kbit/s
    s.frame.mode = 3;
    s.frames = frames;
    return s;
}

// Frames whose first one carries a VBRI header with one entry per
// `perEntry` frames (the table counts the bytes of those frames).
std::vector<uint8_t> WithVbri(std::vector<std::vector<uint8_t>> frames, uint32_t perEntry,
                              uint32_t* total = nullptr) {
    pylo::test::VbriFields v;
    v.frames = static_cast<uint32_t>(frames.size());
    v.framesPerEntry = perEntry;
    v.entrySize = 2;
    // Only whole groups get an entry, so the table covers the full stream just when perEntry
    // divides the frame count. With 2-byte entries, a group's sum must stay below 65,536.
    for (size_t i = 0; i + perEntry <= frames.size(); i += perEntry) {
        uint32_t bytes = 0;
        for (size_t k = i; k < i + perEntry; ++k)
            bytes += static_cast<uint32_t>(frames[k].size());
        v.entries.push_back(bytes);
    }
    const auto all = pylo::test::Concatenate(frames);
    v.bytes = static_cast<uint32_t>(all.size());
    if (total)
        *total = v.bytes;
    auto& first = frames[0];
    // The 4 header bytes stay so that the frame can still be found, and the frame keeps its size
    // so that the sums above stay right.
    std::fill(first.begin() + 4, first.end(), 0);
    pylo::test::PlaceBytes(first, 36, pylo::test::VbriHeaderBytes(v));
    return pylo::test::Concatenate(frames);
}

} // namespace

TEST(Mp3StreamInfo, LameFiles) {
    struct Case {
        const char* name;
        const char* options;
        bool xing;
    };
    const Case cases[] = {
        {"si_cbr128", "-b 128", false}, // its "Info" tag is not a Xing header
        {"si_cbr128_notag", "-t -b 128", false},
        {"si_vbr_v4", "-V 4", true},
    };
    for (const Case& c : cases) {
        const std::string path = pylo::test::LameFile(c.name, c.options);
        ASSERT_FALSE(path.empty()) << c.name;
        const auto file = pylo::test::ReadFileBytes(path);
        // More than the priming block, so the parser cannot learn the file's size from the bytes
        // it is given.
        ASSERT_GT(file.size(), 8192u);
        const uint32_t length = static_cast<uint32_t>(file.size());
        InfoPtr info = Parsed(file, length);
        const Mp3StreamInfoBlock* b = info->Info();
        EXPECT_EQ(b->channels, 2u) << c.name;
        EXPECT_EQ(b->sampleRate, 44100u);
        EXPECT_EQ(b->vbrHeader, c.xing ? 1u : 0u) << c.name;
        EXPECT_EQ(b->vbr, c.xing ? 1u : 0u) << c.name;
        EXPECT_EQ(info->FirstFrameBitOffset(), 0);
        if (c.xing) {
            // lame's header: flags at 40, frames at 44, bytes at 48.
            const uint32_t frames = Big32(file, 44);
            // Duration and mean bitrate are expected to follow from the header's counts, at 1,152
            // samples per frame, and not from the scanned frames.
            const double seconds = frames * 1152.0 / 44100.0;
            EXPECT_NEAR(b->durationMs, seconds * 1000.0, 1.0);
            EXPECT_NEAR(b->bitrate, Big32(file, 48) * 8.0 / seconds, 1.0);
            EXPECT_EQ(b->seekable, 1u);
            EXPECT_EQ(info->StreamLength(), Big32(file, 48));
            EXPECT_EQ(info->PositionForPercent(100.0f), info->StreamLength());
            EXPECT_EQ(info->PositionForPercent(0.0f), 0u);
            const uint32_t half = info->PositionForPercent(50.0f);
            // The table follows the byte count at 48, so it starts at 52. Its entry for 50 percent
            // gives the position in 256ths of the stream length.
            EXPECT_EQ(half, static_cast<uint32_t>(file[52 + 50] / 256.0 * info->StreamLength()));
            EXPECT_NEAR(info->PositionForTime(b->durationMs / 2), half, 0.02 * length);
        } else {
            EXPECT_EQ(b->bitrate, 128000u);
            // 128,000 bit/s are 16,000 bytes per second.
            EXPECT_EQ(b->durationMs, static_cast<uint32_t>(length / 16000.0 * 1000.0));
            EXPECT_EQ(b->seekable, 1u);
            // 44.1 kHz CBR pads some frames: time seeks go by the bitrate.
            EXPECT_EQ(info->WaveFormat().blockSize, 1u);
            EXPECT_EQ(info->PositionForTime(1000), 16000u);
        }
    }
}

TEST(Mp3StreamInfo, PaddingAndBitratePatterns) {
    SyntheticStream alternating = Mpeg1(16);
    // Frames of 417 and 418 bytes in turn have no common block size, so a seek goes by the
    // bitrate: half a second at 16,000 bytes per second is 8,000.
    alternating.padding = [](size_t i) { return i % 2 == 1; };
    InfoPtr a =
        Parsed(pylo::test::Concatenate(pylo::test::BuildSyntheticFrames(alternating)), 100000);
    EXPECT_EQ(a->WaveFormat().blockSize, 1u);
    EXPECT_EQ(a->WaveFormat().framesPerBlock, 1u);
    EXPECT_EQ(a->WaveFormat().flags & 0x3u, 0u);
    EXPECT_EQ(a->Info()->vbr, 0u);
    EXPECT_EQ(a->PositionForTime(500), 8000u);

    SyntheticStream twoRates = Mpeg1(16);
    // Frames of 417 and 626 bytes repeat in pairs, which still counts as constant: the mean is
    // 160,000 bit/s and one block holds two frames, 1,043 bytes.
    twoRates.bitrateIndex = [](size_t i) { return i % 2 ? 11u : 9u; }; // 192 and 128
    InfoPtr b = Parsed(pylo::test::Concatenate(pylo::test::BuildSyntheticFrames(twoRates)), 100000);
    EXPECT_EQ(b->Info()->vbr, 0u);
    EXPECT_EQ(b->Info()->bitrate, 160000u);
    EXPECT_EQ(b->WaveFormat().framesPerBlock, 2u);
    EXPECT_EQ(b->WaveFormat().blockSize, 626u + 417u);
    EXPECT_EQ(b->WaveFormat().flags, 0x22u) << "never padded, never protected";
    const float frameMs = 1152.0f / 44100.0f * 1000.0f;
    // Four frames last 104.49 ms. Rounded up to 105, the time lies just past the second block and
    // gives 2,086; at 104 it would still lie inside that block.
    EXPECT_EQ(b->PositionForTime(static_cast<uint32_t>(std::ceil(4 * frameMs))), 2u * (626 + 417));

    SyntheticStream irregular = Mpeg1(16);
    // The indices run 5, 12, 10, 8, 6, 13, 11, 9, 7 and only then repeat. A cycle this long is
    // expected to count as variable, and with no seek table the stream is not seekable.
    irregular.bitrateIndex = [](size_t i) { return 5u + (i * 7) % 9; };
    irregular.frame.protect = true;
    InfoPtr c =
        Parsed(pylo::test::Concatenate(pylo::test::BuildSyntheticFrames(irregular)), 100000);
    EXPECT_EQ(c->Info()->vbr, 1u);
    EXPECT_EQ(c->Info()->seekable, 0u);
    EXPECT_EQ(c->WaveFormat().flags, 0x100u | 0x10u | 0x2u);
}

TEST(Mp3StreamInfo, VbriSeekTables) {
    struct Case {
        const char* name;
        SyntheticStream stream;
        bool variable;
        uint32_t perEntry;
    };
    SyntheticStream v1 = Mpeg1(60), v2 = Mpeg2(60);
    SyntheticStream v1var = Mpeg1(60), v2var = Mpeg2(60);
    v1var.bitrateIndex = [](size_t i) { return 5u + (i * 7) % 9; };
    // With 60 entries of 2 bytes the header needs 62 + 120 = 182 bytes. Index 4 would make the
    // first frame only 104 bytes long, so it takes index 14, which gives 522.
    v2var.bitrateIndex = [](size_t i) { return i == 0 ? 14u : 4u + (i * 5) % 9; };
    const Case cases[] = {
        {"MPEG-1 CBR", v1, false, 1},
        {"MPEG-2 CBR", v2, false, 3},
        {"MPEG-1 VBR", v1var, true, 2},
        {"MPEG-2 VBR", v2var, true, 1},
    };
    for (const Case& c : cases) {
        const auto frames = pylo::test::BuildSyntheticFrames(c.stream);
        uint32_t total = 0;
        const auto bytes = WithVbri(frames, c.perEntry, &total);
        InfoPtr info = Parsed(bytes, total);
        const Mp3StreamInfoBlock* b = info->Info();
        ASSERT_TRUE(info->VbriFound()) << c.name;
        EXPECT_EQ(info->StreamLength(), total);
        const unsigned rate = c.stream.frame.versionBits == 3 ? 44100 : 22050;
        // Both rates give 26.12 ms, since 1152 / 44100 equals 576 / 22050.
        const double frameMs = (rate > 24000 ? 1152.0 : 576.0) / rate * 1000.0;
        EXPECT_NEAR(b->durationMs, 60 * frameMs, 1.0) << c.name;
        // Comes from the header's counts: 60 frames of 417 bytes give about 127,706 bit/s, not the
        // nominal 128,000.
        EXPECT_NEAR(b->bitrate, total * 8.0 / (60 * frameMs / 1000.0), 2.0) << c.name;
        // Finding the header sets vbr even for the two constant streams.
        EXPECT_EQ(b->vbr, 1u);
        EXPECT_EQ(b->vbrHeader, 1u);
        EXPECT_EQ(b->seekable, 1u);
        // Every table point maps to the offset of its frame.
        size_t largest = 0;
        for (const auto& f : frames)
            largest = std::max(largest, f.size());
        uint32_t offset = 0;
        for (size_t k = 0; k < frames.size(); ++k) {
            if (k % c.perEntry == 0) {
                const double t = k * frameMs;
                const uint32_t pos = info->PositionForTime(static_cast<uint32_t>(std::ceil(t)));
                // Rounding up adds less than 1 ms, in which at most largest / frameMs bytes pass,
                // about 16 for 417-byte frames. The extra 1 allows for rounding of the position.
                EXPECT_NEAR(pos, offset, largest / frameMs + 1) << c.name << " " << k;
            }
            offset += static_cast<uint32_t>(frames[k].size());
        }
        // A time far past the end must not lead outside the stream.
        EXPECT_LE(info->PositionForTime(0xFFFFFFFFu), total);
        EXPECT_NEAR(info->PositionForTime(b->durationMs), total, frames.back().size());
        EXPECT_EQ(info->PositionForPercent(100.0f), info->PositionForTime(b->durationMs));
    }
}

TEST(Mp3StreamInfo, VbrHeaderEdgeCases) {
    // VBRI with zero frames: duration 0, the scanned bitrate stays.
    {
        auto frames = pylo::test::BuildSyntheticFrames(Mpeg1(20));
        pylo::test::VbriFields v;
        // Below the 9,000 passed as the length, so the byte count is plausible and the zero frame
        // count is what takes effect.
        v.bytes = 5000;
        v.entries = {100, 100};
        std::fill(frames[0].begin() + 4, frames[0].end(), 0);
        pylo::test::PlaceBytes(frames[0], 36, pylo::test::VbriHeaderBytes(v));
        InfoPtr info = Parsed(pylo::test::Concatenate(frames), 9000);
        EXPECT_EQ(info->Info()->durationMs, 0u);
        EXPECT_EQ(info->Info()->bitrate, 128000u);
        EXPECT_EQ(info->PositionForTime(1000), 0u);
    }
    // Xing with the table flag only: flags set, bitrate and duration from the scan.
    // Xing with zero frames: no division by zero in the seeks.
    for (bool zeroFrames : {false, true}) {
        auto frames = pylo::test::BuildSyntheticFrames(Mpeg1(20));
        pylo::test::XingFields x;
        // One switch drives both cases: with zeroFrames the header carries a frame count of 0 and
        // 8,000 bytes, otherwise the table alone.
        x.hasFrames = zeroFrames;
        x.hasBytes = zeroFrames;
        x.bytes = 8000;
        for (int i = 0; i < 100; ++i)
            x.table[i] = static_cast<uint8_t>(i * 255 / 99);
        std::fill(frames[0].begin() + 4, frames[0].end(), 0);
        pylo::test::PlaceBytes(frames[0], 36, pylo::test::XingHeaderBytes(x));
        InfoPtr info = Parsed(pylo::test::Concatenate(frames), 32000);
        const Mp3StreamInfoBlock* b = info->Info();
        EXPECT_EQ(b->vbr, 1u);
        EXPECT_EQ(b->vbrHeader, 1u);
        EXPECT_EQ(b->seekable, 1u);
        if (zeroFrames) {
            EXPECT_EQ(b->durationMs, 0u);
            EXPECT_EQ(info->PositionForTime(1500), 0u);
            // The end comes from the header's byte count, not from the 32,000 passed in.
            EXPECT_EQ(info->PositionForPercent(100.0f), 8000u);
        } else {
            EXPECT_EQ(b->bitrate, 128000u);
            EXPECT_EQ(b->durationMs, 2000u);
            EXPECT_EQ(info->PositionForPercent(100.0f), 32000u);
            // Percentages outside 0 to 100 are clamped to the ends.
            EXPECT_EQ(info->PositionForPercent(250.0f), 32000u);
            EXPECT_EQ(info->PositionForPercent(-3.0f), 0u);
            // 1,000 ms is half of the 2,000 ms duration, so both seeks must agree.
            EXPECT_EQ(info->PositionForTime(1000), info->PositionForPercent(50.0f));
        }
    }
}

TEST(Mp3StreamInfo, RefusedInput) {
    const auto stream = pylo::test::Concatenate(pylo::test::BuildSyntheticFrames(Mpeg1(20)));
    InfoPtr info(Mp3StreamInfoCreateBare());
    EXPECT_FALSE(info->Parse(stream.data(), 8191, 0)) << "not a power of two";
    // The size is a power of two, so only the upper limit can refuse it; the first 65,536 of the
    // same bytes are accepted below.
    std::vector<uint8_t> big(131072, 0);
    std::copy(stream.begin(), stream.end(), big.begin());
    EXPECT_FALSE(info->Parse(big.data(), big.size(), 0)) << "above 65,536";
    EXPECT_TRUE(info->Parse(big.data(), 65536, 0));
    std::vector<uint8_t> noise(4096);
    // In this pattern 0xFF is followed by 0x24, so no frame sync occurs.
    for (size_t i = 0; i < noise.size(); ++i)
        noise[i] = static_cast<uint8_t>(i * 37 + 11);
    EXPECT_FALSE(info->Parse(noise.data(), noise.size(), 0));
    // The same object parsed a stream just before, so a failed parse has to clear the old offset.
    EXPECT_EQ(info->FirstFrameBitOffset(), -1);
    EXPECT_FALSE(info->Parse(nullptr, 4096, 0));

    // Streams cut anywhere end their walk at the end of the bytes.
    for (size_t cut : {size_t{3}, size_t{417}, size_t{418}, size_t{1000}, size_t{4000}}) {
        std::vector<uint8_t> part(8192, 0);
        // The zeros behind the cut are no frame header. A cut at 418 leaves just one byte of the
        // second header, while 1,000 and 4,000 hold at least two full frames.
        std::copy(stream.begin(), stream.begin() + static_cast<long>(cut), part.begin());
        bool ok = false;
        InfoPtr p = Parsed(std::vector<uint8_t>(part.begin(), part.end()), 0, &ok);
        EXPECT_EQ(ok, cut >= 2 * 417) << cut; // a frame needs the next header to be found
    }

    // Junk before the first frame is skipped and counted in bits.
    std::vector<uint8_t> junk(5, 0x00);
    junk.insert(junk.end(), stream.begin(), stream.end());
    InfoPtr j = Parsed(junk);
    EXPECT_EQ(j->FirstFrameBitOffset(), 40);
}

TEST(Mp3StreamInfo, HandleInterface) {
    // Create and Destroy return 0 on success and a status code otherwise, while Parse returns 1 on
    // success and 0 on failure.
    EXPECT_EQ(Mp3StreamInfoCreate(nullptr), 0xC0000001u);
    Mp3StreamInfoHandle* h = nullptr;
    ASSERT_EQ(Mp3StreamInfoCreate(&h), 0u);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(std::string(h->tag, 4), "Mp3I");
    const auto stream =
        Priming(pylo::test::Concatenate(pylo::test::BuildSyntheticFrames(Mpeg1(20))));
    EXPECT_EQ(Mp3StreamInfoParse(h, stream.data(), stream.size(), 32000), 1);
    const Mp3StreamInfoBlock* b = Mp3StreamInfoGetInfo(h);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->durationMs, 2000u);
    // Unpadded 417-byte frames: seeks go by whole frames (38 and 19 of them).
    EXPECT_EQ(Mp3StreamInfoSeekTime(h, 1000), 38u * 417);
    EXPECT_EQ(Mp3StreamInfoSeekPercent(h, 25.0f), 19u * 417);
    EXPECT_EQ(Mp3StreamInfoParse(h, stream.data(), 1000, 32000), 0);

    // Only the last letter of the tag differs. The calls must refuse the handle by its tag, before
    // using the null second member, and Destroy must not free this stack object.
    Mp3StreamInfoHandle forged = {{'M', 'p', '3', 'X'}, nullptr};
    EXPECT_EQ(Mp3StreamInfoParse(&forged, stream.data(), stream.size(), 0), 0);
    EXPECT_EQ(Mp3StreamInfoGetInfo(&forged), nullptr);
    EXPECT_EQ(Mp3StreamInfoSeekTime(&forged, 5), 0u);
    EXPECT_EQ(Mp3StreamInfoSeekPercent(nullptr, 5.0f), 0u);
    EXPECT_EQ(Mp3StreamInfoDestroy(&forged), 0xC0000003u);
    EXPECT_EQ(Mp3StreamInfoDestroy(nullptr), 0xC0000003u);
    // Comes last because h must not be used afterwards.
    EXPECT_EQ(Mp3StreamInfoDestroy(h), 0u);
}

// Header counts that the data cannot hold are not trusted: the stream is
// described as one without header (duration from its length, bitrate from
// its frames). Counts that just fit are kept.
TEST(Mp3StreamInfo, CountsTheDataCannotHoldAreNotTrusted) {
    auto frames = pylo::test::BuildSyntheticFrames(Mpeg1(20)); // 128 kbit/s, 44.1 kHz
    const uint32_t length = static_cast<uint32_t>(pylo::test::Concatenate(frames).size());
    // This is 104 bytes. Twenty frames of 417 make 8,340, so 80 of the smallest fit (8,320) and 81
    // do not (8,424).
    const uint32_t smallest = 144 * 32000 / 44100; // a 32 kbit/s frame
    struct Case {
        const char* name;
        bool vbri;
        uint32_t frames, bytes;
        bool trusted;
    };
    const Case cases[] = {
        {"Xing with 0xFFFFFFFF frames", false, 0xFFFFFFFFu, length, false},
        {"Xing with more bytes than the data", false, 20, length + 1, false},
        {"Xing with more frames than the smallest fit", false, length / smallest + 1, length,
         false},
        {"Xing whose frames just fit", false, length / smallest, length, true},
        {"VBRI with 0xFFFFFFFF frames", true, 0xFFFFFFFFu, length, false},
        {"VBRI with 4 GB", true, 20, 0xFFFFFFFFu, false},
        {"VBRI that fits", true, 20, length, true},
    };
    for (const Case& c : cases) {
        auto f = frames;
        std::fill(f[0].begin() + 4, f[0].end(), 0);
        if (c.vbri) {
            pylo::test::VbriFields v;
            v.frames = c.frames;
            v.bytes = c.bytes;
            v.entries = {100};
            pylo::test::PlaceBytes(f[0], 36, pylo::test::VbriHeaderBytes(v));
        } else {
            pylo::test::XingFields x;
            x.frames = c.frames;
            x.bytes = c.bytes;
            pylo::test::PlaceBytes(f[0], 36, pylo::test::XingHeaderBytes(x));
        }
        InfoPtr info = Parsed(pylo::test::Concatenate(f), length);
        const Mp3StreamInfoBlock* b = info->Info();
        EXPECT_EQ(b->vbrHeader, c.trusted ? 1u : 0u) << c.name;
        EXPECT_EQ(info->XingFound() || info->VbriFound(), c.trusted) << c.name;
        // A refused header must leave no trace: the 128 kbit/s of the frames and the 8,340 bytes
        // give 521 ms.
        if (!c.trusted) {
            EXPECT_EQ(b->vbr, 0u) << c.name;
            EXPECT_EQ(b->bitrate, 128000u) << c.name;
            EXPECT_EQ(b->durationMs, static_cast<uint32_t>(length / 16000.0 * 1000.0)) << c.name;
            EXPECT_EQ(info->WaveFormat().flags & Mp3WaveFormat::kVariableBitrate, 0u) << c.name;
        }
    }
    // An unknown length (0) trusts the header.
    auto f = frames;
    std::fill(f[0].begin() + 4, f[0].end(), 0);
    pylo::test::XingFields x;
    // The same count is refused in the table above, where the length is known.
    x.frames = 0xFFFFFFFFu;
    x.bytes = length;
    pylo::test::PlaceBytes(f[0], 36, pylo::test::XingHeaderBytes(x));
    EXPECT_EQ(Parsed(pylo::test::Concatenate(f), 0)->Info()->vbrHeader, 1u);
}
