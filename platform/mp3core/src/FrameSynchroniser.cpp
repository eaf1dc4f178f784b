/*
 * Finds frame starts and follows them from frame to frame. Next chooses by the previous event:
 * Continue while in sync, otherwise Search, so a loss is reported once and the following request
 * searches from the same position. The fixed bits and the countdown set by Search are what
 * Continue checks against.
 */
#include "mp3core/FrameSynchroniser.h"

namespace pylo::mp3core {

uint32_t PeekBits32(const uint8_t* data, size_t sizeBits, size_t position) {
    const size_t sizeBytes = (sizeBits + 7) / 8;
    size_t byte = position >> 3;
    uint64_t window = 0;
    // An unaligned 32-bit word can touch five bytes, hence the 40-bit window. At bit offset 3 the
    // shift is 5, which drops the three leading bits in the narrowing cast.
    for (int i = 0; i < 5; ++i, ++byte)
        window = (window << 8) | (byte < sizeBytes ? data[byte] : 0u);
    uint32_t value = static_cast<uint32_t>(window >> (8 - (position & 7)));
    // Clear bits beyond the end (the last byte may be partly valid).
    if (position + 32 > sizeBits) {
        const size_t valid = position < sizeBits ? sizeBits - position : 0;
        // With 20 valid bits the low 12 are cleared. The zero case is separate, and valid stays
        // below 32 here.
        value = valid == 0 ? 0 : value & ~((1ull << (32 - valid)) - 1);
    }
    return value;
}

void FrameSynchroniser::Reset() {
    lastEvent_ = SyncEvent::NeedData;
    fixedBits_ = 0;
    countdown_ = 0;
    skippedBits_ = 0;
}

SyncResult FrameSynchroniser::Next(const uint8_t* data, size_t sizeBits, size_t& position,
                                   bool endOfInput) {
    SyncResult result;
    // The end is final: only Reset lets the object deliver frames again.
    if (lastEvent_ == SyncEvent::EndOfData) {
        result.event = SyncEvent::EndOfData;
        return result;
    }
    const size_t available = position < sizeBits ? sizeBits - position : 0;
    SyncEvent event;
    if (InSync()) {
        event = available >= 32 ? Continue(data, sizeBits, position, result.header)
                                : SyncEvent::FrameIncomplete;
        if (event == SyncEvent::Frame)
            skippedBits_ = 0;
    } else {
        event =
            available >= 32 ? Search(data, sizeBits, position, result.header) : SyncEvent::NeedData;
    }
    // Without further input, waiting would never finish, so both waiting events become the end.
    if (endOfInput && (event == SyncEvent::NeedData || event == SyncEvent::FrameIncomplete))
        event = SyncEvent::EndOfData;
    result.event = event;
    // The count builds up over several searching requests and is reported with the frame that ends
    // them.
    result.skippedBits = event == SyncEvent::Frame ? skippedBits_ : 0;
    if (event == SyncEvent::Frame)
        skippedBits_ = 0;
    lastEvent_ = event;
    return result;
}

SyncEvent FrameSynchroniser::Search(const uint8_t* data, size_t sizeBits, size_t& position,
                                    FrameHeader& header) {
    while (position + 32 <= sizeBits) {
        const uint32_t word = PeekBits32(data, sizeBits, position);
        FrameHeader candidate;
        if (DecodeFrameHeader(word, candidate)) {
            const size_t frameBits = candidate.FrameBits();
            // The position stays on the candidate, so the same word is tested again when more
            // input has come. A search therefore does not accept a frame with nothing after it.
            if (sizeBits - position < frameBits + 32)
                return SyncEvent::NeedData; // keep the candidate for the next request
            const uint32_t next = PeekBits32(data, sizeBits, position + frameBits);
            if ((next & kFixedHeaderMask) == candidate.FixedBits()) {
                fixedBits_ = candidate.FixedBits();
                countdown_ = kConfirmFrames;
                header = candidate;
                return SyncEvent::Frame;
            }
        }
        // A refused candidate costs one bit, not its frame length, so a real header inside it is
        // still found.
        ++position;
        ++skippedBits_;
    }
    return SyncEvent::NeedData;
}

SyncEvent FrameSynchroniser::Continue(const uint8_t* data, size_t sizeBits, size_t position,
                                      FrameHeader& header) {
    const uint32_t word = PeekBits32(data, sizeBits, position);
    FrameHeader candidate;
    if (!DecodeFrameHeader(word, candidate) || candidate.FixedBits() != fixedBits_)
        return SyncEvent::Lost;
    const size_t frameBits = candidate.FrameBits();
    const size_t available = sizeBits - position;
    if (available < frameBits)
        return SyncEvent::FrameIncomplete;
    // A following word that is not there yet does not hold the frame back, which lets the stream's
    // last frame through.
    if (countdown_ > 0 && available >= frameBits + 32) {
        const uint32_t next = PeekBits32(data, sizeBits, position + frameBits);
        if ((next & kFixedHeaderMask) != fixedBits_)
            return SyncEvent::Lost;
    }
    // Counts delivered frames, confirmed or not; an incomplete frame returns earlier and uses up
    // nothing.
    if (countdown_ > 0)
        --countdown_;
    header = candidate;
    return SyncEvent::Frame;
}

} // namespace pylo::mp3core
