/*
 * Writes SBR header bits and wraps a finished SBR body into ancillary bytes with length and check.
 * The caller puts any header into the body with WriteSbrHeader first; the tag passed to
 * SbrAncillary only tells which kind of body it is.
 */
#include "SbrPayloadWriter.h"

namespace pylo::test {
namespace {

bool BitAt(const std::vector<uint8_t>& bytes, size_t index) {
    return (bytes[index >> 3] >> (7 - (index & 7))) & 1u;
}

void Append(TestBitWriter& w, const std::vector<uint8_t>& bytes, size_t bits) {
    for (size_t i = 0; i < bits; ++i)
        w.Put(BitAt(bytes, i) ? 1u : 0u, 1);
}

} // namespace

void WriteSbrHeader(TestBitWriter& w, const SbrHeaderFields& h, bool pair) {
    w.Put(h.version, 2);
    w.Put(h.ampResolution, 1);
    w.Put(h.start, 4);
    w.Put(h.stop, 4);
    w.Put(h.crossover, 3);
    w.Put(0, 2);
    w.Put(h.extraField, 1);
    w.Put(h.sendScale ? 1 : 0, 1);
    w.Put(0, 1); // no limiter fields
    if (!pair)
        w.Put(h.singleChannelField, 2);
    if (h.sendScale) {
        w.Put(h.frequencyScale, 2);
        w.Put(h.alterScale, 1);
        w.Put(h.noiseBands, 2);
    }
}

uint32_t SbrCheck7(const std::vector<uint8_t>& bits, size_t from, size_t count) {
    // Works on eight bits and drops the top one at the end, so a count of 0 returns 0x7F.
    unsigned reg = 0xFF;
    for (size_t i = from; i < from + count; ++i) {
        const unsigned in = BitAt(bits, i) ? 1u : 0u;
        const unsigned feedback = ((reg >> 7) & 1u) ^ in;
        reg = (reg << 1) & 0xFFu;
        if (feedback)
            reg ^= 0x45u;
    }
    return reg & 0x7Fu;
}

std::vector<uint8_t> SbrAncillary(uint32_t tag, const TestBitWriter& body, SbrCrcMode crc) {
    // An even tag means a pair, and bit 1 a header, which adds 32 covered bits.
    const bool pair = (tag & 1u) == 0;
    const bool header = (tag & 2u) != 0;
    const size_t covered = pair ? (header ? 140 : 108) : (header ? 92 : 60);
    // SBR bits after the tag: flag, CRC and body, filling 4 + 8 * L bits.
    const size_t sbrBits = 8 + body.BitCount();
    // A 10-bit body gives sbrBits 18 and length (4 + 18 + 7) / 8 - 1 = 2, so the body is padded to
    // 4 + 16 - 8 = 12 bits.
    const size_t length = (4 + sbrBits + 7) / 8 - 1;
    TestBitWriter padded;
    Append(padded, body.Bytes(), body.BitCount());
    while (padded.BitCount() < 4 + 8 * length - 8)
        padded.Put(0, 1);
    // The padding zeros are already in place here, so they count towards the check where they fall
    // in the covered range.
    const size_t count = padded.BitCount() < covered ? padded.BitCount() : covered;
    uint32_t check = SbrCheck7(padded.Bytes(), 0, count);
    if (crc == SbrCrcMode::Wrong)
        check ^= 1u;

    TestBitWriter out;
    out.Put(tag, 4);
    // A length of 300 is written as 255 and 45, and 255 itself as 255 and 0.
    if (length >= 255) {
        out.Put(255, 8);
        out.Put(static_cast<uint32_t>(length - 255), 8);
    } else {
        out.Put(static_cast<uint32_t>(length), 8);
    }
    out.Put(crc == SbrCrcMode::NoFlag ? 0 : 1, 1);
    out.Put(check, 7);
    Append(out, padded.Bytes(), padded.BitCount());
    out.PadToByte();
    return out.Bytes();
}

} // namespace pylo::test
