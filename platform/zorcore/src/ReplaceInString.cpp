#include "ReplaceInString.h"

namespace zorcore {

UString ReplaceInString(const UString& text, const std::vector<UString>& replacements) {
    UString out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const bool placeholder =
            text[i] == u'@' && i + 1 < text.size() && text[i + 1] >= u'0' && text[i + 1] <= u'9';
        if (!placeholder) {
            out.push_back(text[i]);
            continue;
        }
        const size_t index = static_cast<size_t>(text[i + 1] - u'0');
        if (index < replacements.size())
            out += replacements[index];
        ++i;
    }
    return out;
}

} // namespace zorcore
