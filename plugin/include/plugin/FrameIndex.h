#pragma once
#include "mp3core/FrameHeader.h"
#include "mp3core/FrameSynchroniser.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pylo {

// File offsets of the Layer III frames of one stream, found with the same
// frame synchronisation as the decoder core over the same bytes, so that frame
// k here is the k-th frame the core decodes. Bytes are appended in file order
// as the reader reads them (overlaps are skipped). The walk stops at the first
// irregularity after the first frame (a loss of synchronisation, or bits
// skipped between frames): beyond it the numbering of the core may differ.
class FrameIndex {
  public:
    // Stops growing at this many frames (about 14 hours at 44,100 Hz).
    static constexpr size_t kMaxFrames = size_t{1} << 21;

    // The stream's audio bytes run from `start` to `end` (file offsets).
    void Begin(uint64_t start, uint64_t end);
    // `bytes` hold the file bytes from `offset` on.
    void Append(const uint8_t* bytes, size_t count, uint64_t offset);

    // Frames whose offsets are known (all regular).
    size_t Frames() const { return offsets_.size(); }
    uint64_t Offset(size_t frame) const { return offsets_[frame]; }
    // Main-data bytes the frame carries (its length less header, CRC word and
    // side information), and how far its main data begins before its header
    // (main_data_begin: bytes of the main data of the frames in front).
    unsigned MainDataBytes(size_t frame) const { return layout_[frame] & 0xFFFFu; }
    unsigned MainDataBegin(size_t frame) const { return layout_[frame] >> 16; }
    // The first frame's header (valid once Frames() > 0).
    const mp3core::FrameHeader& FirstHeader() const { return first_; }
    // The walk has ended: the end of the data, an irregularity or the cap.
    bool Finished() const { return finished_; }
    // The walk found every frame up to the end of the data.
    bool Complete() const { return complete_; }
    uint64_t Start() const { return start_; }
    // The file offset up to which bytes were walked.
    uint64_t WalkedEnd() const { return base_ + buffer_.size(); }
    uint64_t End() const { return end_; }

  private:
    void Walk();
    void Finish();

    std::vector<uint64_t> offsets_;
    std::vector<uint32_t> layout_; // main_data_begin << 16 | main-data bytes
    mp3core::FrameSynchroniser sync_;
    mp3core::FrameHeader first_;
    std::vector<uint8_t> buffer_; // bytes from base_ on, not yet walked past
    uint64_t base_ = 0;
    size_t position_ = 0; // bit position in buffer_
    uint64_t start_ = 0, end_ = 0;
    bool finished_ = true;
    bool complete_ = false;
};

} // namespace pylo
