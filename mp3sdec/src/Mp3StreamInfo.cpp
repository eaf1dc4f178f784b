/*
 * Summarises an MP3 stream from its first bytes and maps a percentage or a time to a byte
 * position. Parse takes the figures measured by the frame scan, then lets a VBRI header, or
 * failing that a Xing header, override them. The position methods work on whatever the last Parse
 * left behind, so Parse has to come first. The free functions at the end wrap the object in a
 * tagged handle and check that tag before they use the object.
 */
#include "mp3sdec/Mp3StreamInfo.h"

#include "mp3sdec/Mp3StreamScan.h"

#include "mp3core/CoreStatus.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace mp3sdec {

// The object deletes itself, so it must have come from `new` and must not be touched after this
// call.
void Mp3StreamInfo::Destroy() {
    delete this;
}

// Duration of one frame; 1152 samples at 44100 Hz last about 26.12 ms. It is 0 when no rate is
// known, and callers test for that before dividing.
float Mp3StreamInfo::FrameMs() const {
    const uint32_t rate = record_.samplesPerSecond;
    if (rate == 0)
        return 0.0f;
    return static_cast<float>(VbrHeaderSamplesPerFrame(rate)) / static_cast<float>(rate) * 1000.0f;
}

// Every field is reset before the first early return, so a failed parse leaves no figures of an
// earlier stream behind. The scan only accepts a `size` that is a power of two up to 65536.
bool Mp3StreamInfo::Parse(const uint8_t* bytes, size_t size, uint32_t streamLength) {
    // Start from cleared fields; the VBRI table is replaced.
    vbriFound_ = false;
    xingFound_ = false;
    vbri_ = VbriHeader{};
    xing_ = XingHeader{};
    record_ = Mp3WaveFormat{};
    streamLength_ = streamLength;
    block_ = Mp3StreamInfoBlock{};
    firstFrameBit_ = -1;
    if (!bytes)
        return false;

    uint32_t bitrate = 0;
    firstFrameBit_ = ScanMp3Stream(bytes, size, record_, bitrate, streamLength_);
    if (firstFrameBit_ < 0)
        return false;
    block_.bitrate = bitrate;
    block_.channels = record_.channels;
    block_.sampleRate = record_.samplesPerSecond;
    // bitrate * 0.125 is bytes per second: 1,000,000 bytes at 128000 bit/s last 62500 ms. A VBR
    // header with a frame count replaces this estimate below.
    if (streamLength_ > 0 && bitrate > 0)
        block_.durationMs = ClampToU32(streamLength_ / (bitrate * 0.125) * 1000.0);
    block_.vbr = (record_.flags & Mp3WaveFormat::kVariableBitrate) ? 1 : 0;
    block_.vbrHeader = 0;
    // Without a header, a position can only be worked out from a steady bitrate, so a variable
    // stream starts as not seekable. An accepted header may change this.
    block_.seekable = block_.vbr ? 0 : 1;

    const size_t start = static_cast<size_t>(firstFrameBit_) / 8;
    const uint8_t* frame = bytes + start;
    const size_t length = size - start;
    const float frameMs = FrameMs();
    // An accepted VBRI header ends the search, so a Xing header is never applied on top of it. The
    // result is true with or without a header, because the scan has already found frames.
    if (ApplyVbri(frame, length, frameMs))
        return true;
    ApplyXing(frame, length, frameMs);
    return true;
}

bool Mp3StreamInfo::ApplyVbri(const uint8_t* frame, size_t length, float frameMs) {
    // A header is used only if its counts also fit the stream. A rejected one is cleared, so
    // PositionForTime does not find a table from it.
    vbriFound_ = ReadVbriHeader(frame, length, vbri_) &&
                 VbrCountsFit(vbri_.frames, vbri_.bytes, streamLength_, record_.samplesPerSecond);
    if (!vbriFound_) {
        vbri_ = VbriHeader{};
        return false;
    }
    // The header's byte count replaces the caller's stream length; later positions are scaled and
    // clamped to it.
    streamLength_ = vbri_.bytes;
    const float duration = static_cast<float>(vbri_.frames) * frameMs;
    if (duration > 0.0f)
        block_.bitrate = ClampToU32(vbri_.bytes * 8.0 / (duration / 1000.0));
    block_.durationMs = ClampToU32(duration);
    block_.vbr = block_.vbrHeader = block_.seekable = 1;
    record_.averageBytesPerSecond = block_.bitrate / 8;
    return true;
}

