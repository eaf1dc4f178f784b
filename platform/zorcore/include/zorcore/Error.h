#pragma once
#include "zorcore/Export.h"
#include "zorcore/UString.h"

#include <cstdint>
#include <stdexcept>

namespace zorcore {

// The framework's general error, raised by ThrowError. It carries the
// localised text (placeholders filled in), the error level and the two
// numbers that identify where the error belongs.
class ZOR_API Error : public std::runtime_error {
  public:
    Error(int32_t level, UString text, int32_t group, int32_t code);
    ~Error() override;

    int32_t Level() const { return level_; }
    int32_t Group() const { return group_; }
    int32_t Code() const { return code_; }
    const UString& Text() const { return text_; }

  private:
    int32_t level_;
    UString text_;
    int32_t group_;
    int32_t code_;
};

// Raises Error. When localize is set, keyedText is a "$$$/key=default" text
// that goes through the Localizer first; "@0".."@3" are replaced by the four
// replacement texts.
[[noreturn]] ZOR_API void ThrowError(int32_t level, const char* keyedText, int32_t group,
                                     int32_t code, bool localize, const UString& r0,
                                     const UString& r1, const UString& r2, const UString& r3);

} // namespace zorcore
