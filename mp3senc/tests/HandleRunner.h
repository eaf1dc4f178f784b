#pragma once
#include "mp3senc/SurroundMp3Encoder.h"

#include <cstdint>
#include <vector>

namespace pylo::mp3senc::test {

// One whole encode through the handle the way the writer drives it: blocks of the
// size Setup reports, a fixed output capacity, the flush with empty calls until no
// bytes come out, and the record patched at the reported offset.
struct HandleRun {
    int openResult = -1, setupResult = -1;
    bool encodeOk = true;
    EncoderInfo info;
    uint32_t blockLength = 0;
    std::vector<uint8_t> bytes;   // as produced, placeholder in place
    std::vector<uint8_t> patched; // with the final record written in
    OriginalLengthPatch patch;
    bool havePatch = false;
    bool capacityKept = true; // no call wrote past the capacity it was given
    unsigned drainCalls = 0;
};

struct HandleSettings {
    uint32_t inputRate = 44100;
    uint32_t channels = 2;
    uint32_t bitrate = 128000;
    int quality = 0;
    bool record = true;
    bool recordBeforeSetup = false; // ask for the record between Open and Setup
    uint32_t capacity = 4096;
};

HandleRun RunHandle(const HandleSettings& s, const std::vector<float>& pcm);

} // namespace pylo::mp3senc::test