// The Xing fields are optional and their flags decide which are used: without a byte count the
// caller's length stays, and without a frame count the scan's bitrate and duration stay.
bool Mp3StreamInfo::ApplyXing(const uint8_t* frame, size_t length, float frameMs) {
    xingFound_ = ReadXingHeader(frame, length, xing_, 0) &&
                 VbrCountsFit(xing_.frames, xing_.bytes, streamLength_, record_.samplesPerSecond);
    if (!xingFound_) {
        xing_ = XingHeader{};
        return false;
    }
    if (xing_.flags & XingHeader::kBytes)
        streamLength_ = xing_.bytes;
    if (xing_.flags & XingHeader::kFrames) {
        const float duration = static_cast<float>(xing_.frames) * frameMs;
        if (duration > 0.0f)
            block_.bitrate = ClampToU32(streamLength_ * 8.0 / (duration / 1000.0));
        block_.durationMs = ClampToU32(duration);
        record_.averageBytesPerSecond = block_.bitrate / 8;
    }
    block_.vbr = block_.vbrHeader = 1;
    block_.seekable = (xing_.flags & XingHeader::kTable) ? 1 : 0;
    return true;
}

bool Mp3StreamInfo::XingTableUsable() const {
    return xingFound_ && streamLength_ > 0 && (xing_.flags & XingHeader::kTable);
}

uint32_t Mp3StreamInfo::PositionForPercent(float percent) const {
    double p = percent;
    if (!(p >= 0.0))
        p = 0.0; // also NaN
    p = std::min(p, 100.0);
    uint32_t position;
    if (XingTableUsable()) {
        // Table entries are fractions of 256 of the stream. For 50.5 percent, entries 120 and 124
        // and a length of 1,000,000, the result is 122 / 256 of it, or 476562. Capping the index
        // at 99 lets 100 percent interpolate up to 256, the end of the stream.
        const int i = std::min(static_cast<int>(p), 99);
        const double a = xing_.table[i];
        const double b = i < 99 ? xing_.table[i + 1] : 256.0;
        position = ClampToU32(((p - i) * (b - a) + a) / 256.0 * streamLength_);
    } else {
        // This does not recurse endlessly: PositionForTime calls back only when XingTableUsable is
        // true, and here it is false.
        position = PositionForTime(ClampToU32(p / 100.0 * block_.durationMs));
    }
    return std::min(position, streamLength_);
}

uint32_t Mp3StreamInfo::PositionForTime(uint32_t timeMs) const {
    const uint32_t time = std::min(timeMs, block_.durationMs);
    if (XingTableUsable()) {
        // No duration: the start of the stream.
        const float percent =
            block_.durationMs > 0 ? static_cast<float>(time) / block_.durationMs * 100.0f : 0.0f;
        return PositionForPercent(percent);
    }
    const double frameMs = FrameMs();
    const double f = frameMs > 0.0 ? time / frameMs : 0.0;
    double position;
    // Table entries are byte positions, one per `framesPerEntry` frames, with linear interpolation
    // between them. With 10 frames per entry, frame 25 lies halfway between entries 2 and 3; if
    // these are 5000 and 7400 the position is 6200. The last entry runs to the total frame count
    // and the stream's end.
    if (vbriFound_ && vbri_.framesPerEntry > 0 && !vbri_.table.empty()) {
        const double perEntry = vbri_.framesPerEntry;
        const uint32_t last = static_cast<uint32_t>(vbri_.table.size() - 1);
        const uint32_t i = std::min(ClampToU32(f / perEntry), last);
        const double a = vbri_.table[i];
        const double frameA = i * perEntry;
        const double next = i < last ? vbri_.table[i + 1] : static_cast<double>(streamLength_);
        const double frameNext = i < last ? (i + 1) * perEntry : static_cast<double>(vbri_.frames);
        const double span = frameNext - frameA;
        position = span > 0.0 ? a + (f - frameA) * (next - a) / span : a;
    } else if (record_.blockSize > 1 && record_.framesPerBlock > 0) {
        // Rounds down to a whole block, so the position is a multiple of the repeating frame
        // pattern. A block size of 1, which the scan sets when only the padding varies, falls
        // through to the bitrate formula.
        position = static_cast<double>(record_.blockSize) * std::floor(f / record_.framesPerBlock);
    } else {
        position = time / 1000.0 * block_.bitrate / 8.0;
    }
    return std::min(ClampToU32(position), streamLength_);
}

