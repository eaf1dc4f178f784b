/*
 * Parses a RIFF wave file's chunks and serves its samples split by channel. ReadWaveInput leaves
 * the file open in the WaveInput and records the format, the frame count and the data offset;
 * ReadWaveBlock relies on all of these, so it may only follow a successful ReadWaveInput. Blocks
 * can be read in any order, since each read seeks from the data offset.
 */
#include "WaveInput.h"

#include <cstring>

namespace pylohost::app {

namespace {

// Little-endian value of up to 4 bytes: 44 AC gives 0xAC44, which is 44100.
uint32_t Le(const uint8_t* p, int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v |= static_cast<uint32_t>(p[i]) << (8 * i);
    return v;
}

// 0 means unsupported, and ReadWaveInput rejects the file on it.
int32_t SampleTypeFor(uint32_t formatTag, uint32_t bits) {
    if (formatTag == 3)
        return bits == 32 ? 40 : 0;
    if (formatTag != 1)
        return 0;
    return bits == 8 ? 10 : bits == 16 ? 20 : bits == 24 ? 30 : 0;
}

} // namespace

size_t WaveInput::BytesPerSample() const {
    return sampleType == 10 ? 1 : sampleType == 20 ? 2 : sampleType == 30 ? 3 : 4;
}

bool ReadWaveInput(const std::string& path, WaveInput& wave, std::string& error) {
    std::ifstream& file = wave.file;
    file.open(path, std::ios::binary);
    if (!file) {
        error = "cannot open " + path;
        return false;
    }
    file.seekg(0, std::ios::end);
    const uint64_t fileSize = static_cast<uint64_t>(file.tellg());
    file.seekg(0);
    uint8_t head[12] = {};
    if (!file.read(reinterpret_cast<char*>(head), 12) || std::memcmp(head, "RIFF", 4) != 0 ||
        std::memcmp(head + 8, "WAVE", 4) != 0) {
        error = "not a RIFF wave file: " + path;
        return false;
    }
    bool haveFormat = false;
    for (uint64_t pos = 12; pos + 8 <= fileSize;) {
        uint8_t chunk[8] = {};
        file.seekg(static_cast<std::streamoff>(pos));
        if (!file.read(reinterpret_cast<char*>(chunk), 8))
            break;
        const uint64_t size = Le(chunk + 4, 4);
        // Cannot wrap below zero, because the loop condition guarantees pos + 8 <= fileSize.
        const uint64_t room = fileSize - pos - 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16 && size <= room) {
            std::vector<uint8_t> fmt(static_cast<size_t>(size));
            if (!file.read(reinterpret_cast<char*>(fmt.data()), static_cast<std::streamsize>(size)))
                break;
            const uint8_t* body = fmt.data();
            // In the extensible form the real format tag is the first two bytes of the sub-format
            // at offset 24, hence the minimum size of 26.
            uint32_t tag = Le(body, 2);
            if (tag == 0xFFFE && size >= 26)
                tag = Le(body + 24, 2);
            wave.channels = static_cast<int32_t>(Le(body + 2, 2));
            wave.sampleRate = static_cast<int32_t>(Le(body + 4, 4));
            wave.sampleType = SampleTypeFor(tag, Le(body + 14, 2));
            if (wave.sampleType == 0 || wave.channels < 1) {
                error = "unsupported sample format in " + path;
                return false;
            }
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0 && haveFormat) {
            const size_t frameBytes = wave.BytesPerSample() * static_cast<size_t>(wave.channels);
            // A data size beyond the end of the file is cut to what is there, and a partial last
            // frame is dropped: 1003 bytes of 16-bit stereo give 250 frames.
            wave.frames = (size <= room ? size : room) / frameBytes;
            wave.dataOffset = pos + 8;
            return true;
        }
        // Chunks are padded to even length: one of 17 bytes at 12 puts the next at 38.
        pos += 8 + size + (size & 1);
    }
    error = "no format or data chunk in " + path;
    return false;
}

bool ReadWaveBlock(WaveInput& wave, uint64_t first, uint64_t count) {
    const size_t width = wave.BytesPerSample();
    const size_t frameBytes = width * static_cast<size_t>(wave.channels);
    std::vector<uint8_t> block(static_cast<size_t>(count) * frameBytes);
    // A failed earlier read leaves error flags that would make this read fail too.
    wave.file.clear();
    wave.file.seekg(static_cast<std::streamoff>(wave.dataOffset + first * frameBytes));
    if (!wave.file.read(reinterpret_cast<char*>(block.data()),
                        static_cast<std::streamsize>(block.size())))
        return false;
    // Overwrites the previous block, so pointers into channelBytes hold only until the next call.
    wave.channelBytes.resize(static_cast<size_t>(wave.channels));
    for (int32_t c = 0; c < wave.channels; ++c) {
        std::vector<uint8_t>& channel = wave.channelBytes[static_cast<size_t>(c)];
        channel.resize(static_cast<size_t>(count) * width);
        // De-interleaves: in 16-bit stereo, frame 3 of channel 1 moves from block byte 14 to
        // channel byte 6.
        for (uint64_t f = 0; f < count; ++f)
            std::memcpy(channel.data() + f * width, block.data() + f * frameBytes + c * width,
                        width);
    }
    return true;
}

} // namespace pylohost::app
