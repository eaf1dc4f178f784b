// Settings texts from the host: parsing never fails, and what a bag writes it
// reads back unchanged.
#include "plugin/PropertyBag.h"
#include "plugin/PyloMp3PrivateSettings.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zorcore::UString text;
    for (size_t i = 0; i + 1 < size; i += 2) {
        text.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
    }
    pylo::PropertyBag bag;
    bag.FromString(text);
    const zorcore::UString once = bag.ToString();
    pylo::PropertyBag again;
    again.FromString(once);
    if (again.ToString() != once) {
        std::abort();
    }
    pylo::PyloMp3PrivateSettings settings;
    settings.FromString(text);
    pylo::PyloMp3PrivateSettings back;
    back.FromString(settings.ToString());
    if (back.ToString() != settings.ToString()) {
        std::abort();
    }
    return 0;
}
