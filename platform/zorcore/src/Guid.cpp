#include "zorcore/Guid.h"

#include <cstdio>

namespace zorcore {
namespace {

constexpr size_t kTextLength = 36;

int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

bool IsHyphenPosition(size_t i) {
    return i == 8 || i == 13 || i == 18 || i == 23;
}

// Reads count hex digits from text at pos (skipping nothing); false on a non-digit.
bool ReadHex(const std::string& text, size_t pos, size_t count, uint64_t& value) {
    value = 0;
    for (size_t i = pos; i < pos + count; ++i) {
        const int digit = HexValue(text[i]);
        if (digit < 0)
            return false;
        value = (value << 4) | static_cast<uint64_t>(digit);
    }
    return true;
}

} // namespace

Guid::Guid(uint32_t data1, uint16_t data2, uint16_t data3, const Tail& data4)
    : data1_(data1), data2_(data2), data3_(data3), data4_(data4) {}

Guid::Guid(const std::string& text) {
    Parse(text, *this);
}

bool Guid::Parse(const std::string& text, Guid& out) {
    std::string body = text;
    if (body.size() == kTextLength + 2 && body.front() == '{' && body.back() == '}')
        body = body.substr(1, kTextLength);
    out = Guid();
    if (body.size() != kTextLength)
        return false;
    for (size_t i = 0; i < kTextLength; ++i) {
        if (IsHyphenPosition(i) != (body[i] == '-'))
            return false;
    }
    uint64_t d1 = 0, d2 = 0, d3 = 0, b = 0;
    if (!ReadHex(body, 0, 8, d1) || !ReadHex(body, 9, 4, d2) || !ReadHex(body, 14, 4, d3))
        return false;
    Tail tail{};
    static const size_t kTailPos[8] = {19, 21, 24, 26, 28, 30, 32, 34};
    for (size_t i = 0; i < tail.size(); ++i) {
        if (!ReadHex(body, kTailPos[i], 2, b))
            return false;
        tail[i] = static_cast<uint8_t>(b);
    }
    out =
        Guid(static_cast<uint32_t>(d1), static_cast<uint16_t>(d2), static_cast<uint16_t>(d3), tail);
    return true;
}

void Guid::GuidToComponents(uint32_t& data1, uint16_t& data2, uint16_t& data3, Tail& data4) const {
    data1 = data1_;
    data2 = data2_;
    data3 = data3_;
    data4 = data4_;
}

std::string Guid::ToString() const {
    char text[kTextLength + 1];
    std::snprintf(text, sizeof text, "%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X", data1_,
                  data2_, data3_, data4_[0], data4_[1], data4_[2], data4_[3], data4_[4], data4_[5],
                  data4_[6], data4_[7]);
    return text;
}

bool Guid::operator==(const Guid& other) const {
    return data1_ == other.data1_ && data2_ == other.data2_ && data3_ == other.data3_ &&
           data4_ == other.data4_;
}

} // namespace zorcore
