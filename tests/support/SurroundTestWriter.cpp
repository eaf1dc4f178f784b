/*
 * Turns header settings and channel levels into the bits of a side-information payload, and wraps
 * a finished payload in a frame with length and CRC. TestSideInfo runs the head, parameter block
 * and extra-entry writers over one TestBits in that order. The order matters because the fields
 * carry no positions: the head lists the extra entries, but their sizes and data come only after
 * the parameter block.
 */
#include "SurroundTestWriter.h"

#include <cstdlib>
#include <stdexcept>

namespace pylo::test {
namespace {

// Coarse level (0..8) and LSB of a level index.
int Coarse(int v) {
    // Rounds away from the centre index 8: 7 gives 3, 9 gives 5 and 16 gives 8. Only index 8
    // itself gives 4, which is why it needs no LSB.
    return v == 8 ? 4 : (v < 8 ? v / 2 : (v + (v % 2)) / 2);
}

// The cross-set variant-0 LAV 2 code words, by symbol (a, b).
const char* const kCross0Lav2[3][3] = {
    {"0", "1111110", "11111110"},
    {"110", "111110", "1110"},
    {"11110", "11111111", "10"},
};

// Codes two differences, each in -2..2, as a table symbol plus up to two bits. Negating both
// values costs the sign bit and exchanging them the swap bit; each is left out when the sum or
// difference is zero, as it would say nothing. So (0, -1) folds to s = 1, d = 1, symbol (2, 2),
// and is written as 10, 1, 1.
void PutPair(TestBits& bits, int x, int y) {
    const int lav = 2;
    int s = x + y, d = x - y;
    int sign = -1, swap = -1;
    if (s != 0) {
        sign = s < 0;
        if (sign) {
            s = -s;
            d = -d;
        }
    }
    if (d != 0) {
        swap = d < 0;
        if (swap)
            d = -d;
    }
    int a, b;
    // s and d have the same parity. Even pairs land on cells with a + b <= 2 and odd ones on cells
    // with a + b > 2, so they share the table without clashing.
    if (s % 2 == 0) {
        a = s / 2;
        b = d / 2;
    } else {
        a = lav - (s - 1) / 2;
        b = lav - (d - 1) / 2;
    }
    bits.PutCode(kCross0Lav2[a][b]);
    if (sign >= 0)
        bits.Put(static_cast<uint32_t>(sign), 1);
    if (swap >= 0)
        bits.Put(static_cast<uint32_t>(swap), 1);
}

// Nine-level PCM of values v[0..n) in groups of five (16, 13, 10, 7, 4 bits).
void PutPcm9(TestBits& bits, const std::vector<int>& v) {
    // Each width is the least that holds 9 to the power k: 9^5 = 59049 fits 16 bits, 9^2 = 81 fits
    // 7. The first value is the most significant digit, so {4, 5} becomes 4 * 9 + 5 = 41.
    static const int width[6] = {0, 4, 7, 10, 13, 16};
    for (size_t i = 0; i < v.size(); i += 5) {
        const size_t k = v.size() - i < 5 ? v.size() - i : 5;
        uint32_t field = 0;
        for (size_t j = 0; j < k; ++j)
            field = field * 9 + static_cast<uint32_t>(v[i + j]);
        bits.Put(field, width[k]);
    }
}

} // namespace

std::vector<uint8_t> TestBits::Bytes() const {
    std::vector<uint8_t> out((bits_.size() + 7) / 8, 0);
    for (size_t i = 0; i < bits_.size(); ++i)
        if (bits_[i])
            out[i / 8] |= static_cast<uint8_t>(1u << (7 - i % 8));
    return out;
}

uint16_t TestCrc12(const std::vector<uint8_t>& payload) {
    uint16_t table[256];
    for (int i = 0; i < 256; ++i) {
        // Places the index in the top eight of the register's twelve bits, matching the lookup
        // below, which takes those eight bits XORed with the next byte.
        uint16_t r = static_cast<uint16_t>(i << 4);
        for (int k = 0; k < 8; ++k)
            r = static_cast<uint16_t>((r & 0x800) ? ((r << 1) ^ 0x80F) & 0xFFF : (r << 1) & 0xFFF);
        table[i] = r;
    }
    uint16_t r = 0xFFF;
    for (uint8_t byte : payload)
        r = static_cast<uint16_t>(((r << 8) & 0xFFF) ^ table[((r >> 4) ^ byte) & 0xFF]);
    return r;
}

std::vector<uint8_t> TestSurroundFrame(const std::vector<uint8_t>& payload, int lengthOverride,
                                       uint16_t crcFlip) {
    // The length counts the 4 head bytes and only its low eight bits are stored, so a true length
    // needs a payload of at most 251 bytes. The CRC covers the payload alone and stays valid under
    // an override.
    const int length = lengthOverride >= 0 ? lengthOverride : static_cast<int>(payload.size()) + 4;
    const uint16_t crc = static_cast<uint16_t>((TestCrc12(payload) ^ crcFlip) & 0xFFF);
    std::vector<uint8_t> frame(payload.size() + 4);
    frame[0] = 0xCF;
    frame[1] = static_cast<uint8_t>(0x30 | ((length >> 4) & 0x0F));
    frame[2] = static_cast<uint8_t>(((length & 0x0F) << 4) | (crc >> 8));
    frame[3] = static_cast<uint8_t>(crc & 0xFF);
    for (size_t i = 0; i < payload.size(); ++i)
        frame[4 + i] = payload[i];
    return frame;
}

void WriteTestHead(TestBits& bits, const TestHeader& h) {
    bits.Put(h.keep ? 1 : 0, 1);
    if (h.keep)
        return;
    // The short form has no room for a gain index, so setting one forces the long form and, below,
    // type 2 whatever configType says.
    const bool longForm = !h.shortHeader || h.gainIndex >= 0;
    bits.Put(longForm ? 0 : 1, 1);
    if (longForm) {
        bits.Put(static_cast<uint32_t>(h.gainIndex >= 0 ? 2 : h.configType), 3);
        bits.Put(h.parametersPresent ? 1 : 0, 1);
        if (h.gainIndex >= 0 || h.configType == 2) {
            bits.Put(h.gainIndex >= 0 ? 1 : 0, 1);
            if (h.gainIndex >= 0)
                bits.Put(static_cast<uint32_t>(h.gainIndex), 7);
        }
    }
    bits.Put(h.extra.empty() ? 0 : 1, 1);
    if (h.extra.empty())
        return;
    // Stored less one in 3 bits, so 1 to 8 entries can be listed.
    bits.Put(static_cast<uint32_t>(h.extra.size() - 1), 3);
    for (size_t i = 0; i < h.extra.size(); ++i) {
        bits.Put(static_cast<uint32_t>(h.extra[i].id), 6);
        if (i + 1 == h.extra.size())
            continue; // the last entry has no size flag
        bits.Put(h.extra[i].sizeWidth > 0 ? 1 : 0, 1);
        if (h.extra[i].sizeWidth > 0)
            bits.Put(static_cast<uint32_t>(h.extra[i].sizeWidth - 1), 4);
    }
}

void WriteTestParameterBlock(TestBits& bits, const TestLevels& lv, TestCoding coding) {
    for (const auto& set : lv.enable)
        for (int flag : set)
            bits.Put(static_cast<uint32_t>(flag), 1);
    bits.Put(1, 1); // independent of the previous frame
    const bool direct = coding == TestCoding::Direct;
    for (int p = 0; p < 5; ++p)
        bits.Put(direct ? 1 : 0, 1);
    if (!direct)
        bits.Put(0, 1); // forward scheme
    for (int p = 0; p < 5; ++p) {
        // Channel 2 has a single band, the others 20.
        const int nb = p == 2 ? 1 : 20;
        if (direct) {
            std::vector<int> v;
            for (int b = 0; b < nb; ++b)
                for (int t = 0; t < 2; ++t)
                    v.push_back(Coarse(lv.level[t][p][b]));
            PutPcm9(bits, v);
            continue;
        }
        bits.Put(0, 1); // set 1 as frequency differences too
        if (nb % 2 == 0)
            bits.Put(1, 1); // cross-set pairs
        bits.Put(0, 2);     // LAV 2
        // Prediction starts at the coarse value of index 8, so the first band too must lie within
        // 2 of 4, which means level indices 4 to 12.
        int previous[2] = {4, 4};
        for (int b = 0; b < nb; ++b) {
            int d[2];
            for (int t = 0; t < 2; ++t) {
                const int c = Coarse(lv.level[t][p][b]);
                d[t] = c - previous[t];
                previous[t] = c;
                // Throwing leaves bits partly written, so the caller must discard it.
                if (std::abs(d[t]) > 2)
                    throw std::invalid_argument("difference beyond LAV 2");
            }
            PutPair(bits, d[0], d[1]);
        }
    }
    // A set whose levels are all 8 writes nothing here, not even the flag bit.
    for (int t = 0; t < 2; ++t) {
        int off = 0;
        for (int p = 0; p < 5; ++p)
            for (int b = 0; b < (p == 2 ? 1 : 20); ++b)
                off += lv.level[t][p][b] != 8;
        if (off == 0)
            continue;
        bits.Put(1, 1);
        for (int p = 0; p < 5; ++p)
            for (int b = 0; b < (p == 2 ? 1 : 20); ++b)
                if (lv.level[t][p][b] != 8)
                    bits.Put(static_cast<uint32_t>(lv.level[t][p][b] & 1), 1);
    }
}

void WriteTestExtraEntries(TestBits& bits, const TestHeader& h) {
    for (const TestEntry& e : h.extra) {
        // The size comes from e.size, not from dataBits, so a test can claim a wrong length. Keep
        // sizeWidth 0 on the last entry, since the head has no flag to announce its size.
        if (e.sizeWidth > 0)
            bits.Put(e.size, e.sizeWidth);
        for (int bit : e.dataBits)
            bits.Put(static_cast<uint32_t>(bit), 1);
    }
}

std::vector<uint8_t> TestSideInfo(const TestHeader& header, const TestLevels& levels,
                                  TestCoding coding) {
    TestBits bits;
    WriteTestHead(bits, header);
    WriteTestParameterBlock(bits, levels, coding);
    WriteTestExtraEntries(bits, header);
    return bits.Bytes();
}

} // namespace pylo::test
