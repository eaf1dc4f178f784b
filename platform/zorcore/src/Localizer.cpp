#include "zorcore/Localizer.h"

#include "ReplaceInString.h"

#include <cstring>
#include <string>

namespace zorcore {

UString Localizer::Localize(const char* keyedText) {
    if (keyedText == nullptr)
        return UString();
    static const char kPrefix[] = "$$$/";
    if (std::strncmp(keyedText, kPrefix, sizeof kPrefix - 1) != 0)
        return FromUtf8(keyedText);
    // No translation tables are installed: the default text is the result.
    const char* equals = std::strchr(keyedText, '=');
    return equals ? FromUtf8(equals + 1) : UString();
}

UString Localizer::Localize(const char* keyedText, const std::vector<UString>& replacements) {
    return ReplaceInString(Localize(keyedText), replacements);
}

} // namespace zorcore
