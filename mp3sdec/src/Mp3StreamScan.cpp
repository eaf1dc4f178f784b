/*
 * Derives a stream's format record and bitrate from the frame headers in a buffer. Each header
 * feeds running statistics and two period detectors; values that stay constant become flags, and a
 * repeating bitrate pattern decides whether the stream counts as constant or variable. Usable
 * counts from a VBR header in the first frame then replace the measured bitrate.
 */
#include "mp3sdec/Mp3StreamScan.h"

#include "mp3sdec/PeriodDetector.h"
#include "mp3sdec/ValueStats.h"
#include "mp3sdec/VbrHeaders.h"

#include "mp3core/FrameSynchroniser.h"

#include <cmath>

namespace mp3sdec {
namespace {

using pylo::mp3core::FrameHeader;

// Collects one value of each kind per frame. The detectors look for repetition, so frames must be
// added in stream order.
struct ScanStats {
    ValueStats channels, rate, bitrate, padding, crc;
    PeriodDetector frameBytes, bitrates;

    void Add(const FrameHeader& h) {
        channels.Add(static_cast<int32_t>(h.Channels()));
        rate.Add(static_cast<int32_t>(h.SampleRate()));
        bitrate.Add(static_cast<int32_t>(h.Bitrate()));
        padding.Add(h.padding ? 1 : 0);
        crc.Add(h.protectedByCrc ? 1 : 0);
        frameBytes.Add(static_cast<int32_t>(h.FrameBits() / 8));
        bitrates.Add(static_cast<int32_t>(h.Bitrate()));
    }
};

// Turns a one-or-zero statistic into a flag: constant 1 gives `always`, constant 0 gives `never`,
// and a mixture sets neither.
uint32_t ConstancyFlag(const ValueStats& s, uint32_t always, uint32_t never) {
    if (!s.constant)
        return 0;
    return s.Mean() != 0 ? always : never;
}

uint16_t OneWhenZero(int32_t v) {
    return v == 0 ? 1 : static_cast<uint16_t>(v);
}

bool IsPowerOfTwo(size_t n) {
    return n != 0 && (n & (n - 1)) == 0;
}

} // namespace

uint32_t ClampToU32(double value) {
    // Written as a negation so that NaN also gives 0. Both bounds come before the cast because
    // converting an out-of-range double is undefined; values in range are truncated.
    if (!(value > 0.0))
        return 0;
    if (value >= 4294967295.0)
        return 0xFFFFFFFFu;
    return static_cast<uint32_t>(value);
}

// For example, 1000 frames of 1152 samples at 48000 Hz last 24 s, so 480000 bytes give 160000
// bit/s.
uint32_t VbrHeaderBitrate(uint32_t bytes, uint32_t frames, uint32_t samplesPerFrame,
                          uint32_t rate) {
    if (rate == 0)
        return 0;
    const double seconds = static_cast<double>(frames) * samplesPerFrame / rate;
    return seconds > 0.0 ? ClampToU32(bytes * 8.0 / seconds) : 0;
}

int32_t ForEachFrame(const uint8_t* bytes, size_t size,
                     const std::function<void(const FrameHeader&)>& onFrame) {
    pylo::mp3core::FrameSynchroniser sync;
    size_t position = 0;
    int32_t firstBit = -1;
    // The bytes are the whole input: the walk ends at the last complete frame.
    while (true) {
        const pylo::mp3core::SyncResult r = sync.Next(bytes, size * 8, position, true);
        if (r.event == pylo::mp3core::SyncEvent::EndOfData)
            break;
        if (r.event != pylo::mp3core::SyncEvent::Frame)
            continue; // a lost header: the next request searches again
        if (firstBit < 0)
            firstBit = static_cast<int32_t>(position);
        onFrame(r.header);
        // Positions, including the returned first one, count bits, not bytes; adding the frame's
        // bits moves on to where the next header is expected.
        position += r.header.FrameBits();
    }
    return firstBit;
}

int32_t ScanMp3Stream(const uint8_t* bytes, size_t size, Mp3WaveFormat& record, uint32_t& bitrate,
                      uint32_t streamLength) {
    bitrate = 0;
    // A buffer of 4096 bytes is accepted while one of 5000 gives -1, so callers have to choose the
    // size accordingly. On this path the bitrate is 0 and the record is left untouched.
    if (!IsPowerOfTwo(size) || size > 65536)
        return -1;
    ScanStats stats;
    const int32_t firstBit =
        ForEachFrame(bytes, size, [&stats](const FrameHeader& h) { stats.Add(h); });
    if (firstBit < 0)
        return -1;

    // Padding changes the frame size while the bitrate stays the same, so no fixed block size is
    // recorded for such a stream.
    const bool cbrWithPadding = stats.bitrate.constant && !stats.padding.constant;
    // A repeating pattern is averaged over exactly one period: bitrates alternating between 128000
    // and 160000 give 288000 / 2 = 144000. Without a period the plain mean is used and the stream
    // is flagged as variable.
    const int32_t period = stats.bitrates.Period();
    bitrate = static_cast<uint32_t>(period > 0 ? stats.bitrates.PeriodSum() / period
                                               : stats.bitrate.Mean());
    record = Mp3WaveFormat{};
    record.formatTag = 0x0055;
    record.channels = static_cast<uint16_t>(stats.channels.Mean());
    record.samplesPerSecond = static_cast<uint32_t>(stats.rate.Mean());
    record.averageBytesPerSecond = bitrate / 8;
    record.blockAlign = 1;
    record.extensionSize = 12;
    record.id = 1;
    record.flags =
        ConstancyFlag(stats.padding, Mp3WaveFormat::kPaddingAlways, Mp3WaveFormat::kPaddingNever) |
        ConstancyFlag(stats.crc, Mp3WaveFormat::kCrcAlways, Mp3WaveFormat::kCrcNever) |
        (period > 0 ? 0u : uint32_t{Mp3WaveFormat::kVariableBitrate});
    record.blockSize = cbrWithPadding ? 1 : OneWhenZero(stats.frameBytes.PeriodSum());
    record.framesPerBlock = cbrWithPadding ? 1 : OneWhenZero(stats.frameBytes.Period());

    // The header lookup takes a byte pointer, so it is tried only when the first frame starts on a
    // byte boundary.
    if (firstBit % 8 == 0) {
        const uint8_t* frame = bytes + firstBit / 8;
        const size_t length = size - static_cast<size_t>(firstBit / 8);
        uint32_t frames = 0, total = 0;
        const bool found = PeekTrustedVbrCounts(frame, length, record.samplesPerSecond,
                                                record.channels, streamLength, frames, total);
        // Both counts must be non-zero to give a bitrate. Such a header also marks the stream as
        // variable, even if the scanned frames all had the same bitrate.
        if (found && frames > 0 && total > 0) {
            const uint32_t rate = record.samplesPerSecond;
            bitrate = VbrHeaderBitrate(total, frames, VbrHeaderSamplesPerFrame(rate), rate);
            record.flags |= Mp3WaveFormat::kVariableBitrate;
            record.averageBytesPerSecond = bitrate / 8;
        }
    }
    return firstBit;
}

} // namespace mp3sdec
