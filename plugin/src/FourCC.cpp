/*
 * Converts four-character codes to zero-terminated text, lowest byte first, and back from a text's
 * first four characters, giving 0 for shorter text.
 */
#include "plugin/FourCC.h"

namespace pylo {

std::array<char, 5> FourCCToString(uint32_t code) {
    return {static_cast<char>(code & 0xFF), static_cast<char>((code >> 8) & 0xFF),
            static_cast<char>((code >> 16) & 0xFF), static_cast<char>(code >> 24), 0};
}

uint32_t StringToFourCC(const std::string& text) {
    if (text.size() < 4) {
        return 0;
    }
    return MakeFourCC(text[0], text[1], text[2], text[3]);
}

} // namespace pylo
