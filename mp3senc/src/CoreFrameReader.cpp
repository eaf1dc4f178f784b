/*
 * Cuts the core's byte stream into frames and gathers each frame's granule bits, which may start
 * in the main data of earlier frames. Append collects bytes and calls TakeFrame until no whole
 * frame is left; TakeFrame parses header and side information, and ExtractData copies the bits out
 * of a sliding reservoir. Frames must come in stream order, because the reservoir is built from
 * them.
 */
#include "CoreFrameReader.h"

#include "mp3core/SideInfo.h"

#include <pylo/bits/BitReader.h>

#include <algorithm>

namespace pylo::mp3senc {
namespace {

constexpr size_t kReservoirKeep = 4096; // more than any main_data_begin reaches back

uint32_t Word(const uint8_t* p) {
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}

} // namespace

bool CoreFrameReader::Append(const uint8_t* bytes, size_t count, std::deque<CoreFrame>& frames) {
    pending_.insert(pending_.end(), bytes, bytes + count);
    // One piece may complete several frames or none; taken turns false when more bytes are needed,
    // which is not an error.
    for (bool taken = true; taken;)
        if (!TakeFrame(frames, taken))
            return false;
    return true;
}

unsigned CoreFrameReader::FrameLength(const mp3core::FrameHeader& h) const {
    if (!freeFormatBitrate_)
        return h.FrameBytes();
    // For 400000 bit/s at 44100 Hz in MPEG-1 this gives 1306 bytes, plus 1 with padding.
    const unsigned perSample = h.version == mp3core::MpegVersion::Mpeg1 ? 144 : 72;
    return perSample * freeFormatBitrate_ / h.SampleRate() + (h.padding ? 1 : 0);
}

bool CoreFrameReader::TakeFrame(std::deque<CoreFrame>& frames, bool& taken) {
    taken = false;
    if (pending_.size() < 4)
        return true;
    CoreFrame f;
    f.headerWord = Word(pending_.data());
    uint32_t decodable = f.headerWord;
    if (freeFormatBitrate_) {
        if ((decodable >> 12 & 15) != 0)
            return false;
        // Bitrate index 0 marks free format. Index 1 is set just in the copy to be decoded;
        // headerWord keeps the 0, and FrameLength ignores the decoded bitrate.
        decodable |= 1u << 12;
    }
    if (!mp3core::DecodeFrameHeader(decodable, f.header))
        return false;
    const unsigned length = FrameLength(f.header);
    if (pending_.size() < length)
        return true;
    const unsigned crcBytes = f.header.protectedByCrc ? 2 : 0;
    const unsigned sideStart = 4 + crcBytes;
    const unsigned sideBytes = f.header.SideInfoBytes();
    const unsigned mainStart = sideStart + sideBytes;
    if (length < mainStart)
        return false;
    bits::BitReader reader(pending_.data() + sideStart, sideBytes);
    mp3core::SideInfo side;
    if (!mp3core::ReadSideInfo(reader, f.header, side))
        return false;
    f.sideInfo.assign(pending_.begin() + sideStart, pending_.begin() + mainStart);
    f.dataBits = mp3core::MainDataBits(side, f.header);
    if (!ExtractData(f, side.mainDataBegin, pending_.data() + mainStart, length - mainStart))
        return false;
    // Bytes leave the buffer only once the frame is fully read, so an incomplete frame is parsed
    // afresh on the next call.
    pending_.erase(pending_.begin(), pending_.begin() + length);
    frames.push_back(std::move(f));
    taken = true;
    return true;
}

bool CoreFrameReader::ExtractData(CoreFrame& f, unsigned mainDataBegin, const uint8_t* region,
                                  size_t regionBytes) {
    // Positions count main-data bytes from the stream's start, without headers and side
    // information. The region is added first because a frame's bits may begin in older bytes and
    // end in its own.
    const uint64_t regionStart = reservoirBase_ + reservoir_.size();
    reservoir_.insert(reservoir_.end(), region, region + regionBytes);
    // Guards the unsigned subtraction below against wrapping.
    if (mainDataBegin > regionStart)
        return false;
    const uint64_t start = regionStart - mainDataBegin;
    if (start < reservoirBase_ || (start - reservoirBase_) * 8 + f.dataBits > reservoir_.size() * 8)
        return false;
    const uint8_t* from = reservoir_.data() + (start - reservoirBase_);
    f.data.assign(from, from + f.DataBytes());
    // Clears bits belonging to the next data: with 3 bits used, 0xFF00 >> 3 ends in 0xE0.
    if (f.dataBits % 8)
        f.data.back() &= static_cast<uint8_t>(0xFF00u >> (f.dataBits % 8));
    // Trimming waits for twice the kept size, so the costly erase is rare; the base moves along to
    // keep positions valid.
    if (reservoir_.size() > 2 * kReservoirKeep) {
        const size_t drop = reservoir_.size() - kReservoirKeep;
        reservoir_.erase(reservoir_.begin(), reservoir_.begin() + drop);
        reservoirBase_ += drop;
    }
    return true;
}

} // namespace pylo::mp3senc
