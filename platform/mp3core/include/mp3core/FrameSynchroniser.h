#pragma once
#include "mp3core/FrameHeader.h"

#include <cstddef>
#include <cstdint>

namespace pylo::mp3core {

// What one synchroniser request found. Each user maps these to its own status
// words (see CoreStatus.h for the usual mapping).
enum class SyncEvent : uint8_t {
    Frame,           // a complete frame starts at the read position
    NeedData,        // searching: more input is needed to find or confirm a frame
    Lost,            // the header at the read position does not continue the stream
    FrameIncomplete, // in sync, but the current frame is not wholly in the input yet
    EndOfData,       // end of input and no further complete frame
};

struct SyncResult {
    SyncEvent event = SyncEvent::NeedData;
    FrameHeader header;     // the frame's header (event Frame only)
    size_t skippedBits = 0; // bits the search skipped before this frame (0 when in sync)
};

// Finds Layer III frames in a caller-held bit string.
//
// Searching goes bit by bit. A candidate is a header word that passes
// IsValidHeaderWord; it is accepted only when the whole frame and the 32 bits
// after it are available and the word one frame length further on has the same
// fixed bits (kFixedHeaderMask). After acceptance the stream's fixed bits are
// stored and every following header must carry them; for the next 10 frames
// (the countdown) the word after each frame must match as well whenever it is
// already in the input.
//
// The caller owns the bytes and the read position (in bits from data[0]); a
// search advances the position over the bits it skips and leaves it at the
// frame start. To consume a frame the caller advances the position by
// header.FrameBits(). Positions are relative to `data`, so callers may move or
// compact their buffers between requests as long as they shift the position
// with them.
class FrameSynchroniser {
  public:
    static constexpr int kConfirmFrames = 10;

    SyncResult Next(const uint8_t* data, size_t sizeBits, size_t& position, bool endOfInput);

    // Back to the initial state: the next request searches.
    void Reset();

    // Lets a user keep the confirmation going for one more frame (used while
    // main data is still missing shortly after synchronisation).
    void ExtendCountdown() { ++countdown_; }
    int Countdown() const { return countdown_; }
    bool InSync() const {
        return lastEvent_ == SyncEvent::Frame || lastEvent_ == SyncEvent::FrameIncomplete;
    }

  private:
    SyncEvent Search(const uint8_t* data, size_t sizeBits, size_t& position, FrameHeader& header);
    SyncEvent Continue(const uint8_t* data, size_t sizeBits, size_t position, FrameHeader& header);

    SyncEvent lastEvent_ = SyncEvent::NeedData;
    uint32_t fixedBits_ = 0;
    int countdown_ = 0;
    size_t skippedBits_ = 0;
};

// 32 bits starting at bit `position` of `data` (bits past `sizeBits` read as 0).
uint32_t PeekBits32(const uint8_t* data, size_t sizeBits, size_t position);

} // namespace pylo::mp3core
