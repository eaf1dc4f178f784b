#include "SbrPayloadWriter.h"

namespace pylo::test {

void WriteSbrHeader(BitWriter& w, const SbrHeaderFields& h, bool pair) {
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

uint32_t SbrCheck7(const BitWriter& bits, size_t from, size_t count) {
    unsigned reg = 0xFF;
    for (size_t i = from; i < from + count; ++i) {
        const unsigned in = bits.Bit(i) ? 1u : 0u;
        const unsigned feedback = ((reg >> 7) & 1u) ^ in;
        reg = (reg << 1) & 0xFFu;
        if (feedback)
            reg ^= 0x45u;
    }
    return reg & 0x7Fu;
}

std::vector<uint8_t> SbrAncillary(uint32_t tag, const BitWriter& body, SbrCrcMode crc) {
    const bool pair = (tag & 1u) == 0;
    const bool header = (tag & 2u) != 0;
    const size_t covered = pair ? (header ? 140 : 108) : (header ? 92 : 60);
    // SBR bits after the tag: flag, CRC and body, filling 4 + 8 * L bits.
    const size_t sbrBits = 8 + body.Size();
    const size_t length = (4 + sbrBits + 7) / 8 - 1;
    BitWriter padded;
    padded.PutBits(body);
    padded.PadTo(4 + 8 * length - 8);
    const size_t count = padded.Size() < covered ? padded.Size() : covered;
    uint32_t check = SbrCheck7(padded, 0, count);
    if (crc == SbrCrcMode::Wrong)
        check ^= 1u;

    BitWriter out;
    out.Put(tag, 4);
    if (length >= 255) {
        out.Put(255, 8);
        out.Put(static_cast<uint32_t>(length - 255), 8);
    } else {
        out.Put(static_cast<uint32_t>(length), 8);
    }
    out.Put(crc == SbrCrcMode::NoFlag ? 0 : 1, 1);
    out.Put(check, 7);
    out.PutBits(padded);
    out.PadToByte();
    return out.Bytes();
}

} // namespace pylo::test
