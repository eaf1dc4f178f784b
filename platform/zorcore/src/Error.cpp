#include "zorcore/Error.h"

#include "ReplaceInString.h"
#include "zorcore/Localizer.h"

#include <utility>

namespace zorcore {

Error::Error(int32_t level, UString text, int32_t group, int32_t code)
    : std::runtime_error(ToUtf8(text)), level_(level), text_(std::move(text)), group_(group),
      code_(code) {}

Error::~Error() = default;

void ThrowError(int32_t level, const char* keyedText, int32_t group, int32_t code, bool localize,
                const UString& r0, const UString& r1, const UString& r2, const UString& r3) {
    const UString base = localize ? Localizer::Localize(keyedText) : FromUtf8(keyedText);
    throw Error(level, ReplaceInString(base, {r0, r1, r2, r3}), group, code);
}

} // namespace zorcore
