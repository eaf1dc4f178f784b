/*
 * Serves one static table whose entry points at the embedded XML bytes instead of copying them, so
 * the bytes must outlive every registration.
 */
#include "module/ModuleResourceTable.h"

// Compiled from resources/FormatOptions.xml at build time.
extern const unsigned char kFormatOptionsXml[];
extern const std::size_t kFormatOptionsXmlSize;

namespace pylo::module {

const zorui::ModuleResource* ModuleResourceTable(size_t& count) {
    static const zorui::ModuleResource kTable[] = {
        {"XML", "FORMATOPTIONS", kFormatOptionsXml, kFormatOptionsXmlSize},
    };
    count = sizeof kTable / sizeof kTable[0];
    return kTable;
}

} // namespace pylo::module
