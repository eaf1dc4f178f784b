#include "zorcore/NumberText.h"

#include "zorcore/Error.h"

#include <limits>

namespace zorcore {
namespace {

[[noreturn]] void NotANumber(const UString& text) {
    ThrowError(0, "$$$/zorcore/utility/Error/NotANumber=\"@0\" is not a number.", 105, 26, true,
               text, UString(), UString(), UString());
}

} // namespace

UString NumberToString(int64_t value) {
    // Work on the magnitude as unsigned so that the smallest value has one.
    uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : value;
    UString digits;
    do {
        digits.insert(digits.begin(), static_cast<char16_t>(u'0' + magnitude % 10));
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0)
        digits.insert(digits.begin(), u'-');
    return digits;
}

int32_t StringToNumber(const UString& text, uint32_t flags) {
    if (flags != kNumberSigned32)
        NotANumber(text);
    const bool negative = !text.empty() && text[0] == u'-';
    const size_t first = negative ? 1 : 0;
    if (text.size() == first)
        NotANumber(text);
    const int64_t limit = negative ? -static_cast<int64_t>(std::numeric_limits<int32_t>::min())
                                   : std::numeric_limits<int32_t>::max();
    int64_t magnitude = 0;
    for (size_t i = first; i < text.size(); ++i) {
        if (text[i] < u'0' || text[i] > u'9')
            NotANumber(text);
        magnitude = magnitude * 10 + (text[i] - u'0');
        if (magnitude > limit)
            NotANumber(text);
    }
    return static_cast<int32_t>(negative ? -magnitude : magnitude);
}

} // namespace zorcore
