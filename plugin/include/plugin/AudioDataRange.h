#pragma once
#include "zorcore/IByteStream.h"

#include <cstdint>

namespace pylo {

// Where the audio data of a file lies between its ID3v2 tag and its ID3v1
// trailer. An ID3v2 header that claims more bytes than lie before the trailer
// (or the end of the file) is taken as no tag, so start never passes end.
struct AudioDataRange {
    uint64_t start = 0;       // ID3v2 tag length, 0 without a tag
    uint64_t end = 0;         // stream length less the trailer
    uint64_t id3v1Length = 0; // 128 or 0
    uint64_t id3v2Length = 0; // tag length including its header, or 0
    int32_t id3v2Major = 0;   // version bytes of the accepted tag, 0 without one
    int32_t id3v2Revision = 0;

    uint64_t Length() const { return end - start; }
};

// Stream errors leave the fields found so far (an unreadable stream gives an
// empty range at 0).
AudioDataRange LocateAudioData(zorcore::IByteStream& stream);

} // namespace pylo
