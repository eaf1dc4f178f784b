#pragma once
#include "CoreFrame.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

namespace pylo::mp3senc {

// Turns the byte stream of the Layer III core into whole frames. The core hands
// out bytes in pieces that need not end on a frame boundary; a frame is taken
// once all its bytes are in. For free format the caller gives the bitrate the
// core runs at, since the header does not carry it.
class CoreFrameReader {
  public:
    explicit CoreFrameReader(unsigned freeFormatBitrate = 0)
        : freeFormatBitrate_(freeFormatBitrate) {}

    // Appends core output; false when it is not a stream of Layer III frames or a
    // frame's data does not lie where its side information says.
    bool Append(const uint8_t* bytes, size_t count, std::deque<CoreFrame>& frames);
    // True when no partial frame is left over.
    bool Empty() const { return pending_.empty(); }

  private:
    bool TakeFrame(std::deque<CoreFrame>& frames, bool& taken);
    unsigned FrameLength(const mp3core::FrameHeader& h) const;
    bool ExtractData(CoreFrame& f, unsigned mainDataBegin, const uint8_t* region,
                     size_t regionBytes);

    unsigned freeFormatBitrate_;
    std::vector<uint8_t> pending_;
    // Main-data bytes of the frames read so far (only the last ones are kept);
    // reservoirBase_ is the stream position of reservoir_[0].
    std::vector<uint8_t> reservoir_;
    uint64_t reservoirBase_ = 0;
};

} // namespace pylo::mp3senc
