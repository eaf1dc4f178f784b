#include "WaveInput.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace pylohost::app {

namespace {

uint32_t Le(const uint8_t* p, int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v |= static_cast<uint32_t>(p[i]) << (8 * i);
    return v;
}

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
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot open " + path;
        return false;
    }
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                     std::istreambuf_iterator<char>());
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        error = "not a RIFF wave file: " + path;
        return false;
    }
    bool haveFormat = false;
    for (size_t pos = 12; pos + 8 <= bytes.size();) {
        const uint8_t* chunk = bytes.data() + pos;
        const uint64_t size = Le(chunk + 4, 4);
        const uint64_t room = bytes.size() - pos - 8;
        const uint8_t* body = chunk + 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16 && size <= room) {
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
            const size_t width = wave.BytesPerSample();
            const size_t frameBytes = width * static_cast<size_t>(wave.channels);
            wave.frames = (size <= room ? size : room) / frameBytes;
            wave.channelBytes.assign(wave.channels, std::vector<uint8_t>(wave.frames * width));
            for (uint64_t f = 0; f < wave.frames; ++f) {
                for (int32_t c = 0; c < wave.channels; ++c)
                    std::memcpy(wave.channelBytes[c].data() + f * width,
                                body + f * frameBytes + c * width, width);
            }
            return true;
        }
        pos += 8 + size + (size & 1);
    }
    error = "no format or data chunk in " + path;
    return false;
}

} // namespace pylohost::app
