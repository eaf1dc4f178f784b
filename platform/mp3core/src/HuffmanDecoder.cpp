#include "HuffmanDecoder.h"

#include "HuffmanCodes.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace pylo::mp3core {
namespace {

// Multi-level lookup: an entry is either a leaf (bits 0-10 the decoded
// payload, bits 11-15 the code bits used at this level) or, with bit 31 set,
// a link to a sub-table (bits 0-23 its offset, bits 24-28 its index width).
//
// Pair payloads: bits 0-3 y, 4-7 x; when bit 10 is set the code word was
// extended by the pair's sign bits, which are then in bit 8 (x) and bit 9 (y).
// Pairs with an escape (value 15 of a table with linbits) are not extended,
// as their escape bits come before the sign. Quad payloads: bits 0-3 the
// values v w x y, bits 4-7 their signs (always extended).
constexpr uint32_t kLink = 0x80000000u;
constexpr uint32_t kSigned = 1u << 10;
constexpr unsigned kRootBits = 10;
constexpr unsigned kMaxLevelBits = 8;

struct Code {
    uint32_t bits;
    unsigned length;
    uint16_t value;
};

class LookupTable {
  public:
    LookupTable() = default;
    explicit LookupTable(const std::vector<Code>& codes) {
        unsigned maxLength = 0;
        for (const Code& c : codes)
            maxLength = std::max(maxLength, c.length);
        rootBits_ = std::min(std::max(maxLength, 1u), kRootBits);
        entries_.assign(size_t{1} << rootBits_, Invalid(rootBits_));
        Fill(0, rootBits_, codes, 0);
    }

    template <typename Reader> uint32_t Decode(Reader& r) const {
        const uint32_t* entries = entries_.data();
        unsigned bits = rootBits_;
        size_t offset = 0;
        for (;;) {
            const uint32_t e = entries[offset + r.Peek(bits)];
            if (!(e & kLink)) {
                r.Skip((e >> 11) & 31);
                return e & 0x7FF;
            }
            r.Skip(bits);
            bits = (e >> 24) & 31;
            offset = e & 0xFFFFFF;
        }
    }
    bool Empty() const { return entries_.empty(); }

  private:
    static uint32_t Invalid(unsigned bits) { return bits << 11; }

    void Fill(size_t base, unsigned bits, const std::vector<Code>& codes, unsigned depth) {
        std::vector<std::vector<Code>> groups(size_t{1} << bits);
        for (const Code& c : codes) {
            const unsigned rest = c.length - depth;
            const uint32_t suffix = c.bits & ((1u << rest) - 1u);
            if (rest <= bits) {
                const size_t first = size_t{suffix} << (bits - rest);
                const size_t count = size_t{1} << (bits - rest);
                for (size_t i = 0; i < count; ++i)
                    entries_[base + first + i] = c.value | (rest << 11);
            } else {
                groups[suffix >> (rest - bits)].push_back(c);
            }
        }
        for (size_t prefix = 0; prefix < groups.size(); ++prefix) {
            if (groups[prefix].empty())
                continue;
            unsigned longest = 0;
            for (const Code& c : groups[prefix])
                longest = std::max(longest, c.length - depth - bits);
            const unsigned subBits = std::min(longest, kMaxLevelBits);
            const size_t subBase = entries_.size();
            entries_.resize(subBase + (size_t{1} << subBits), Invalid(subBits));
            entries_[base + prefix] =
                kLink | (static_cast<uint32_t>(subBits) << 24) | static_cast<uint32_t>(subBase);
            Fill(subBase, subBits, groups[prefix], depth + bits);
        }
    }

    std::vector<uint32_t> entries_;
    unsigned rootBits_ = 1;
};

struct Tables {
    LookupTable pairs[32];
    LookupTable quads[2];
    float quadValues[256][4]; // quad payload (values and signs) -> four lines

    Tables() {
        for (unsigned p = 0; p < 256; ++p)
            for (unsigned i = 0; i < 4; ++i)
                quadValues[p][i] =
                    ((p >> (3 - i)) & 1) ? (((p >> (4 + i)) & 1) ? -1.0f : 1.0f) : 0.0f;
        for (unsigned t = 0; t < 32; ++t) {
            const huffman::BigValueTable& src = huffman::kBigValueTables[t];
            if (!src.codes || (t > 16 && t < 24) || t > 24)
                continue; // tables 17-23 and 25-31 share 16 and 24
            std::vector<Code> codes;
            for (unsigned x = 0; x < src.size; ++x)
                for (unsigned y = 0; y < src.size; ++y) {
                    const unsigned i = x * src.size + y;
                    const unsigned length = huffman::CodeLength(src, x, y);
                    const uint16_t xy = static_cast<uint16_t>(x << 4 | y);
                    if (src.linbits && (x == 15 || y == 15)) {
                        codes.push_back({src.codes[i], length, xy});
                        continue;
                    }
                    const unsigned signs = (x != 0) + (y != 0);
                    for (unsigned s = 0; s < (1u << signs); ++s) {
                        const unsigned sx = x ? (y ? s >> 1 : s) : 0;
                        const unsigned sy = y ? (s & 1) : 0;
                        codes.push_back({(uint32_t{src.codes[i]} << signs) | s, length + signs,
                                         static_cast<uint16_t>(xy | sx << 8 | sy << 9 | kSigned)});
                    }
                }
            pairs[t] = LookupTable(codes);
        }
        for (unsigned t = 0; t < 2; ++t) {
            std::vector<Code> codes;
            for (unsigned i = 0; i < 16; ++i) {
                const unsigned signs = static_cast<unsigned>(__builtin_popcount(i));
                for (unsigned s = 0; s < (1u << signs); ++s) {
                    // Sign bits follow for the non-zero values in order v, w, x, y.
                    unsigned signBits = 0, next = signs;
                    for (unsigned pos = 0; pos < 4; ++pos)
                        if ((i >> (3 - pos)) & 1)
                            signBits |= ((s >> --next) & 1u) << (4 + pos);
                    codes.push_back({(uint32_t{huffman::kQuadTables[t].codes[i]} << signs) | s,
                                     huffman::kQuadTables[t].lengths[i] + signs,
                                     static_cast<uint16_t>(i | signBits)});
                }
            }
            quads[t] = LookupTable(codes);
        }
    }
    const LookupTable& Pair(unsigned table) const {
        if (table >= 24)
            return pairs[24];
        if (table >= 16)
            return pairs[16];
        return pairs[table];
    }
};

const Tables& GetTables() {
    static const Tables tables;
    return tables;
}

// |v|^(4/3) for every quantised magnitude (15 plus 13 escape bits at most).
constexpr int kMaxMagnitude = 15 + 8191;

const float* Pow43() {
    static const std::vector<float> table = [] {
        std::vector<float> t(kMaxMagnitude + 1);
        for (int i = 0; i <= kMaxMagnitude; ++i)
            t[i] = static_cast<float>(std::pow(static_cast<double>(i), 4.0 / 3.0));
        return t;
    }();
    return table.data();
}

inline float Signed(MainDataReader& r, const float* pow43, int32_t magnitude) {
    if (magnitude == 0)
        return 0.0f;
    return r.Read(1) ? -pow43[magnitude] : pow43[magnitude];
}

} // namespace

