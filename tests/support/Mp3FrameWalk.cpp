/*
 * Reads MP3 frame headers and side information without decoding the audio. WalkFrames goes from
 * header to header by computed frame lengths and stops at the first place that doesn't fit.
 * AncillaryRuns uses its result to join the main data of the frames and find the bytes between one
 * frame's coded audio and the next one's.
 */
#include "Mp3FrameWalk.h"

namespace pylo::test {

std::vector<FrameInfo> WalkFrames(const std::vector<uint8_t>& mp3) {
    static const unsigned kMpeg1[16] = {0,   32,  40,  48,  56,  64,  80,  96,
                                        112, 128, 160, 192, 224, 256, 320, 0};
    static const unsigned kMpeg2[16] = {0,  8,  16, 24,  32,  40,  48,  56,
                                        64, 80, 96, 112, 128, 144, 160, 0};
    static const unsigned kRates[3] = {44100, 48000, 32000};
    std::vector<FrameInfo> frames;
    size_t pos = 0;
    while (pos + 4 <= mp3.size()) {
        const uint8_t* p = &mp3[pos];
        if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0)
            break;
        FrameInfo f;
        f.offset = pos;
        // 3 is MPEG-1, 2 is MPEG-2 and 0 is MPEG-2.5, whose sample rates are a half and a quarter
        // of the MPEG-1 ones.
        f.version = (p[1] >> 3) & 3;
        f.protectedByCrc = !(p[1] & 1);
        const unsigned index = p[2] >> 4, srIndex = (p[2] >> 2) & 3, pad = (p[2] >> 1) & 1;
        const bool mono = (p[3] >> 6) == 3;
        // Index 0 is free format, which states no bit rate to compute a length from; the other two
        // values are not valid.
        if (index == 0 || index == 15 || srIndex == 3)
            break;
        const bool mpeg1 = f.version == 3;
        const unsigned shift = f.version == 3 ? 0 : f.version == 2 ? 1 : 2;
        const unsigned rate = kRates[srIndex] >> shift;
        f.bitrate = (mpeg1 ? kMpeg1 : kMpeg2)[index] * 1000;
        // The division rounds down: 128000 bit/s at 44100 Hz gives 417 bytes, or 418 with padding.
        f.bytes = (mpeg1 ? 144 : 72) * f.bitrate / rate + pad;
        f.sideInfoBytes = mpeg1 ? (mono ? 17 : 32) : (mono ? 9 : 17);
        const uint8_t* s = p + 4 + (f.protectedByCrc ? 2 : 0);
        // The back pointer into earlier main data has 9 bits in MPEG-1 and 8 otherwise.
        f.mainDataBegin = mpeg1 ? (s[0] << 1 | s[1] >> 7) : s[0];
        // part2_3_length of each granule and channel: the first 12 bits of each entry.
        const unsigned head = mpeg1 ? (mono ? 18 : 20) : (mono ? 9 : 10);
        // Entries follow one another without byte alignment, so each is found by its bit position.
        // The second one in MPEG-1 stereo starts at bit 20 + 59 = 79.
        const unsigned entry = mpeg1 ? 59 : 63;
        const unsigned count = (mpeg1 ? 2 : 1) * (mono ? 1 : 2);
        for (unsigned e = 0; e < count; ++e) {
            unsigned v = 0;
            for (unsigned b = 0; b < 12; ++b) {
                const unsigned bit = head + e * entry + b;
                v = v << 1 | ((s[bit / 8] >> (7 - bit % 8)) & 1);
            }
            f.part23Bits += v;
        }
        // A frame cut off by the end of the data is not reported.
        if (pos + f.bytes > mp3.size())
            break;
        frames.push_back(f);
        pos += f.bytes;
    }
    return frames;
}

std::vector<std::vector<uint8_t>> AncillaryRuns(const std::vector<uint8_t>& mp3) {
    const auto frames = WalkFrames(mp3);
    std::vector<uint8_t> stream; // main-data bytes of all frames in a row
    std::vector<size_t> start(frames.size()), end(frames.size());
    for (size_t i = 0; i < frames.size(); ++i) {
        const auto& f = frames[i];
        // A frame's audio may start in bytes that earlier frames carried. With 1000 bytes
        // collected and a back pointer of 100 it starts at 900; 801 bits then take 101 bytes and
        // end at 1001.
        start[i] = stream.size() - f.mainDataBegin;
        end[i] = start[i] + (f.part23Bits + 7) / 8;
        const size_t from = f.offset + 4 + f.sideInfoBytes;
        stream.insert(stream.end(), mp3.begin() + from, mp3.begin() + f.offset + f.bytes);
    }
    std::vector<std::vector<uint8_t>> runs;
    // The last frame has no successor to bound its run, so there is one run fewer than frames, and
    // none for an empty list.
    for (size_t i = 0; i + 1 < frames.size(); ++i)
        runs.emplace_back(stream.begin() + end[i], stream.begin() + start[i + 1]);
    return runs;
}

} // namespace pylo::test
