#pragma once
#include "sbr/SbrConfig.h"

#include "pylo/bits/BitReader.h"

#include <cstddef>
#include <cstdint>

namespace mp3info {

// 7-bit check of the SBR data: 8-bit register from 0xFF, polynomial 0x45.
uint32_t SbrCrc7(const uint8_t* data, size_t bitOffset, size_t bitCount);

// Reads the CRC flag (and value) at the reader and checks the bits that follow
// without consuming them.
bool SbrCheckCrc(pylo::bits::BitReader& reader, const uint8_t* payload, bool pair, bool hasHeader,
                 const SbrConfig& config);

} // namespace mp3info
