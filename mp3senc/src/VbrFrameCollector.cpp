/*
 * Parses each output frame's header and records in the seek table where that frame would start
 * behind a header frame of the first frame's length.
 */
#include "VbrFrameCollector.h"

#include "mp3core/FrameHeader.h"

namespace pylo::mp3senc {

uint32_t VbrFrameCollector::Feed(const uint8_t* frame, size_t size) {
    mp3core::FrameHeader h;
    if (size < 4)
        return 0;
    const uint32_t word =
        uint32_t{frame[0]} << 24 | uint32_t{frame[1]} << 16 | uint32_t{frame[2]} << 8 | frame[3];
    if (!mp3core::DecodeFrameHeader(word, h))
        return 0;
    const uint32_t length = h.FrameBytes();
    if (first_) {
        first_ = false;
        headerFrameBytes_ = length;
        // Entry 0 is the header frame itself: with 417-byte frames the table receives 0, 417, 834.
        table_.Add(0);
    }
    table_.Add(headerFrameBytes_ + position_);
    position_ += length;
    return length;
}

} // namespace pylo::mp3senc
