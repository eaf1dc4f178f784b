/*
 * Builds an index of MP3 frame offsets from file bytes as they arrive. Begin sets the byte range,
 * Append adds the bytes that continue the walked part, and Walk runs the frame sync over them
 * until it needs more or finishes. base_ is the file offset of the buffer's first byte, and
 * position_ counts bits from there.
 */
#include "plugin/FrameIndex.h"

#include <algorithm>

namespace pylo {

namespace {

// main_data_begin: the first 9 bits (MPEG-1) or 8 bits (MPEG-2 and 2.5) of
// the side information, which follows the header and its CRC word.
unsigned ReadMainDataBegin(const uint8_t* frame, const mp3core::FrameHeader& header) {
    const uint8_t* side = frame + 4 + (header.protectedByCrc ? 2 : 0);
    if (header.version == mp3core::MpegVersion::Mpeg1)
        return static_cast<unsigned>(side[0]) << 1 | side[1] >> 7;
    return side[0];
}

} // namespace

void FrameIndex::Begin(uint64_t start, uint64_t end) {
    offsets_.clear();
    layout_.clear();
    sync_.Reset();
    first_ = mp3core::FrameHeader{};
    buffer_.clear();
    base_ = start_ = start;
    position_ = 0;
    end_ = end;
    finished_ = start >= end;
    complete_ = false;
}

void FrameIndex::Append(const uint8_t* bytes, size_t count, uint64_t offset) {
    const uint64_t walked = WalkedEnd();
    // A block that starts past the walked end would leave a gap, so it is ignored, as is one with
    // nothing new. With 1000 walked, 500 bytes at 800 add their last 300.
    if (finished_ || !bytes || offset > walked || offset + count <= walked)
        return;
    const uint64_t stop = std::min<uint64_t>(offset + count, end_);
    if (stop <= walked)
        return;
    buffer_.insert(buffer_.end(), bytes + (walked - offset), bytes + (stop - offset));
    Walk();
}

void FrameIndex::Finish() {
    finished_ = true;
    buffer_.clear();
    buffer_.shrink_to_fit();
}

void FrameIndex::Walk() {
    const bool endOfInput = WalkedEnd() >= end_;
    for (;;) {
        const mp3core::SyncResult r =
            sync_.Next(buffer_.data(), buffer_.size() * 8, position_, endOfInput);
        if (r.event == mp3core::SyncEvent::Frame) {
            const bool aligned = position_ % 8 == 0;
            // Skipped bits are tolerated only before the first frame. Later frames must follow
            // each other directly, or the index ends with the offsets found so far and complete_
            // still false.
            if (!offsets_.empty() && (r.skippedBits > 0 || !aligned))
                return Finish();
            if (offsets_.empty()) {
                if (!aligned)
                    return Finish();
                first_ = r.header;
            }
            if (offsets_.size() >= kMaxFrames)
                return Finish();
            offsets_.push_back(base_ + position_ / 8);
            const unsigned begin = ReadMainDataBegin(buffer_.data() + position_ / 8, r.header);
            // Packs main_data_begin above the low 16 bits, which hold the main data size: 511 and
            // 400 give 0x01FF0190.
            layout_.push_back(begin << 16 | (r.header.MainDataBytes() & 0xFFFFu));
            position_ += r.header.FrameBits();
            continue;
        }
        if (r.event == mp3core::SyncEvent::Lost && !offsets_.empty())
            return Finish();
        if (r.event == mp3core::SyncEvent::EndOfData) {
            // The only place that marks the index complete: the data ended with at least one frame
            // found.
            complete_ = !offsets_.empty();
            return Finish();
        }
        if (r.event != mp3core::SyncEvent::Lost)
            break;
    }
    // Keep the bytes from the read position on.
    const size_t drop = std::min(position_ / 8, buffer_.size());
    // base_ and position_ move by the same number of bytes, so later file offsets stay right.
    buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(drop));
    base_ += drop;
    position_ -= drop * 8;
}

} // namespace pylo
