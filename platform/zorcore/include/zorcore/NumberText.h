#pragma once
#include "zorcore/Export.h"
#include "zorcore/UString.h"

#include <cstdint>

namespace zorcore {

// Decimal text of a number, with a leading "-" when negative.
ZOR_API UString NumberToString(int64_t value);

// Flag word of StringToNumber: the text is a signed 32-bit decimal number.
constexpr uint32_t kNumberSigned32 = 1;

// Reads a decimal integer: an optional "-" and one or more digits, nothing
// else, within the signed 32-bit range. Anything else raises Error. The flag
// word names the kind of number; only kNumberSigned32 is known.
ZOR_API int32_t StringToNumber(const UString& text, uint32_t flags);

} // namespace zorcore
