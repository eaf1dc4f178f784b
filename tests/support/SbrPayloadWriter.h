#pragma once
#include "TestBitWriter.h"

#include <cstdint>
#include <vector>

namespace pylo::test {

// Fields of a transmitted SBR header, as a test writes them.
struct SbrHeaderFields {
    uint32_t version = 0;
    uint32_t ampResolution = 1;
    uint32_t start = 6;
    uint32_t stop = 0;
    uint32_t crossover = 0;
    uint32_t extraField = 0;
    bool sendScale = false; // frequency scale, alter scale, noise bands
    uint32_t frequencyScale = 2;
    uint32_t alterScale = 1;
    uint32_t noiseBands = 2;
    uint32_t singleChannelField = 2; // single-channel elements only
};

// Appends the header bits for a single-channel (`pair` false) or pair element.
void WriteSbrHeader(TestBitWriter& w, const SbrHeaderFields& h, bool pair);

// 7-bit check: 8-bit register from 0xFF, generator 0x45, low seven bits.
uint32_t SbrCheck7(const std::vector<uint8_t>& bits, size_t from, size_t count);

enum class SbrCrcMode { Right, Wrong, NoFlag };

// The ancillary bytes that carry one SBR element: 4-bit tag, 8-bit length (with
// the 255 extension when needed), CRC flag, 7-bit CRC over the first
// `coveredBits` (60/92/108/140 by element kind) of `body`, then `body`,
// zero-padded so that the element fills whole bytes.
std::vector<uint8_t> SbrAncillary(uint32_t tag, const TestBitWriter& body, SbrCrcMode crc);

} // namespace pylo::test
