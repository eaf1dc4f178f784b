#include "zorcore/OBufferedByteStream.h"

#include <algorithm>
#include <cstring>

namespace zorcore {

OBufferedByteStream::OBufferedByteStream(OByteStream& target, uint32_t bufferSize,
                                         uint32_t directSize)
    : target_(target), capacity_(std::max<uint32_t>(bufferSize, 1)), directSize_(directSize) {
    buffer_.reserve(capacity_);
}

OBufferedByteStream::~OBufferedByteStream() {
    try {
        Flush();
    } catch (...) {
        // A destructor cannot report; callers that care flush first.
    }
}

void OBufferedByteStream::WriteByte(uint8_t value) {
    WriteBlock(&value, 1);
}

void OBufferedByteStream::WriteBlock(const void* source, uint32_t count) {
    const auto* in = static_cast<const uint8_t*>(source);
    if (buffer_.size() + count > capacity_) {
        Flush();
        if (count >= directSize_ || count > capacity_) {
            target_.WriteBlock(in, count);
            return;
        }
    }
    buffer_.insert(buffer_.end(), in, in + count);
}

void OBufferedByteStream::CurPos(uint64_t position) {
    Flush();
    target_.CurPos(position);
}

uint64_t OBufferedByteStream::CurPos() const {
    return target_.CurPos() + buffer_.size();
}

uint64_t OBufferedByteStream::Length() const {
    const uint64_t written = target_.Length();
    return buffer_.empty() ? written : std::max(written, CurPos());
}

void OBufferedByteStream::Flush() {
    if (!buffer_.empty()) {
        target_.WriteBlock(buffer_.data(), static_cast<uint32_t>(buffer_.size()));
        buffer_.clear();
    }
    target_.Flush();
}

} // namespace zorcore
