/*
 * Converts between float samples and RIFF wave files. The writer turns each sample into bytes
 * first, since the header needs the data size, then builds the whole file in memory and writes it
 * in one go. The reader loads the whole file and walks its chunks until the first data chunk,
 * decoding that with the format chunk met before it. Errors end the program through Fail, so
 * callers have no result to check.
 */
#include "PcmWave.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

namespace pylo::test {

namespace {

[[noreturn]] void Fail(const std::string& what, const std::string& path) {
    std::fprintf(stderr, "PcmWave: %s: %s\n", what.c_str(), path.c_str());
    std::abort();
}

// Emits the low `bytes` bytes, lowest first: 44100 (0xAC44) in four bytes is 44 AC 00 00. Higher
// bits are dropped.
void PutLe(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

uint32_t GetLe(const uint8_t* p, int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v |= static_cast<uint32_t>(p[i]) << (8 * i);
    return v;
}

void PutTag(std::vector<uint8_t>& out, const char* tag) {
    out.insert(out.end(), tag, tag + 4);
}

// Full scale is 2^(bits-1), one more than the largest positive code, so the top has to be clamped:
// at 16 bits 1.0 scales to 32768 and becomes 32767, while -1.0 fits as -32768.
int32_t Quantise(float value, int bits) {
    const double scale = std::ldexp(1.0, bits - 1);
    double v = std::round(static_cast<double>(value) * scale);
    if (v > scale - 1)
        v = scale - 1;
    if (v < -scale)
        v = -scale;
    return static_cast<int32_t>(v);
}

void PutSample(std::vector<uint8_t>& out, float value, int bits) {
    if (bits == 32) {
        uint32_t raw;
        std::memcpy(&raw, &value, 4);
        PutLe(out, raw, 4);
    } else if (bits == 8) {
        // Wave files hold 8-bit samples unsigned with silence at 128: -1.0 is stored as 0 and 1.0
        // as 255.
        out.push_back(static_cast<uint8_t>(Quantise(value, 8) + 128));
    } else {
        // The cast wraps negative values to two's complement, of which PutLe keeps the low bytes:
        // -1 at 24 bits becomes FF FF FF.
        PutLe(out, static_cast<uint32_t>(Quantise(value, bits)), bits / 8);
    }
}

float GetSample(const uint8_t* p, int bits, bool isFloat) {
    if (isFloat) {
        float v;
        std::memcpy(&v, p, 4);
        return v;
    }
    if (bits == 8)
        return static_cast<float>((p[0] - 128) / 128.0);
    uint32_t raw = GetLe(p, bits / 8);
    const uint32_t sign = 1u << (bits - 1);
    // Extends the sign by hand: 0x8000 at 16 bits is 32768 - 65536 = -32768, which reads as -1.0.
    // The sum is done in 64 bits because 2^32, needed for 32-bit samples, does not fit in fewer.
    int64_t v = raw & sign ? static_cast<int64_t>(raw) - (int64_t{1} << bits) : raw;
    return static_cast<float>(v / std::ldexp(1.0, bits - 1));
}

} // namespace

void WritePcmWave(const std::string& path, const PcmWave& wave, int bitsPerSample,
                  uint32_t extensibleChannelMask) {
    if (bitsPerSample != 8 && bitsPerSample != 16 && bitsPerSample != 24 && bitsPerSample != 32)
        Fail("unsupported sample size", path);
    const uint32_t blockAlign = wave.channels * (bitsPerSample / 8);
    std::vector<uint8_t> data;
    for (float v : wave.samples)
        PutSample(data, v, bitsPerSample);
    const bool extensible = extensibleChannelMask != 0;
    const uint32_t formatSize = extensible ? 40 : 16;
    // A 32-bit sample is written as float (tag 3), the smaller sizes as integers (tag 1).
    const uint32_t formatTag = bitsPerSample == 32 ? 3 : 1;
    std::vector<uint8_t> out;
    PutTag(out, "RIFF");
    // The RIFF size leaves out its own 8-byte header but counts the pad byte. Three 8-bit mono
    // samples in the plain form give 4 + 8 + 16 + 8 + 3 + 1 = 40, for a file of 48 bytes.
    PutLe(out, static_cast<uint32_t>(4 + 8 + formatSize + 8 + data.size() + (data.size() & 1)), 4);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutLe(out, formatSize, 4);
    PutLe(out, extensible ? 0xFFFE : formatTag, 2);
    PutLe(out, static_cast<uint32_t>(wave.channels), 2);
    PutLe(out, static_cast<uint32_t>(wave.sampleRate), 4);
    PutLe(out, static_cast<uint32_t>(wave.sampleRate) * blockAlign, 4);
    PutLe(out, blockAlign, 2);
    PutLe(out, static_cast<uint32_t>(bitsPerSample), 2);
    if (extensible) {
        // Size of the extension, valid bits, channel mask, then the sub-format
        // GUID: the format tag followed by the fixed tail of the base GUID.
        static const uint8_t kGuidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                              0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
        PutLe(out, 22, 2);
        PutLe(out, static_cast<uint32_t>(bitsPerSample), 2);
        PutLe(out, extensibleChannelMask, 4);
        PutLe(out, formatTag, 2);
        out.insert(out.end(), kGuidTail, kGuidTail + sizeof kGuidTail);
    }
    PutTag(out, "data");
    // The chunk's own size excludes the pad byte, unlike the RIFF size above.
    PutLe(out, static_cast<uint32_t>(data.size()), 4);
    out.insert(out.end(), data.begin(), data.end());
    // RIFF chunks start at even offsets, so an odd one is followed by a zero byte.
    if (data.size() & 1)
        out.push_back(0);
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    // A failed open shows up here too, as writing to an unopened stream leaves it in a failed
    // state.
    if (!file)
        Fail("cannot write", path);
}

PcmWave ReadPcmWave(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        Fail("cannot open", path);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                     std::istreambuf_iterator<char>());
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        Fail("not a RIFF wave file", path);
    PcmWave wave;
    int bits = 0;
    bool isFloat = false;
    bool haveFormat = false;
    for (size_t pos = 12; pos + 8 <= bytes.size();) {
        const uint8_t* chunk = bytes.data() + pos;
        // Held in 64 bits so that stepping over a chunk with a size near 2^32 cannot wrap the
        // position.
        const uint64_t size = GetLe(chunk + 4, 4);
        const uint8_t* body = chunk + 8;
        const uint64_t room = bytes.size() - pos - 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16 && size <= room) {
            uint32_t tag = GetLe(body, 2);
            // In the extensible form the real tag is the first two bytes of the sub-format GUID,
            // at offset 24 of the body; 26 bytes are needed to read it.
            if (tag == 0xFFFE && size >= 26)
                tag = GetLe(body + 24, 2);
            wave.channels = static_cast<int32_t>(GetLe(body + 2, 2));
            wave.sampleRate = static_cast<int32_t>(GetLe(body + 4, 4));
            bits = static_cast<int>(GetLe(body + 14, 2));
            isFloat = tag == 3;
            // Once this passes, `bits` is a whole number of bytes and not 0, which the sample loop
            // needs in order to advance. Integer samples of 32 bits are accepted as well.
            if ((tag != 1 && tag != 3) || (isFloat && bits != 32) ||
                (!isFloat && bits != 8 && bits != 16 && bits != 24 && bits != 32) ||
                wave.channels < 1)
                Fail("unsupported format", path);
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat)
                Fail("data before format", path);
            // A data size beyond the end of the file is cut to the bytes present.
            const uint64_t usable = size <= room ? size : room;
            const int width = bits / 8;
            // Takes whole samples only: 5 bytes at 16 bits give two samples and the last byte is
            // dropped.
            for (uint64_t i = 0; i + width <= usable; i += width)
                wave.samples.push_back(GetSample(body + i, bits, isFloat));
            return wave;
        }
        // An odd-sized chunk has a pad byte outside its size: size 5 moves on by 8 + 5 + 1 = 14.
        pos += 8 + size + (size & 1);
    }
    Fail("no data chunk", path);
}

} // namespace pylo::test
