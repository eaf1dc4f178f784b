/*
 * Delivers the bytes left between two frames' main data and finds the original-length record among
 * them. ScanOriginalLength searches a frame's tail, and CheckRecordCrc sets the validity flags
 * that ExtractFrameBytes later reads to cut the record off the delivered run. A frame must
 * therefore be scanned before its bytes are extracted, or the record is delivered as data. Runs
 * that open with a packet marker go through DeliverPacket, which strips the framing when the
 * checksum holds.
 */
#include "AncillaryDataReader.h"

#include <pylo/bits/Crc.h>

#include <algorithm>
#include <cstring>

namespace pylo::mp3core {
namespace {

// Reads four bytes, so callers check that four remain.
bool IsVbrTag(const uint8_t* p) {
    return std::memcmp(p, "VBRI", 4) == 0 || std::memcmp(p, "Xing", 4) == 0;
}

} // namespace

void AncillaryDataReader::Reset() {
    std::memset(record_, 0, sizeof(record_));
    longRecordValid_ = scanDone_ = packetChecked_ = collecting_ = false;
    headerFrameChecked_ = shortRecordValid_ = false;
    // Armed here and spent by the first extraction that sees a valid record, so the record's bytes
    // are cut from one run only.
    removePending_ = true;
    packetLength_ = 0;
}

void AncillaryDataReader::ResetAfterSyncLoss() {
    if (!scanDone_) {
        Reset();
        return;
    }
    uint8_t record[sizeof(record_)];
    std::memcpy(record, record_, sizeof(record));
    const bool longValid = longRecordValid_, shortValid = shortRecordValid_;
    Reset();
    std::memcpy(record_, record, sizeof(record));
    longRecordValid_ = longValid;
    shortRecordValid_ = shortValid;
    scanDone_ = true;
    removePending_ = false;
}

uint8_t AncillaryDataReader::Crc8Step(uint8_t crc, uint8_t byte) {
    bits::Crc c(8, 0x45, crc);
    c.UpdateBits(byte, 8);
    return static_cast<uint8_t>(c.Value());
}

int AncillaryDataReader::RecordType() const {
    if (!longRecordValid_ && !shortRecordValid_)
        return -1;
    // The marker's own bits give the answer: 0xB4 >> 2 ends in binary 01 and 0xB0 >> 2 in 00. The
    // flags are tested first because record_ can still hold a candidate whose CRC failed.
    return (record_[0] >> 2) & 3;
}

bool AncillaryDataReader::CheckRecordCrc() {
    bits::Crc crc = bits::Crc::Record8();
    // The long record is nine bytes plus a CRC byte, the short one seven plus a CRC byte.
    if (record_[0] == 0xB4) {
        crc.UpdateBytes(record_, 9);
        longRecordValid_ = crc.Value() == record_[9];
        return longRecordValid_;
    }
    crc.UpdateBytes(record_, 7);
    shortRecordValid_ = crc.Value() == record_[7];
    longRecordValid_ = false;
    return shortRecordValid_;
}

size_t AncillaryDataReader::ExtractFrameBytes(uint8_t* out, size_t capacity,
                                              const uint8_t* reservoir, size_t positionBits,
                                              size_t ancillaryBits) {
    size_t n = ancillaryBits / 8;
    if (removePending_ && (longRecordValid_ || shortRecordValid_)) {
        removePending_ = false;
        // The record stands at the front of the run and the run is taken from its end, so a
        // smaller n drops it: 25 bytes with a long record leave the last 15.
        const size_t remove = longRecordValid_ ? 10 : 8;
        n = n > remove ? n - remove : 0;
    }
    if (!out || capacity == 0 || n < 1)
        return 0;
    // The last n whole bytes before the position (which is byte aligned in the reservoir).
    n = std::min(n, positionBits / 8);
    const uint8_t* bytes = reservoir + positionBits / 8 - n;
    if (!headerFrameChecked_) {
        headerFrameChecked_ = true;
        // A tag in the first run examined suppresses that whole run. The packet check below is not
        // used up by it.
        for (size_t i = 0; n >= 4 && i + 4 <= n; ++i)
            if (IsVbrTag(bytes + i))
                return 0;
    }
    // A plain run leaves packetChecked_ set, so later runs are not tested for a packet until a
    // reset. After a packet, DeliverPacket clears both flags and the next run is tested again.
    if (!packetChecked_ && !collecting_) {
        packetChecked_ = true;
        if (n >= 4 && bytes[0] == 0xA5) {
            packetLength_ = bytes[1];
            collecting_ = true;
        }
    }
    if (collecting_)
        return DeliverPacket(bytes, n, out, capacity);
    // One byte is kept for the terminator. When the run is too long its front is dropped: capacity
    // 4 delivers the last three bytes.
    const size_t count = std::min(n, capacity - 1);
    std::memcpy(out, bytes + (n - count), count);
    out[count] = 0;
    return count;
}

size_t AncillaryDataReader::DeliverPacket(const uint8_t* bytes, size_t n, uint8_t* out,
                                          size_t capacity) {
    collecting_ = packetChecked_ = false;
    const size_t length = static_cast<size_t>(packetLength_);
    const size_t have = std::min(length, n);
    const uint8_t* deliver = bytes;
    size_t count = have;
    // The last byte must equal the low eight bits of the sum of all bytes before it. A5 05 10 20
    // DA has length 5 and sum DA, so the two bytes 10 20 are delivered.
    if (have == length && length >= 2) {
        unsigned sum = 0;
        for (size_t i = 0; i + 1 < length; ++i)
            sum += bytes[i];
        if ((sum & 0xFF) == bytes[length - 1]) {
            deliver = bytes + 2;
            // Marker, length and checksum take three bytes; the test keeps the unsigned
            // subtraction from wrapping.
            count = length >= 4 ? length - 3 : 0;
        }
    }
    // A packet longer than the frame's bytes cannot be checked: it is handed
    // on unchanged, like one whose checksum fails.
    count = std::min(count, capacity - 1);
    std::memcpy(out, deliver, count);
    out[count] = 0;
    return count;
}

void AncillaryDataReader::ScanOriginalLength(bool request, const uint8_t* reservoir,
                                             size_t mainStartBits, size_t mainBitsUsed,
                                             size_t frameEndBits, uint32_t* delay,
                                             uint32_t* length) {
    if (!request || scanDone_)
        return;
    // Main data is rounded up to whole bytes: 1001 bits used count as 1008.
    const size_t first = (mainStartBits + ((mainBitsUsed + 7) & ~size_t{7})) / 8;
    const size_t end = frameEndBits / 8;
    scanDone_ = true;
    bool found = false;
    for (size_t i = first; i < end; ++i) {
        const uint8_t b = reservoir[i];
        if (b == 0xB0 || b == 0xB4) {
            // Ten bytes are copied for either record type, so all ten must lie before the frame's
            // end.
            if (i + 9 >= end)
                break; // a marker without its nine bytes in this frame
            std::memcpy(record_, reservoir + i, 10);
            if (CheckRecordCrc()) {
                found = true;
                break;
            }
            continue;
        }
        if (i + 4 <= end && IsVbrTag(reservoir + i)) {
            // A tag frame does not count as the scanned frame; the next request scans again.
            scanDone_ = false;
            break;
        }
    }
    // Only a long record carries values. A short record, a tag or no record writes zeros.
    uint32_t d = 0, l = 0;
    if (found && longRecordValid_) {
        d = static_cast<uint32_t>(record_[1] << 8 | record_[2]);
        l = static_cast<uint32_t>(record_[3]) << 24 | static_cast<uint32_t>(record_[4]) << 16 |
            static_cast<uint32_t>(record_[5]) << 8 | record_[6];
    }
    if (delay)
        *delay = d;
    if (length)
        *length = l;
}

} // namespace pylo::mp3core
