#pragma once
#include "zorcore/ResourceManager.h"

#include <cstddef>

namespace pylo::module {

// The resources built into the module: the settings dialog's layout archive
// (type "XML", name "FORMATOPTIONS").
const zorui::ModuleResource* ModuleResourceTable(size_t& count);

} // namespace pylo::module
