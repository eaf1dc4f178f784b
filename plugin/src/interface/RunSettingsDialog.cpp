// The export settings dialog. Not available yet: answers as an unsupported operation.
#include "plugin/PyloMp3Interface.h"

namespace pylo {

int32_t PyloMp3Interface::RunSettingsDialog(host::FileFormat* format, host::WindowHandle parent,
                                            int64_t options, bool* cancelled) {
    return Base::RunSettingsDialog(format, parent, options, cancelled);
}

} // namespace pylo
