/*
 * Looks for ID3 tags at both ends of a byte stream and reports how many bytes each takes up. The
 * two scans share no state: each seeks for itself and clears its outputs first, so a caller can
 * run them in either order. A missing tag and a stream that fails both come back as false.
 */
#include "Id3TagScan.h"

#include "zorcore/StreamException.h"

#include <cstring>

namespace pylo {
namespace {

constexpr uint64_t kTrailerLength = 128;
constexpr uint64_t kHeaderLength = 10;
constexpr int32_t kHighestMajorVersion = 4;

} // namespace

bool FindId3v1Trailer(zorcore::IByteStream& stream, uint64_t& length) {
    length = 0;
    try {
        const uint64_t size = stream.Length();
        // Keeps the unsigned subtraction below from wrapping; a stream of exactly 128 bytes is
        // still searched, from offset 0.
        if (size < kTrailerLength) {
            return false;
        }
        stream.CurPos(size - kTrailerLength);
        char id[3] = {0, 0, 0};
        stream.ReadBlock(id, sizeof id);
        if (std::memcmp(id, "TAG", 3) != 0) {
            return false;
        }
        length = kTrailerLength;
        return true;
    } catch (const zorcore::StreamException&) {
        return false;
    }
}

bool ParseId3v2Header(zorcore::IByteStream& stream, uint64_t& length, int32_t& majorVersion,
                      int32_t& revision) {
    length = 0;
    majorVersion = 0;
    revision = 0;
    try {
        if (stream.Length() < kHeaderLength) {
            return false;
        }
        stream.CurPos(0);
        uint8_t h[kHeaderLength] = {};
        stream.ReadBlock(h, sizeof h);
        if (std::memcmp(h, "ID3", 3) != 0) {
            return false;
        }
        majorVersion = h[3];
        revision = h[4];
        if (majorVersion > kHighestMajorVersion) {
            return false;
        }
        if ((h[6] | h[7] | h[8] | h[9]) == 0) {
            return false;
        }
        // Syncsafe digits of 7 bits; a digit with its top bit set is taken as
        // it stands and overlaps its neighbour.
        const uint64_t size = (uint64_t{h[6]} << 21) | (uint64_t{h[7]} << 14) |
                              (uint64_t{h[8]} << 7) | uint64_t{h[9]};
        // Size bytes 0, 0, 2, 1 give 2 * 128 + 1 = 257, so length becomes 267.
        length = size + kHeaderLength;
        return true;
    } catch (const zorcore::StreamException&) {
        return false;
    }
}

} // namespace pylo
