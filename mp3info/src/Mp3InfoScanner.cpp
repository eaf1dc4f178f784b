/*
 * Works out the properties of an MP3 stream by examining it window by window, and stops at the
 * first window that ScanWindow accepts. For each window the result is reset, the frame headers
 * give a first estimate, a fitting VBRI or Xing header may replace bitrate and duration, and a
 * trial decode settles mp3PRO. That order matters, because the later steps build on the values of
 * the earlier ones. File reads and size checks seek back to the caller's position.
 */
#include "Mp3InfoScanner.h"

#include "frame/Mp3FrameParser.h"

#include "mp3sdec/Mp3StreamScan.h"
#include "mp3sdec/PeriodDetector.h"
#include "mp3sdec/ValueStats.h"

#include "mp3core/CoreStatus.h"

#include <cstring>
#include <sys/types.h>

namespace mp3info {
namespace {

constexpr const char* kDateText = "Aug  7 2006 sbr: Aug  7 2006";
constexpr const char* kVersionText = "1.0.4 sbr: 2.1";

// Reads `count` bytes at `offset` and puts the position back at `restore`.
size_t ReadAt(std::FILE* f, off_t offset, uint8_t* out, size_t count, off_t restore) {
    size_t n = 0;
    if (fseeko(f, offset, SEEK_SET) == 0)
        n = std::fread(out, 1, count, f);
    fseeko(f, restore, SEEK_SET);
    return n;
}

off_t FileSize(std::FILE* f, off_t restore) {
    off_t size = -1;
    if (fseeko(f, 0, SEEK_END) == 0)
        size = ftello(f);
    fseeko(f, restore, SEEK_SET);
    return size;
}

float FrameMs(uint32_t rate) {
    return static_cast<float>(mp3sdec::VbrHeaderSamplesPerFrame(rate)) / static_cast<float>(rate) *
           1000.0f;
}

// Low 32 bits of the value truncated to 64 bits.
uint32_t Low32(double value) {
    // Written as a negation so that NaN, like zero and negative values, gives 0.
    if (!(value > 0.0))
        return 0;
    // Stops short of 2^63 (about 9.22e18), from where the cast to int64_t is undefined. Below that
    // the high bits are dropped: 4294967301.5 gives 5.
    if (value >= 9.2e18)
        return 0xFFFFFFFFu;
    return static_cast<uint32_t>(static_cast<int64_t>(value));
}

} // namespace

StreamFormat DetectStreamFormat(const uint8_t* bytes, size_t n, uint64_t audioBytes) {
    mp3sdec::ValueStats channels, rates, bitrates;
    mp3sdec::PeriodDetector pattern;
    StreamFormat f;
    f.firstFrameBit = mp3sdec::ForEachFrame(bytes, n, [&](const pylo::mp3core::FrameHeader& h) {
        channels.Add(static_cast<int32_t>(h.Channels()));
        rates.Add(static_cast<int32_t>(h.SampleRate()));
        bitrates.Add(static_cast<int32_t>(h.Bitrate()));
        pattern.Add(static_cast<int32_t>(h.Bitrate()));
    });
    if (f.firstFrameBit < 0)
        return f;
    f.channels = static_cast<uint32_t>(channels.Mean());
    f.sampleRate = static_cast<uint32_t>(rates.Mean());
    // A repeating bitrate pattern counts as constant bitrate, with the average over one period: a
    // sum of 288000 over a period of 2 gives 144000. Without a period the mean over the frames is
    // used and the stream is marked variable.
    const int32_t period = pattern.Period();
    if (period > 0) {
        f.bitrate = static_cast<uint32_t>(pattern.PeriodSum() / period);
    } else {
        f.bitrate = static_cast<uint32_t>(bitrates.Mean());
        f.vbr = true;
    }
    // The header is read through a byte pointer, so this step is left out when the first frame is
    // not on a byte boundary. Counts found here replace the estimate above; both must be non-zero,
    // since the bitrate is derived from them.
    if (f.firstFrameBit % 8 == 0) {
        const size_t start = static_cast<size_t>(f.firstFrameBit) / 8;
        const uint8_t* p = bytes + start;
        const size_t m = n - start;
        uint32_t frames = 0, total = 0;
        const bool found = mp3sdec::PeekTrustedVbrCounts(p, m, f.sampleRate, f.channels, audioBytes,
                                                         frames, total);
        if (found && frames > 0 && total > 0) {
            f.bitrate = mp3sdec::VbrHeaderBitrate(
                total, frames, mp3sdec::VbrHeaderSamplesPerFrame(f.sampleRate), f.sampleRate);
            f.vbr = true;
        }
    }
    return f;
}

// The ten header bytes are not part of the stored size, so 10 is added: size bytes 0, 0, 2, 1 give
// 10 + 256 + 1 = 267. A short read or a missing ID3 mark gives 0.
uint64_t Id3v2TagLength(std::FILE* stream) {
    const off_t here = ftello(stream);
    uint8_t b[10];
    if (here < 0 || ReadAt(stream, here, b, 10, here) < 10 || std::memcmp(b, "ID3", 3) != 0)
        return 0;
    // The size bytes are added as they stand.
    uint64_t length =
        10 + (uint64_t{b[6]} << 21) + (uint64_t{b[7]} << 14) + (uint64_t{b[8]} << 7) + b[9];
    // This flag announces a footer, another ten bytes that the stored size leaves out.
    if (b[5] & 0x10)
        length += 10;
    return length;
}

void Mp3InfoScanner::GetVersionText(char* date40, char* version40) const {
    std::memset(date40, 0, 40);
    std::memset(version40, 0, 40);
    std::strncpy(date40, kDateText, 39);
    std::strncpy(version40, kVersionText, 39);
}

// Needs a non-zero sample rate, as FrameMs divides by it. VBRI is tried first and ends the method
// when its counts fit; Xing comes next. If neither fits, the values ScanWindow estimated stay.
void Mp3InfoScanner::ReadVbrHeader(const uint8_t* p, size_t m, uint64_t audioBytes) {
    const float frameMs = FrameMs(info_.sampleRate);
    double bytes = static_cast<double>(audioBytes);
    vbriFound_ = mp3sdec::ReadVbriHeader(p, m, vbri_) &&
                 mp3sdec::VbrCountsFit(vbri_.frames, vbri_.bytes, audioBytes, info_.sampleRate);
    xingFound_ = false;
    if (vbriFound_) {
        bytes = vbri_.bytes;
        const float duration = frameMs * static_cast<float>(vbri_.frames);
        if (duration > 0.0f)
            info_.bitrate = mp3sdec::ClampToU32(bytes * 8.0 / (duration * 0.001));
        info_.durationMs = mp3sdec::ClampToU32(duration);
        info_.vbr = info_.vbrHeader = 1;
        audioBytes_ = vbri_.bytes;
        return;
    }
    xingFound_ = mp3sdec::ReadXingHeader(p, m, xing_, 99999) &&
                 mp3sdec::VbrCountsFit(xing_.frames, xing_.bytes, audioBytes, info_.sampleRate);
    if (!xingFound_)
        return;
    if (xing_.flags & mp3sdec::XingHeader::kBytes)
        bytes = xing_.bytes;
    // A Xing header with no frame count leaves the estimated bitrate and duration in place, though
    // the stream is still marked variable. With 4000000 bytes and 200000 ms the bitrate is 4000000
    // * 8 / 200 = 160000.
    if (xing_.flags & mp3sdec::XingHeader::kFrames) {
        const float duration = frameMs * static_cast<float>(xing_.frames);
        if (duration > 0.0f)
            info_.bitrate = mp3sdec::ClampToU32(bytes * 8.0 / (duration * 0.001));
        info_.durationMs = mp3sdec::ClampToU32(duration);
    }
    info_.vbr = info_.vbrHeader = 1;
    audioBytes_ = static_cast<uint64_t>(bytes);
}

void Mp3InfoScanner::DecideMp3Pro(const uint8_t* p, size_t m, bool& decoded) {
    Mp3FrameParser* parser = Mp3FrameParser::Create(Mp3FrameParserOptions{});
    if (!parser) {
        decoded = true; // counts as parsed; no mp3PRO decision
        return;
    }
    const size_t accepted = parser->Feed(p, m);
    // One try per 1440 accepted bytes, rounded down but at least one: 5000 bytes allow three. The
    // first frame that decodes ends the loop and settles the mp3PRO answer.
    const size_t tries = accepted / 1440 > 0 ? accepted / 1440 : 1;
    uint32_t status = pylo::mp3core::status::kSyncSearched;
    uint8_t output[4608];
    for (size_t i = 0; i < tries; ++i) {
        size_t count = 0;
        status = parser->DecodeFrame(output, sizeof output, &count, 0, 0);
        if (pylo::mp3core::IsFrameStatus(status)) {
            const FrameParserInfo* frame = parser->GetInfo();
            info_.mp3Pro = frame->sbrActive;
            if (info_.mp3Pro) {
                info_.outputSampleRate = frame->outputSampleRate;
                info_.outputChannels = frame->outputChannels;
            }
            break;
        }
    }
    parser->Release();
    decoded = pylo::mp3core::IsFrameStatus(status);
}

bool Mp3InfoScanner::ScanWindow(const uint8_t* window, size_t n, uint64_t audioBytes) {
    info_ = Mp3FileInfo{};
    format_ = DetectStreamFormat(window, n, audioBytes);
    firstFrameBit_ = format_.firstFrameBit;
    if (format_.firstFrameBit < 0)
        return false;
    info_.bitrate = format_.bitrate;
    info_.channels = info_.outputChannels = format_.channels;
    info_.sampleRate = info_.outputSampleRate = format_.sampleRate;
    const size_t first = static_cast<size_t>(format_.firstFrameBit) / 8;
    audioBytes_ = audioBytes;
    // Estimate from the detected bitrate: 1000000 bytes at 128000 bits per second last 62500 ms.
    // ReadVbrHeader may replace it, so it has to be set first.
    if (audioBytes > 0 && format_.bitrate > 0)
        info_.durationMs =
            Low32(1000.0 * static_cast<double>(audioBytes - first) * 8.0 / format_.bitrate);
    info_.vbr = format_.vbr ? 1 : 0;
    info_.vbrHeader = 0;
    const uint8_t* p = window + first;
    const size_t m = n - first;
    if (info_.sampleRate > 0)
        ReadVbrHeader(p, m, audioBytes);
    bool decoded = false;
    DecideMp3Pro(p, m, decoded);
    return decoded;
}

bool Mp3InfoScanner::Scan(std::FILE* stream) {
    const off_t here = stream ? ftello(stream) : -1;
    if (here < 0)
        return false;
    const off_t size = FileSize(stream, here);
    if (size < 0)
        return false;
    const uint64_t limit = size > static_cast<off_t>(kWindowBytes) ? size - kWindowBytes : 0;
    const uint64_t start = static_cast<uint64_t>(here) + Id3v2TagLength(stream);
    if (start >= limit)
        return true;
    uint8_t window[kWindowBytes];
    for (uint64_t o = start; o < limit; o += kWindowBytes) {
        // The size is taken again for each window; audioBytes counts from this window's start to
        // the current end of the file.
        const off_t now = FileSize(stream, here);
        const uint64_t audioBytes =
            now > static_cast<off_t>(o) ? static_cast<uint64_t>(now) - o : 0;
        const size_t n = ReadAt(stream, static_cast<off_t>(o), window, kWindowBytes, here);
        if (ScanWindow(window, n, audioBytes))
            return true;
    }
    return false;
}

} // namespace mp3info
