/*
 * Assembles RIFF-style files in memory whose size fields may disagree with the bytes behind them.
 * Chunk, ChunkClaiming, Ds64 and Raw append to one shared body_ in call order and return the
 * fixture for chaining. Build puts the 12-byte head in front of a copy, so a fixture can be built
 * again or extended afterwards. The free functions make fmt chunk bodies to pass to Chunk, each
 * one extending FmtBody's 16 bytes.
 */
#include "RiffFixture.h"

#include <cstdlib>

namespace pylo::test {
namespace {

// Writes exactly four bytes: a shorter id is filled up with spaces and a longer one is cut.
void PutId(Bytes& out, const std::string& id) {
    for (size_t i = 0; i < 4; ++i) {
        out.push_back(i < id.size() ? static_cast<uint8_t>(id[i]) : ' ');
    }
}

void Append(Bytes& out, const Bytes& more) {
    out.insert(out.end(), more.begin(), more.end());
}

// GUID text to its stored form: 32-bit, 16-bit, 16-bit little-endian, then 8 bytes.
Bytes GuidBytes(const std::string& text) {
    std::string hex;
    for (char c : text) {
        if (c != '-') {
            hex += c;
        }
    }
    auto byteAt = [&hex](size_t i) {
        return static_cast<uint8_t>(std::strtoul(hex.substr(2 * i, 2).c_str(), nullptr, 16));
    };
    Bytes out;
    // Reverses the bytes inside each of the first three fields: 00112233-4455-6677 is stored as 33
    // 22 11 00 55 44 77 66.
    for (int i : {3, 2, 1, 0, 5, 4, 7, 6}) {
        out.push_back(byteAt(i));
    }
    for (int i = 8; i < 16; ++i) {
        out.push_back(byteAt(i));
    }
    return out;
}

} // namespace

// Value bits above the requested bytes are dropped: 0x1234 in 2 bytes appends 34 12. The shift
// limits bytes to 8.
void PutLe(Bytes& out, uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
}

uint64_t GetLe(const Bytes& in, size_t at, int bytes) {
    uint64_t value = 0;
    // Goes from the highest byte down so that each shift makes room for the next lower one; at()
    // throws when the field runs past the end.
    for (int i = bytes - 1; i >= 0; --i) {
        value = (value << 8) | in.at(at + i);
    }
    return value;
}

RiffFixture::RiffFixture(const std::string& headerId, const std::string& form)
    : headerId_(headerId), form_(form) {}

// The pad byte is not counted in the size field: a 3-byte body says 3 but takes 8 + 3 + 1 = 12
// bytes.
RiffFixture& RiffFixture::Chunk(const std::string& id, const Bytes& body) {
    return ChunkClaiming(id, static_cast<uint32_t>(body.size()), body,
                         body.size() % 2 ? Bytes{0} : Bytes{});
}

RiffFixture& RiffFixture::ChunkClaiming(const std::string& id, uint32_t declaredSize,
                                        const Bytes& body, const Bytes& padBytes) {
    PutId(body_, id);
    PutLe(body_, declaredSize, 4);
    Append(body_, body);
    Append(body_, padBytes);
    return *this;
}

RiffFixture& RiffFixture::Ds64(uint64_t riffSize, uint64_t dataSize, uint64_t sampleCount,
                               const std::vector<Ds64Entry>& table, int64_t sizeOverride,
                               int64_t countOverride) {
    Bytes body;
    PutLe(body, riffSize, 8);
    PutLe(body, dataSize, 8);
    PutLe(body, sampleCount, 8);
    // A negative override means the true count. An override changes this field alone, so the
    // entries written below stay the same.
    PutLe(body, countOverride >= 0 ? static_cast<uint64_t>(countOverride) : table.size(), 4);
    for (const Ds64Entry& e : table) {
        PutId(body, e.id);
        PutLe(body, e.size, 8);
    }
    const uint32_t size = sizeOverride >= 0 ? static_cast<uint32_t>(sizeOverride)
                                            : static_cast<uint32_t>(body.size());
    return ChunkClaiming("ds64", size, body);
}

RiffFixture& RiffFixture::Raw(const Bytes& bytes) {
    Append(body_, bytes);
    return *this;
}

Bytes RiffFixture::Build() const {
    // The 4 is the form id, which the size field counts along with the chunks.
    return Build(static_cast<uint32_t>(body_.size() + 4));
}

Bytes RiffFixture::Build(uint32_t riffSizeField) const {
    Bytes out;
    PutId(out, headerId_);
    PutLe(out, riffSizeField, 4);
    PutId(out, form_);
    Append(out, body_);
    return out;
}

Bytes FmtBody(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t blockAlign,
              uint16_t bitsPerSample) {
    Bytes b;
    PutLe(b, tag, 2);
    PutLe(b, channels, 2);
    PutLe(b, rate, 4);
    // Multiplied in 64 bits, then cut to the low 32 by PutLe.
    PutLe(b, uint64_t{rate} * blockAlign, 4);
    PutLe(b, blockAlign, 2);
    PutLe(b, bitsPerSample, 2);
    return b;
}

Bytes FmtExBody(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t blockAlign,
                uint16_t bitsPerSample, const Bytes& extra) {
    Bytes b = FmtBody(tag, channels, rate, blockAlign, bitsPerSample);
    PutLe(b, extra.size(), 2);
    Append(b, extra);
    return b;
}

Bytes FmtExtensibleBody(uint16_t channels, uint32_t rate, uint16_t bitsPerSample,
                        uint16_t validBits, uint32_t mask, const std::string& subformat) {
    const uint16_t blockAlign = static_cast<uint16_t>(channels * (bitsPerSample / 8));
    Bytes b = FmtBody(0xFFFE, channels, rate, blockAlign, bitsPerSample);
    // The bytes that follow: 2 for validBits, 4 for mask and 16 for the GUID.
    PutLe(b, 22, 2);
    PutLe(b, validBits, 2);
    PutLe(b, mask, 4);
    Append(b, GuidBytes(subformat));
    return b;
}

} // namespace pylo::test
