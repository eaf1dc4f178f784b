#pragma once
#include "zorcore/Export.h"
#include "zorcore/UString.h"

#include <vector>

namespace zorcore {

// Replaces every placeholder "@0".."@9" in text by replacements[n], or by an
// empty text when there are fewer replacements. Replacement texts are not
// searched again, so an "@1" inside one stays as it is. An "@" not followed
// by a digit is kept.
ZOR_API UString ReplaceInString(const UString& text, const std::vector<UString>& replacements);

} // namespace zorcore