Mp3StreamInfo* Mp3StreamInfoCreateBare() {
    return new (std::nothrow) Mp3StreamInfo();
}

namespace {

constexpr char kTag[4] = {'M', 'p', '3', 'I'};

} // namespace

// Gives null for a null pointer or a wrong tag, which the functions below turn into an error
// status, 0 or null. The tag is read through the pointer, so a handle must not be passed again
// once destroyed.
Mp3StreamInfoBase* Mp3StreamInfoFromHandle(Mp3StreamInfoHandle* handle) {
    if (!handle || std::memcmp(handle->tag, kTag, 4) != 0)
        return nullptr;
    return handle->object;
}

uint32_t Mp3StreamInfoCreate(Mp3StreamInfoHandle** out) {
    if (!out)
        return pylo::mp3core::status::kBadParameter;
    *out = nullptr;
    Mp3StreamInfoHandle* handle = new (std::nothrow) Mp3StreamInfoHandle;
    if (!handle)
        return pylo::mp3core::status::kNoMemory;
    // The handle is freed again if the object cannot be created, and `*out` is still null then.
    handle->object = Mp3StreamInfoCreateBare();
    if (!handle->object) {
        delete handle;
        return pylo::mp3core::status::kNoMemory;
    }
    std::memcpy(handle->tag, kTag, 4);
    *out = handle;
    return pylo::mp3core::status::kOk;
}

uint32_t Mp3StreamInfoDestroy(Mp3StreamInfoHandle* handle) {
    Mp3StreamInfoBase* object = Mp3StreamInfoFromHandle(handle);
    if (!object)
        return pylo::mp3core::status::kInvalidHandle;
    object->Destroy();
    std::memset(handle->tag, 0, 4);
    handle->object = nullptr;
    delete handle;
    return pylo::mp3core::status::kOk;
}

int Mp3StreamInfoParse(Mp3StreamInfoHandle* handle, const uint8_t* bytes, size_t size,
                       uint32_t streamLength) {
    Mp3StreamInfoBase* object = Mp3StreamInfoFromHandle(handle);
    return object && object->Parse(bytes, size, streamLength) ? 1 : 0;
}

const Mp3StreamInfoBlock* Mp3StreamInfoGetInfo(Mp3StreamInfoHandle* handle) {
    Mp3StreamInfoBase* object = Mp3StreamInfoFromHandle(handle);
    return object ? object->Info() : nullptr;
}

// An invalid handle gives 0, which the caller cannot tell from the start of the stream.
uint32_t Mp3StreamInfoSeekPercent(Mp3StreamInfoHandle* handle, float percent) {
    Mp3StreamInfoBase* object = Mp3StreamInfoFromHandle(handle);
    return object ? object->PositionForPercent(percent) : 0;
}

uint32_t Mp3StreamInfoSeekTime(Mp3StreamInfoHandle* handle, uint32_t timeMs) {
    Mp3StreamInfoBase* object = Mp3StreamInfoFromHandle(handle);
    return object ? object->PositionForTime(timeMs) : 0;
}

} // namespace mp3sdec
