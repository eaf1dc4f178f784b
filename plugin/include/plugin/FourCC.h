#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace pylo {

// Four-character codes of wave files: the four ASCII bytes as they stand in
// the file, the first in the lowest 8 bits.
constexpr uint32_t MakeFourCC(char a, char b, char c, char d) {
    return uint32_t{static_cast<uint8_t>(a)} | uint32_t{static_cast<uint8_t>(b)} << 8 |
           uint32_t{static_cast<uint8_t>(c)} << 16 | uint32_t{static_cast<uint8_t>(d)} << 24;
}

constexpr uint32_t kRiffId = MakeFourCC('R', 'I', 'F', 'F');
constexpr uint32_t kRf64Id = MakeFourCC('R', 'F', '6', '4');
constexpr uint32_t kDs64Id = MakeFourCC('d', 's', '6', '4');
constexpr uint32_t kWaveId = MakeFourCC('W', 'A', 'V', 'E');
constexpr uint32_t kFmtId = MakeFourCC('f', 'm', 't', ' ');
constexpr uint32_t kDataId = MakeFourCC('d', 'a', 't', 'a');
constexpr uint32_t kJunkId = MakeFourCC('J', 'U', 'N', 'K');

constexpr uint32_t FmtChunkId() {
    return kFmtId;
}
constexpr uint32_t WaveFormId() {
    return kWaveId;
}
constexpr uint32_t DataChunkId() {
    return kDataId;
}

// The four bytes in file order and a terminating zero.
std::array<char, 5> FourCCToString(uint32_t code);
// 0 for a text shorter than 4 bytes, else its first four bytes.
uint32_t StringToFourCC(const std::string& text);

} // namespace pylo
