/*
 * Lays out ID3 tags byte by byte from a few chosen fields, which are written unchecked so that odd
 * versions and flags can be made.
 */
#include "Id3Fixture.h"

#include <algorithm>

namespace pylo::test {

// Each digit holds 7 bits, highest first: 300 is 2 * 128 + 44 and gives 0, 0, 2, 44. Bits above
// the 28th are dropped.
Bytes SyncsafeDigits(uint32_t size) {
    return {static_cast<uint8_t>((size >> 21) & 0x7F), static_cast<uint8_t>((size >> 14) & 0x7F),
            static_cast<uint8_t>((size >> 7) & 0x7F), static_cast<uint8_t>(size & 0x7F)};
}

Bytes Id3v2Tag(const Id3v2Spec& spec) {
    Bytes tag = {'I', 'D', '3', spec.major, spec.revision, spec.flags};
    const Bytes digits = SyncsafeDigits(spec.bodySize);
    tag.insert(tag.end(), digits.begin(), digits.end());
    Bytes body(spec.bodySize, 0);
    const std::string frame = spec.major == 2 ? "TT2" : "TIT2";
    // A body shorter than the frame's name takes only the part that fits.
    std::copy_n(frame.begin(), std::min(frame.size(), body.size()), body.begin());
    tag.insert(tag.end(), body.begin(), body.end());
    if (spec.flags & 0x10) {
        const Bytes footer = {'3', 'D', 'I', spec.major, spec.revision, spec.flags};
        tag.insert(tag.end(), footer.begin(), footer.end());
        tag.insert(tag.end(), digits.begin(), digits.end());
    }
    return tag;
}

Bytes Id3v1Trailer(const std::string& title) {
    Bytes trailer(128, 0);
    trailer[0] = 'T';
    trailer[1] = 'A';
    trailer[2] = 'G';
    // Longer titles are cut to the field's 30 bytes.
    std::copy_n(title.begin(), std::min<size_t>(title.size(), 30), trailer.begin() + 3);
    trailer[127] = 0xFF; // genre: none
    return trailer;
}

} // namespace pylo::test
