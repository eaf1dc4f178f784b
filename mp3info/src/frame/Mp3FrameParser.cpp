/*
 * Steps through a Layer III stream frame by frame and reports format and SBR state, without
 * producing samples. Callers alternate Feed, which copies bytes into an 8,192-byte buffer, with
 * DecodeFrame, which has the synchroniser find the next frame, reads its layout and collects its
 * main data in the reservoir. Bits left behind the frame's audio data may hold an SBR payload, and
 * the SBR decoder's result then settles the output rate and channel count in info_. The read
 * position counts bits while the write end counts bytes, so sums that mix them need a factor of 8.
 */
#include "frame/Mp3FrameParser.h"

#include "sbr/SbrDecoder.h"

#include "mp3core/CoreStatus.h"
#include "mp3core/FrameReader.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace mp3info {

namespace st = pylo::mp3core::status;
using pylo::mp3core::FrameHeader;
using pylo::mp3core::StatusClass;

namespace {

// Samples per channel of a delivered frame, from its output rate (doubled by
// spectral band replication): 1,152 from 32,000 Hz, else 576.
size_t OutputSamplesPerFrame(uint32_t outputRate) {
    return outputRate >= 32000 ? 1152 : 576;
}

} // namespace

Mp3FrameParser* Mp3FrameParser::Create(const Mp3FrameParserOptions& options) {
    try {
        // Both the allocation and the reservoir's reserve in the constructor can throw; either way
        // the caller gets null.
        return new Mp3FrameParser(options);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

Mp3FrameParser::Mp3FrameParser(const Mp3FrameParserOptions& options) : options_(options) {
    SbrConfigDefaults(sbrConfig_, 2);
    reservoir_.reserve(kReservoirBytes);
}

Mp3FrameParser::~Mp3FrameParser() {
    SbrDecoder::Destroy(sbr_);
}

void Mp3FrameParser::Release() {
    delete this;
}

// Resets the input side only. The SBR decoder, sbrActive_, firstFrame_ and info_ survive, so a
// stream fed after a reset continues with the SBR decision already made.
void Mp3FrameParser::Reset() {
    endOfStream_ = false;
    end_ = 0;
    position_ = 0;
    endOfInput_ = false;
    sync_.Reset();
    skippedBits_ = 0;
    reservoir_.clear();
    payloadBytes_ = 0;
}

size_t Mp3FrameParser::Feed(const uint8_t* bytes, size_t count) {
    const size_t taken = std::min(count, FreeBytes());
    if (end_ + taken > kRingBytes) {
        // Move the unread bytes to the front; the synchroniser works on positions.
        const size_t shift = position_ / 8;
        std::memmove(ring_.data(), ring_.data() + shift, end_ - shift);
        end_ -= shift;
        // Whole bytes are dropped, so the bit offset within the current byte survives: at position
        // 40,003 the shift is 5,000 bytes and the new position is 3.
        position_ -= shift * 8;
    }
    if (taken > 0)
        std::memcpy(ring_.data() + end_, bytes, taken);
    end_ += taken;
    return taken;
}

// Main data is read through a bit reader because a frame's position is kept in bits and need not
// fall on a byte boundary.
void Mp3FrameParser::AppendMainData(size_t fromBit, size_t bytes) {
    pylo::bits::BitReader reader(ring_.data(), end_);
    reader.Seek(fromBit);
    for (size_t i = 0; i < bytes; ++i)
        reservoir_.push_back(static_cast<uint8_t>(reader.Read(8)));
    if (reservoir_.size() > kReservoirBytes)
        reservoir_.erase(reservoir_.begin(),
                         reservoir_.begin() +
                             static_cast<long>(reservoir_.size() - kReservoirBytes));
}

uint32_t Mp3FrameParser::RunFrameLayer(const FrameHeader& header) {
    payloadBytes_ = 0;
    pylo::mp3core::FrameLayout layout;
    const bool read = pylo::mp3core::ReadFrameLayout(ring_.data(), end_ * 8, position_,
                                                     !options_.skipCrc, layout);
    // The frame is passed before its layout is judged; otherwise the next call would find the same
    // damaged frame again.
    position_ += header.FrameBits();
    if (!read)
        return st::kWrongLayer;
    if (!layout.sideInfoOk || !layout.crcOk) {
        // This frame's bytes are not appended, so older bytes would no longer adjoin the next
        // frame's and its back reference would land in the wrong place.
        reservoir_.clear();
        return st::kCrcError;
    }
    // Taken before the append, because the back reference counts bytes of earlier frames only. The
    // append happens even when too little is held, so that later frames can refer to this one.
    const size_t held = reservoir_.size();
    const size_t back = layout.side.mainDataBegin;
    AppendMainData(layout.mainDataBitPos, layout.MainDataBytes());
    if (back > held) {
        if (sync_.Countdown() > 0) {
            sync_.ExtendCountdown();
            return st::kSyncNeedData;
        }
        return st::kMainDataMissing;
    }
    // The frame's main data starts `back` bytes before this frame's own bytes.
    const size_t start = (reservoir_.size() - layout.MainDataBytes() - back) * 8;
    const size_t endBits = reservoir_.size() * 8;
    const size_t used = pylo::mp3core::MainDataBits(layout.side, header);
    // Example: 600 bytes held, 317 of them from this frame, and back 100 give start 1,464; with
    // 3,000 bits used, 336 of the 4,800 remain to search. When nothing remains the search is
    // skipped, as the unsigned difference would wrap.
    if (start + used < endBits) {
        pylo::bits::BitReader reader(reservoir_.data(), reservoir_.size());
        reader.Seek(start + used);
        payloadBytes_ = ExtractSbrPayload(reader, used, endBits - start - used,
                                          header.Channels() == 1, payload_);
    }
    return st::kOk;
}

void Mp3FrameParser::CopyHeader(const FrameHeader& h, uint32_t status) {
    info_.layer = 3;
    info_.version = static_cast<uint32_t>(h.version);
    info_.bitrate = h.Bitrate();
    info_.bitrateIndex = h.bitrateIndex;
    info_.channels = h.Channels();
    info_.sampleRate = h.SampleRate();
    info_.outputChannels = options_.monoOutput ? 1 : info_.channels;
    // Shifting a 32-bit value by a negative count or by 32 and more is undefined, hence the clamp.
    // A shift of 1 turns 44,100 Hz into 22,050 Hz.
    const int shift = std::clamp(options_.outputRateShift, 0, 31);
    info_.outputSampleRate = info_.sampleRate >> shift;
    info_.outputSampleRate2 = info_.outputSampleRate;
    info_.bitsPerSample = 16;
    info_.frameBits = h.FrameBits();
    info_.frameMs = h.DurationMs();
    info_.crcOrSideInfoFailed = status == st::kCrcError ? 1 : 0;
    info_.mainDataMissing = status == st::kMainDataMissing ? 1 : 0;
}

// The first frame creates the decoder at any rate, and its payload decides sbrActive_. A later
// frame of 32,000 Hz or more destroys the decoder; one below that rate keeps it, or creates it and
// decides again if there is none.
void Mp3FrameParser::UpdateSbrState(const FrameHeader& header) {
    const uint32_t rate = info_.sampleRate;
    const auto samples = static_cast<int32_t>(header.SamplesPerFrame());
    const bool firstFrame = firstFrame_;
    firstFrame_ = false;
    if (!firstFrame && sbr_ && rate >= 32000) {
        sbrActive_ = false;
        SbrDecoder::Destroy(sbr_);
        sbr_ = nullptr;
        return;
    }
    if (sbr_ || (!firstFrame && rate >= 32000)) {
        if (firstFrame)
            sbrActive_ = payloadBytes_ > 0;
        return;
    }
    sbrActive_ = payloadBytes_ > 0;
    sbr_ = SbrDecoder::Create(static_cast<int32_t>(rate), samples, sbrConfig_);
    if (!sbr_)
        sbrActive_ = false;
}

void Mp3FrameParser::RunSbr(uint32_t& status) {
    SbrElementList list;
    if (payloadBytes_ > 0) {
        list.count = 1;
        list.channelMode = info_.channels == 2 ? 2 : 0;
        list.elementId = (payload_[0] & 0x20) ? 13 : 12;
        list.payloadBytes = static_cast<int32_t>(payloadBytes_);
        std::memcpy(list.payload, payload_, payloadBytes_);
    }
    // While SBR is inactive, payloads are only parsed. Six good parses in a row raise the counter
    // to 6 and the seventh changes the status; a failed parse or a frame without payload starts
    // the count over.
    if (payloadBytes_ > 0 && !sbrActive_ && sbr_) {
        if (SbrDecoder::ParseFrame(sbr_, list) != kSbrOk) {
            inactiveParses_ = 0;
        } else if (inactiveParses_ > 5) {
            status = 0x41010003u;
        } else {
            ++inactiveParses_;
        }
    } else if (payloadBytes_ == 0) {
        inactiveParses_ = 0;
    }
    if (sbrActive_ && sbr_) {
        const int32_t channels = static_cast<int32_t>(info_.channels);
        if (SbrDecoder::DecodeFrame(sbr_, list, nullptr, channels) != kSbrOk) {
            // Stays off for later frames too, since UpdateSbrState decides again only when it
            // creates a decoder. The output values from CopyHeader then stand.
            sbrActive_ = false;
        } else {
            const double factor = SbrDecoder::OutputRateFactor(sbr_);
            info_.outputSampleRate = static_cast<uint32_t>(factor * info_.sampleRate);
            info_.outputSampleRate2 = info_.outputSampleRate;
            info_.outputChannels =
                static_cast<uint32_t>(SbrDecoder::OutputChannels(sbr_, channels));
        }
    }
}

uint32_t Mp3FrameParser::DecodeFrame(void* output, size_t outputBytes, size_t* outputCount, int32_t,
                                     int32_t) {
    size_t ignored = 0;
    size_t& count = outputCount ? *outputCount : ignored;
    count = 0;
    const pylo::mp3core::SyncResult found =
        sync_.Next(ring_.data(), end_ * 8, position_, endOfInput_);
    uint32_t status = pylo::mp3core::StatusForSyncEvent(found.event);
    if (found.event == pylo::mp3core::SyncEvent::Frame) {
        skippedBits_ = found.skippedBits;
        status = RunFrameLayer(found.header);
        // Must precede UpdateSbrState and RunSbr, which read the sample rate and channels from
        // info_.
        CopyHeader(found.header, status);
        if (StatusClass(status) <= 1) {
            UpdateSbrState(found.header);
            RunSbr(status);
            const size_t samples = OutputSamplesPerFrame(info_.outputSampleRate);
            // Bytes for 16-bit samples, computed after RunSbr because SBR can change rate and
            // channels: 1,152 samples in stereo need 4,608 bytes. The buffer itself is not
            // written; only the count is reported.
            const size_t need = samples * 2 * info_.outputChannels;
            if (output) {
                // The frame has already been passed, so a retry with a larger buffer gets the
                // following frame.
                if (need > outputBytes)
                    status = st::kBufferTooSmall;
                else
                    count = need;
            }
        }
    } else if (status == st::kSyncEof) {
        endOfStream_ = true;
    } else if (status == st::kSyncLost) {
        reservoir_.clear();
    }
    info_.sbrActive = sbrActive_ ? 1 : 0;
    return status;
}

} // namespace mp3info
