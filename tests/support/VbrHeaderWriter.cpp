/*
 * Serialises VBRI and Xing headers field by field into byte vectors, which PlaceBytes then copies
 * over part of an existing frame. Both builders send their numbers through PutBig, so every
 * multi-byte value is big-endian.
 */
#include "VbrHeaderWriter.h"

#include <stdexcept>

namespace pylo::test {
namespace {

void PutBig(std::vector<uint8_t>& out, uint32_t value, unsigned bytes) {
    // Value 0x0102 in 2 bytes gives 01 02. Positions above the fourth byte become zero, because
    // shifting a 32-bit value by 32 or more is undefined.
    for (unsigned i = bytes; i-- > 0;)
        out.push_back(static_cast<uint8_t>(i < 4 ? value >> (8 * i) : 0));
}

} // namespace

std::vector<uint8_t> VbriHeaderBytes(const VbriFields& f) {
    std::vector<uint8_t> out = {'V', 'B', 'R', 'I'};
    PutBig(out, f.version, 2);
    PutBig(out, f.delay, 2);
    PutBig(out, f.quality, 2);
    PutBig(out, f.bytes, 4);
    PutBig(out, f.frames, 4);
    PutBig(out, static_cast<uint32_t>(f.entries.size()), 2);
    PutBig(out, f.scale, 2);
    PutBig(out, f.entrySize, 2);
    PutBig(out, f.framesPerEntry, 2);
    // The entries follow 26 fixed bytes, so three 2-byte entries make 32.
    for (uint32_t e : f.entries)
        PutBig(out, e, f.entrySize);
    return out;
}

std::vector<uint8_t> XingHeaderBytes(const XingFields& f) {
    std::vector<uint8_t> out(f.tag, f.tag + 4);
    // The flags tell which optional fields follow, so they must match the conditions below; the
    // defaults give 7 and 116 bytes.
    const uint32_t flags = (f.hasFrames ? 1u : 0u) | (f.hasBytes ? 2u : 0u) |
                           (f.hasTable ? 4u : 0u) | (f.hasQuality ? 8u : 0u);
    PutBig(out, flags, 4);
    if (f.hasFrames)
        PutBig(out, f.frames, 4);
    if (f.hasBytes)
        PutBig(out, f.bytes, 4);
    if (f.hasTable)
        out.insert(out.end(), f.table, f.table + 100);
    if (f.hasQuality)
        PutBig(out, f.quality, 4);
    return out;
}

void PlaceBytes(std::vector<uint8_t>& frame, size_t offset, const std::vector<uint8_t>& header) {
    // Checked before the first write, so a throw leaves the frame unchanged.
    if (offset + header.size() > frame.size())
        throw std::length_error("header does not fit in the frame");
    for (size_t i = 0; i < header.size(); ++i)
        frame[offset + i] = header[i];
}

} // namespace pylo::test
