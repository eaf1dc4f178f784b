#pragma once
#include "zorcore/Export.h"

#include <string>

namespace zorcore {

// The framework's text type: UTF-16 code units.
using UString = std::u16string;

// Conversions at the edges (file names for the C runtime, console output).
// Invalid sequences become U+FFFD.
ZOR_API UString FromUtf8(const std::string& text);
ZOR_API std::string ToUtf8(const UString& text);

} // namespace zorcore
