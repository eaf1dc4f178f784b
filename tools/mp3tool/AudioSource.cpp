/*
 * Feeds a file's audio bytes to the caller through a sliding window. Open locates the range and
 * fills the window, and Consume advances through it and calls Refill when it runs low. Stream
 * exceptions are caught here and turned into a false result or a cleared ok_.
 */
#include "AudioSource.h"

#include "plugin/AudioDataRange.h"
#include "zorcore/StreamException.h"
#include "zorcore/StreamFlags.h"
#include "zorcore/UString.h"

#include <algorithm>
#include <cstring>

namespace mp3tool {

bool AudioSource::Open(const std::string& path) {
    try {
        stream_ = std::make_unique<zorcore::IPlatformByteStream>(
            zorcore::File(zorcore::FromUtf8(path)), zorcore::kStreamFlagsDefault);
        const pylo::AudioDataRange range = pylo::LocateAudioData(*stream_);
        start_ = next_ = range.start;
        end_ = range.end;
        filled_ = consumed_ = 0;
        // Must precede Refill, which does nothing while ok_ is false and clears it again if the
        // first read fails.
        ok_ = true;
        Refill();
        return ok_;
    } catch (const zorcore::StreamException&) {
        return false;
    }
}

std::vector<uint8_t> AudioSource::Head(size_t count) {
    std::vector<uint8_t> head(static_cast<size_t>(std::min<uint64_t>(count, Length())));
    try {
        // Moving the stream here does not disturb the window, since Refill seeks to next_ before
        // each read.
        stream_->CurPos(start_);
        head.resize(stream_->ReadBlock(head.data(), static_cast<uint32_t>(head.size())));
    } catch (const zorcore::StreamException&) {
        ok_ = false;
        head.clear();
    }
    return head;
}

void AudioSource::Consume(size_t count) {
    consumed_ += std::min(count, Available());
    if (Available() < kWindowBytes / 2)
        Refill();
}

void AudioSource::Refill() {
    if (next_ >= end_ || !ok_)
        return;
    const size_t left = Available();
    // Unread bytes move to the front, so pointers obtained from Bytes before a Consume must not be
    // used after it. The regions may overlap, which memcpy does not allow.
    std::memmove(window_.data(), window_.data() + consumed_, left);
    consumed_ = 0;
    filled_ = left;
    // With 10000 bytes left over, at most 22768 are requested.
    const uint32_t want =
        static_cast<uint32_t>(std::min<uint64_t>(kWindowBytes - left, end_ - next_));
    try {
        stream_->CurPos(next_);
        const uint32_t got = stream_->ReadBlock(window_.data() + left, want);
        filled_ += got;
        next_ += got;
        if (got < want)
            next_ = end_; // the file ended early: what is there is all
    } catch (const zorcore::StreamException&) {
        ok_ = false;
    }
}

} // namespace mp3tool
