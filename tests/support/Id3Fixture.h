#pragma once
#include "FileBytes.h"

#include <cstdint>
#include <string>

namespace pylo::test {

// Builders of ID3 tags as they stand in files, for the tag scanner tests.

struct Id3v2Spec {
    uint8_t major = 3;
    uint8_t revision = 0;
    uint8_t flags = 0;      // 0x80 unsynchronisation, 0x40 extended header, 0x10 footer
    uint32_t bodySize = 64; // bytes after the header (footer not included)
};

// The four syncsafe digits of a 28-bit size.
Bytes SyncsafeDigits(uint32_t size);
// Header, a body of one text frame padded with zeros, and the "3DI" footer
// when the flags ask for one.
Bytes Id3v2Tag(const Id3v2Spec& spec);
// A 128-byte trailer with the title in its field.
Bytes Id3v1Trailer(const std::string& title);

} // namespace pylo::test
