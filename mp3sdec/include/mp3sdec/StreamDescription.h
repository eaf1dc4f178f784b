#pragma once
#include <cstdint>

namespace mp3sdec {

// The decoder handle's 11-word description of the stream it decodes.
struct StreamDescription {
    enum Word {
        kBitrate = 0,         // bits per second
        kChannels = 1,        // coded channels
        kOutputChannels = 2,  // as kChannels, 6 in surround mode
        kSampleRate = 3,      // Hz
        kDurationMs = 4,      // 0 when unknown
        kVbr = 5,             // bitrate varies or a VBR header was found
        kVbrHeader = 6,       // a Xing or VBRI header was found
        kSeekable = 7,        // offsets can be found by table or constant bitrate
        kSurroundFlags = 8,   // bit 0: 5.1 from a stereo downmix
        kSurroundActive = 9,  // the last delivered frame was upmixed to 5.1
        kOriginalLength = 10, // the stream carries a usable original-length record
        kWordCount = 11
    };
    uint32_t word[kWordCount] = {};
};

} // namespace mp3sdec
