#pragma once
#include "zorcore/Export.h"
#include "zorcore/UString.h"

#include <vector>

namespace zorcore {

// User-visible texts are written "$$$/key=default". The key is looked up in
// the framework's translations; without one the default text is used. Texts
// without the "$$$/" prefix are taken as they are.
class ZOR_API Localizer {
  public:
    static UString Localize(const char* keyedText);
    // Localize, then replace "@0".."@9" by the given texts (missing ones by
    // an empty text).
    static UString Localize(const char* keyedText, const std::vector<UString>& replacements);
};

} // namespace zorcore