unsigned DecodeHuffmanSpectrum(MainDataReader& reader, size_t endBit, const GranuleChannelInfo& g,
                               const HuffmanRegions& regions, float values[576]) {
    // A local copy, so that the compiler keeps the bit cache in registers
    // rather than in the caller's object between code words.
    MainDataReader r = reader;
    const Tables& tables = GetTables();
    const float* pow43 = Pow43();
    const unsigned bigEnd = std::min<unsigned>(g.bigValues * 2u, 576u);
    const unsigned bounds[3] = {std::min(regions.region1Start, bigEnd),
                                std::min(regions.region2Start, bigEnd), bigEnd};
    unsigned line = 0;
    for (unsigned region = 0; region < 3; ++region) {
        const unsigned tableNumber = g.tableSelect[region];
        const huffman::BigValueTable& info = huffman::kBigValueTables[tableNumber];
        const unsigned end = std::max(bounds[region], line);
        if (!info.codes) { // table 0 (and the unused ones): all zero
            for (; line < end; ++line)
                values[line] = 0.0f;
            continue;
        }
        const LookupTable& table = tables.Pair(tableNumber);
        const unsigned linbits = info.linbits;
        for (; line < end; line += 2) {
            if (r.Position() > endBit) {
                values[line] = values[line + 1] = 0.0f;
                continue;
            }
            const uint32_t p = table.Decode(r);
            int32_t x = (p >> 4) & 15, y = p & 15;
            if (p & kSigned) {
                values[line] = (p & 0x100) ? -pow43[x] : pow43[x];
                values[line + 1] = (p & 0x200) ? -pow43[y] : pow43[y];
                continue;
            }
            if (linbits && x == 15)
                x += static_cast<int32_t>(r.Read(linbits));
            values[line] = Signed(r, pow43, x);
            if (linbits && y == 15)
                y += static_cast<int32_t>(r.Read(linbits));
            values[line + 1] = Signed(r, pow43, y);
        }
    }
    const LookupTable& quad = tables.quads[g.count1TableB ? 1 : 0];
    while (line + 4 <= 576 && r.Position() < endBit) {
        const uint32_t p = quad.Decode(r);
        const float* q = tables.quadValues[p & 0xFF];
        if (r.Position() > endBit)
            break; // the last code word ran past the granule's data: drop it
        std::memcpy(values + line, q, 4 * sizeof(float));
        line += 4;
    }
    const unsigned coded = line;
    if (line < 576)
        std::memset(values + line, 0, (576 - line) * sizeof(float));
    reader = r;
    return coded;
}

// Exposed for the table test: the number of code words and the Kraft sum of
// every table, computed from the code data.
bool HuffmanTablesArePrefixFree() {
    auto check = [](const uint16_t* codes, const unsigned* lengths, unsigned count) {
        double kraft = 0;
        for (unsigned i = 0; i < count; ++i) {
            kraft += 1.0 / static_cast<double>(1u << lengths[i]);
            for (unsigned j = 0; j < count; ++j) {
                if (i == j || lengths[j] < lengths[i])
                    continue;
                if ((codes[j] >> (lengths[j] - lengths[i])) == codes[i])
                    return false; // code i is a prefix of code j
            }
        }
        return kraft > 0.999999 && kraft < 1.000001;
    };
    for (unsigned t = 0; t < 32; ++t) {
        const auto& src = huffman::kBigValueTables[t];
        if (!src.codes)
            continue;
        unsigned lengths[256];
        for (unsigned i = 0; i < src.size * src.size; ++i)
            lengths[i] = huffman::CodeLength(src, i / src.size, i % src.size);
        if (!check(src.codes, lengths, src.size * src.size))
            return false;
    }
    for (const auto& q : huffman::kQuadTables) {
        unsigned lengths[16];
        for (unsigned i = 0; i < 16; ++i)
            lengths[i] = q.lengths[i];
        if (!check(q.codes, lengths, 16))
            return false;
    }
    return true;
}

} // namespace pylo::mp3core
