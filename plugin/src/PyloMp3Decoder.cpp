#include "plugin/PyloMp3Decoder.h"

#include "ProfileLoggerFor.h"
#include "mp3sdec/SurroundMp3Decoder.h"
#include "plugin/AudioDataRange.h"
#include "zorcore/Error.h"
#include "zorcore/Profiler.h"
#include "zorcore/StreamException.h"
#include "zorcore/StreamFlags.h"

#include <algorithm>
#include <cstring>
#include <exception>

namespace pylo {

namespace smd = mp3sdec::SurroundMp3Decoder;
using mp3sdec::StreamDescription;

namespace {

constexpr int kEmptyFramesOnceInputUsed = 2000;
constexpr int kEmptyFramesAtMost = 10000;

// A seek ahead restarts only when it skips at least this many frames.
constexpr uint64_t kForwardJumpFrames = 32;
// Granules decoded in full before the first one delivered: a granule's
// samples depend on the overlap of the granule before and on the synthesis
// history (16 subband slots, all from the granule before, which holds that
// granule's own overlap part), so on the two granules before it.
constexpr unsigned kWarmupGranules = 2;
// Bytes the index reads at a time when it walks ahead of the decoder.
constexpr uint32_t kIndexReadBytes = 65536;
// Frames with known damage kept; beyond that no more restarts are tried.
constexpr size_t kMaxDamagedFrames = 4096;

// The length estimate's own frame size: 1,152 samples above 22,050 Hz (so
// also at 24,000 Hz), else 576, whatever the frame headers say.
uint64_t LengthEstimateSamplesPerFrame(uint32_t rate) {
    return rate > 22050 ? 1152 : 576;
}

} // namespace

PyloMp3Decoder::PyloMp3Decoder() {
    Reset();
}

PyloMp3Decoder::~PyloMp3Decoder() {
    CloseDecoder();
}

void PyloMp3Decoder::CloseDecoder() {
    if (codec_)
        smd::Close(&codec_);
    codec_ = nullptr;
}

void PyloMp3Decoder::Reset() {
    CloseDecoder();
    description_ = StreamDescription{};
    mp3Pro_ = false;
    bufferCapacity_ = bufferValid_ = bufferConsumed_ = 0;
    bufferPosition_ = 0;
    outputChannels_ = 0;
    sampleCapacity_ = 0;
    frameStart_ = 0;
    frameCount_ = 0;
    ancillaryCapacity_ = 0;
    decodedTotal_ = 0;
    error_ = atEnd_ = false;
    id3v1Length_ = id3v2Length_ = 0;
    id3v2Major_ = id3v2Revision_ = 0;
    compressed_.clear();
    samples_.clear();
    ancillary_.clear();
    request_ = smd::kRequestUpmix;
    headerFrames_ = 0;
    trimDelay_ = trimLength_ = 0;
    trimming_ = false;
    restarted_ = false;
    fullFrom_ = 0;
    concealedSeen_ = lossesSeen_ = framesSeen_ = 0;
}

int PyloMp3Decoder::OpenCodec(int mode, const uint8_t* priming, uint32_t count,
                              uint32_t lengthArgument) {
    smd::Handle* handle = nullptr;
    if (smd::Open(&handle, mode) != smd::kOk) {
        smd::Close(&handle);
        return kNoCodec;
    }
    if (smd::Init(handle, priming, count, lengthArgument, 1, 1) != smd::kOk) {
        smd::Close(&handle);
        return kRefused;
    }
    smd::GetStreamInfo(&description_, handle);
    if (Word(StreamDescription::kOriginalLength) != 0)
        smd::EnableLengthTrim(handle, 1);
    codec_ = handle;
    return kOpened;
}

int PyloMp3Decoder::Open(const zorcore::File& file, uint64_t audioStart) {
    try {
        file_ = file;
        audioStart_ = audioStart;
        auto stream =
            std::make_unique<zorcore::IPlatformByteStream>(file_, zorcore::kStreamFlagsDefault);
        stream_ = std::move(stream);
        const AudioDataRange range = LocateAudioData(*stream_);
        id3v1Length_ = range.id3v1Length;
        id3v2Length_ = range.id3v2Length;
        id3v2Major_ = range.id3v2Major;
        id3v2Revision_ = range.id3v2Revision;
        dataStart_ = range.start;
        dataEnd_ = range.end;
        // The chunks in front of a wrapped stream's data may be longer than
        // the priming read: the decoder starts where the data chunk does.
        if (audioStart > dataStart_ && audioStart < dataEnd_)
            dataStart_ = audioStart;

        std::vector<uint8_t> priming(kPrimingBytes, 0);
        const uint32_t wanted =
            static_cast<uint32_t>(std::min<uint64_t>(DataLength(), kPrimingBytes));
        stream_->CurPos(dataStart_);
        const uint32_t primed = stream_->ReadBlock(priming.data(), wanted);
        const uint64_t length = DataLength();
        const uint32_t lengthArgument =
            length < (uint64_t{1} << 32) ? static_cast<uint32_t>(length) : 0;

        int result = OpenCodec(smd::kModeSurround, priming.data(), primed, lengthArgument);
        if (result != kOpened)
            return result;
        const bool surround = (Word(StreamDescription::kSurroundFlags) & 1) != 0;
        outputChannels_ = surround ? 6 : static_cast<int32_t>(Word(StreamDescription::kChannels));
        if (outputChannels_ == 1 || outputChannels_ == 2) {
            CloseDecoder();
            result = OpenCodec(smd::kModePlain, priming.data(), primed, lengthArgument);
            if (result != kOpened)
                return result;
        }
        ReadStreamLayout();
        // A wrapped stream's data chunk is searched, not the chunks before it.
        const uint64_t wrappedStart = dataStart_ == audioStart ? audioStart : 0;
        mp3Pro_ = IsMp3ProFile(file_.FullPath(), wrappedStart);
        return kOpened;
    } catch (const zorcore::Error&) {
        CloseDecoder();
        throw; // the framework's own errors, its contract error among them, go to the host
    } catch (const std::exception&) {
        CloseDecoder();
        return kException;
    }
}

int PyloMp3Decoder::Reopen() {
    try {
        const zorcore::File file = file_;
        const uint64_t audioStart = audioStart_;
        Reset();
        return Open(file, audioStart);
    } catch (const zorcore::Error&) {
        throw;
    } catch (const std::exception&) {
        return kException;
    }
}

void PyloMp3Decoder::ReadStreamLayout() {
    // The index describes the file, not one decode: it survives re-opens of
    // the same data range.
    if (!indexed_ || index_.Start() != dataStart_ || index_.End() != dataEnd_) {
        index_.Begin(dataStart_, dataEnd_);
        indexed_ = true;
        damagedFrames_.clear();
        trustedFrames_ = ~uint64_t{0};
    }
    // Frames the handle never delivers come before the first indexed audio frame.
    uint32_t headerFrames = 0;
    smd::GetHeaderFrames(codec_, &headerFrames);
    headerFrames_ = headerFrames;
    uint32_t delay = 0, length = 0;
    if (HasOriginalLength() && smd::GetOriginalLength(codec_, &delay, &length) == smd::kOk) {
        trimming_ = true;
        trimDelay_ = delay;
        trimLength_ = length;
    }
}

bool PyloMp3Decoder::PrepareCompressedBuffer() {
    if (bufferCapacity_ != 0)
        return false;
    bufferCapacity_ = static_cast<int32_t>(std::min<uint64_t>(DataLength(), kCompressedBytes));
    compressed_.assign(static_cast<size_t>(bufferCapacity_), 0);
    bufferPosition_ = dataStart_;
    bufferValid_ = 0;
    return true;
}

bool PyloMp3Decoder::CompressedBufferAdvance() {
    PYLO_PROFILE(section, "PyloMP3Decoder::CompressedBufferAdvance (2)");
    if (!stream_)
        return false;
    try {
        PrepareCompressedBuffer();
        const uint64_t p = bufferPosition_ + static_cast<uint64_t>(bufferConsumed_);
        if (p >= dataEnd_)
            return true;
        const int32_t n = static_cast<int32_t>(
            std::min<uint64_t>(static_cast<uint64_t>(bufferCapacity_), dataEnd_ - p));
        if (n > 0) {
            stream_->CurPos(p);
            const uint32_t got = stream_->ReadBlock(compressed_.data(), static_cast<uint32_t>(n));
            index_.Append(compressed_.data(), got, p);
            bufferPosition_ = p;
            bufferValid_ = static_cast<int32_t>(got);
            bufferConsumed_ = 0;
        }
        return true;
    } catch (const zorcore::StreamException&) {
        return false;
    }
}

void PyloMp3Decoder::PrepareBuffers() {
    if (samples_.empty()) {
        sampleCapacity_ = outputChannels_ * kSamplesPerChannel;
        samples_.assign(static_cast<size_t>(std::max(sampleCapacity_, 0)), 0.0f);
        frameStart_ = 0;
        frameCount_ = 0;
    }
    if (ancillary_.empty()) {
        ancillary_.assign(kAncillaryBytes, 0);
        ancillaryCapacity_ = kAncillaryBytes;
    }
}

bool PyloMp3Decoder::DecodeFrame(int32_t* framesDecoded) {
    PYLO_PROFILE(section, "PyloMP3Decoder::DecodeFrame (1)");
    *framesDecoded = 0;
    if (!codec_ || outputChannels_ <= 0)
        return false;
    PrepareBuffers();
    if (bufferValid_ - bufferConsumed_ <= 0 && !CompressedBufferAdvance())
        return false;
    const uint8_t* bytes = nullptr;
    int32_t count = 0;
    BufferedInput(&bytes, &count);
    if (count <= 0)
        smd::SetEndOfInput(codec_);
    // The codec leaves the sample and ancillary counts alone at the end of the stream.
    int32_t taken = 0, sampleCount = 0, ancillaryCount = 0;
    int result;
    {
        PYLO_PROFILE(codecSection, "PyloMP3Decoder::DecodeFrame (1)");
        result = smd::DecodeFrame(codec_, bytes, count, &taken, samples_.data(), sampleCapacity_,
                                  &sampleCount, &request_, 0, 0, ancillary_.data(),
                                  ancillaryCapacity_, &ancillaryCount);
    }
    frameStart_ += static_cast<uint64_t>(frameCount_);
    frameCount_ = sampleCount / outputChannels_;
    *framesDecoded = frameCount_;
    decodedTotal_ += static_cast<uint64_t>(frameCount_);
    bufferConsumed_ += std::clamp(taken, 0, std::max(count, 0));
    if (result == smd::kOk || result == smd::kMissingMainData)
        return true;
    atEnd_ = true;
    if (result == smd::kEndOfStream)
        return true;
    error_ = true;
    return false;
}

bool PyloMp3Decoder::AdvanceDecoder() {
    PYLO_PROFILE(section, "PyloMP3Decoder::AdvanceDecoder");
    // Only calls that neither deliver samples nor take input count: junk of
    // any length between or after the frames is read through.
    int tries = 0;
    while (!atEnd_) {
        const uint64_t before = InputPosition();
        int32_t frames = 0;
        if (!DecodeFrame(&frames))
            return false;
        if (CheckDecodeCounters()) {
            // The caller's loop decodes forwards from the start again.
            Reopen();
            return codec_ != nullptr;
        }
        if (frames != 0)
            return true;
        if (InputPosition() != before) {
            tries = 0;
            continue;
        }
        ++tries;
        if (tries > kEmptyFramesOnceInputUsed && !HasMoreInput())
            return false;
        if (tries > kEmptyFramesAtMost)
            return false;
    }
    return true;
}

uint64_t PyloMp3Decoder::FrameOf(uint64_t position) const {
    const uint64_t samplesPerFrame = index_.FirstHeader().SamplesPerFrame();
    const uint64_t delay = trimming_ ? trimDelay_ : 0;
    const uint64_t decoded = position > ~uint64_t{0} - delay ? ~uint64_t{0} : position + delay;
    return headerFrames_ + decoded / samplesPerFrame;
}

bool PyloMp3Decoder::IndexFrames(uint64_t frames) {
    if (index_.Frames() >= frames || index_.Finished())
        return index_.Frames() >= frames;
    try {
        std::vector<uint8_t> chunk(kIndexReadBytes);
        while (index_.Frames() < frames && !index_.Finished()) {
            const uint64_t at = index_.WalkedEnd();
            const uint32_t n =
                static_cast<uint32_t>(std::min<uint64_t>(kIndexReadBytes, index_.End() - at));
            stream_->CurPos(at);
            const uint32_t got = stream_->ReadBlock(chunk.data(), n);
            if (got == 0)
                break;
            index_.Append(chunk.data(), got, at);
        }
    } catch (const zorcore::StreamException&) {
        return false;
    }
    return index_.Frames() >= frames;
}

bool PyloMp3Decoder::PlanRestart(uint64_t position, RestartPlan* plan) {
    // The upmix smooths over long spans and the delay trim works from the
    // first frame on: those streams and positions keep the straight decode.
    if (!codec_ || error_ || (outputChannels_ != 1 && outputChannels_ != 2) || !stream_ ||
        damagedFrames_.size() >= kMaxDamagedFrames)
        return false;
    // A read past the end goes to the last frame (to learn the exact length);
    // an empty original has none to go to.
    if (trimming_ && trimLength_ == 0)
        return false;
    if (trimming_ && position >= trimLength_)
        position = trimLength_ - 1;
    if (!IndexFrames(1))
        return false;
    const mp3core::FrameHeader& first = index_.FirstHeader();
    const uint64_t samplesPerFrame = first.SamplesPerFrame();
    uint64_t target = FrameOf(position);
    if (!IndexFrames(target + 1)) {
        if (!index_.Complete())
            return false;
        target = index_.Frames() - 1;
    }
    if (target >= trustedFrames_)
        return false;
    const uint64_t warmup = (kWarmupGranules + first.Granules() - 1) / first.Granules();
    if (target < headerFrames_ + warmup)
        return false;
    // The frames in front of the first full one must carry the main data it
    // begins with (main_data_begin reaches back up to 511 bytes).
    const uint64_t fullFrom = target - warmup;
    const unsigned reach = index_.MainDataBegin(fullFrom);
    uint64_t s = fullFrom;
    unsigned bytes = 0;
    while (s > headerFrames_ && bytes < reach)
        bytes += index_.MainDataBytes(--s);
    if (bytes < reach)
        return false;
    const uint64_t decoded = (s - headerFrames_) * samplesPerFrame;
    const uint64_t delay = trimming_ ? trimDelay_ : 0;
    if (decoded < delay)
        return false;
    const auto damage = damagedFrames_.lower_bound(s);
    if (damage != damagedFrames_.end() && *damage <= target)
        return false;
    plan->frame = s;
    plan->start = decoded - delay;
    plan->fullFrom = fullFrom;
    return true;
}

bool PyloMp3Decoder::RestartAt(const RestartPlan& plan) {
    PrepareBuffers();
    PrepareCompressedBuffer();
    const uint32_t delivered = static_cast<uint32_t>(std::min<uint64_t>(plan.start, 0xFFFFFFFFu));
    if (smd::Restart(codec_, delivered) != smd::kOk)
        return false;
    bufferPosition_ = index_.Offset(plan.frame);
    bufferValid_ = bufferConsumed_ = 0;
    frameStart_ = plan.start;
    frameCount_ = 0;
    decodedTotal_ = plan.start;
    atEnd_ = error_ = false;
    restarted_ = true;
    fullFrom_ = plan.fullFrom;
    concealedSeen_ = lossesSeen_ = framesSeen_ = 0;
    ++cheapSeeks_;
    return true;
}

bool PyloMp3Decoder::CheckDecodeCounters() {
    smd::DecodeCounters c;
    smd::GetDecodeCounters(codec_, &c);
    const bool decoded = c.frames > framesSeen_;
    const bool concealed = c.concealed > concealedSeen_;
    const bool lost = c.syncLosses > lossesSeen_;
    framesSeen_ = c.frames;
    concealedSeen_ = c.concealed;
    lossesSeen_ = c.syncLosses;
    const uint64_t frame = FrameOf(frameStart_ + (decoded ? 0 : frameCount_));
    if (!restarted_) {
        if (lost)
            trustedFrames_ = std::min(trustedFrames_, frame);
        return false;
    }
    // The frames before the first full one lack their main data. From there
    // on a concealed frame draws on the granules (and the noise) decoded
    // since the start, so it comes out as in a straight decode only when
    // decoded from the start.
    if (!lost && !(concealed && frame >= fullFrom_))
        return false;
    damagedFrames_.insert(frame);
    return true;
}

void PyloMp3Decoder::SeekTowards(uint64_t position) {
    const uint64_t next = frameStart_ + static_cast<uint64_t>(frameCount_);
    const bool behind = position < frameStart_;
    // Ahead of an ended stream there is nothing to find.
    if (!behind && (position < next || atEnd_))
        return;
    RestartPlan plan;
    const bool ahead = !behind && codec_ && index_.Frames() > 0 &&
                       FrameOf(position) >= FrameOf(next) + kForwardJumpFrames;
    if (ahead || behind) {
        if (PlanRestart(position, &plan) && (behind || plan.frame > FrameOf(next)) &&
            RestartAt(plan))
            return;
    }
    if (behind)
        Reopen();
}

bool PyloMp3Decoder::CopyChannel(uint64_t start, int32_t count, int32_t channel,
                                 float* destination) const {
    if (count < 0 || channel < 0 || channel >= outputChannels_ || !destination)
        return false;
    if (start < frameStart_ ||
        start + static_cast<uint64_t>(count) > frameStart_ + static_cast<uint64_t>(frameCount_))
        return false;
    const float* from =
        samples_.data() + static_cast<size_t>(start - frameStart_) * outputChannels_ + channel;
    for (int32_t i = 0; i < count; ++i)
        destination[i] = from[static_cast<size_t>(i) * outputChannels_];
    return true;
}

void PyloMp3Decoder::CurrentFrame(uint64_t* start, int32_t* count) const {
    *start = frameStart_;
    *count = frameCount_;
}

uint64_t PyloMp3Decoder::LengthInSampleFrames() const {
    if (atEnd_)
        return decodedTotal_;
    const uint32_t rate = Word(StreamDescription::kSampleRate);
    const uint32_t bitrate = Word(StreamDescription::kBitrate);
    if (Word(StreamDescription::kVbr) == 0 && rate > 0) {
        const uint64_t samplesPerFrame = LengthEstimateSamplesPerFrame(rate);
        const uint64_t bytesPerFrame = (samplesPerFrame / 8) * bitrate / rate;
        // Without a bitrate there is no frame size: the duration gives the estimate.
        if (bytesPerFrame > 0) {
            const double frames = static_cast<double>(DataLength()) / bytesPerFrame + 0.5;
            return static_cast<uint64_t>(frames) * samplesPerFrame;
        }
    }
    return static_cast<uint64_t>(Word(StreamDescription::kDurationMs) / 1000.0 * rate);
}

bool PyloMp3Decoder::TagRegion(int kind, uint64_t* length, uint64_t* offset, int32_t* major,
                               int32_t* revision) const {
    if (kind == kId3v1Trailer) {
        *length = id3v1Length_;
        if (offset)
            *offset = dataEnd_;
        *major = 0;
        *revision = 0;
    } else if (kind == kId3v2Tag) {
        *length = id3v2Length_;
        if (offset)
            *offset = 0;
        *major = id3v2Major_;
        *revision = id3v2Revision_;
    } else {
        *length = 0;
    }
    return true;
}

bool PyloMp3Decoder::ReadTagRegion(int kind, uint64_t offset, uint64_t count, void* destination) {
    uint64_t length = 0, regionOffset = 0;
    int32_t major = 0, revision = 0;
    TagRegion(kind, &length, &regionOffset, &major, &revision);
    if (static_cast<int64_t>(offset) < 0 || static_cast<int64_t>(count) < 0 ||
        offset + count > length || count >= (uint64_t{1} << 32))
        return false;
    if (count == 0)
        return true;
    if (!stream_ || !destination)
        return false;
    try {
        stream_->CurPos(regionOffset + offset);
        // A short read means the region is not all there: refused.
        return stream_->ReadBlock(destination, static_cast<uint32_t>(count)) == count;
    } catch (const zorcore::StreamException&) {
        return false;
    }
}

bool PyloMp3Decoder::HasMoreInput() const {
    return InputPosition() < dataEnd_;
}

uint64_t PyloMp3Decoder::InputPosition() const {
    return bufferPosition_ + static_cast<uint64_t>(bufferConsumed_);
}

int32_t PyloMp3Decoder::GetChannelCount() const {
    if (Word(StreamDescription::kSurroundFlags) & 1)
        return 6;
    return static_cast<int32_t>(Word(StreamDescription::kChannels));
}

uint32_t PyloMp3Decoder::GetBitrate(bool* vbr) const {
    if (vbr)
        *vbr = Word(StreamDescription::kVbr) != 0;
    return Word(StreamDescription::kBitrate);
}

uint32_t PyloMp3Decoder::GetSampleRate() const {
    return Word(StreamDescription::kSampleRate);
}

bool PyloMp3Decoder::HasOriginalLength() const {
    return Word(StreamDescription::kOriginalLength) != 0;
}

void PyloMp3Decoder::BufferedInput(const uint8_t** bytes, int32_t* count) const {
    const int32_t left = bufferValid_ - bufferConsumed_;
    if (left <= 0 || compressed_.empty()) {
        *bytes = nullptr;
        *count = 0;
        return;
    }
    *bytes = compressed_.data() + bufferConsumed_;
    *count = left;
}

} // namespace pylo
