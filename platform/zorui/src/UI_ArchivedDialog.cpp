#include "zorui/UI_ArchivedDialog.h"

#include "zorcore/Error.h"
#include "zorcore/UString.h"
#include "zorui/NodeArchive.h"

#include <string>

namespace zorui {
namespace {

NodeRef LoadArchive(const OS_ResourceManager& resources, const char* name) {
    std::string xml;
    if (!resources.LoadResource("XML", name, xml))
        zorcore::ThrowError(0, "$$$/zorui/Error/MissingResource=The resource @0 is missing.", 105,
                            8, true, zorcore::FromUtf8(name ? name : ""), {}, {}, {});
    return ReadNodeArchive(xml);
}

} // namespace

UI_ArchivedDialog::UI_ArchivedDialog(penwright::Supplier&, const OS_ResourceManager& resources,
                                     const char* resourceName, const zorcore::UString& title,
                                     ParentWindow parent, bool, bool, DialogPosition, NodeFactory*,
                                     bool)
    : UI_Dialog(LoadArchive(resources, resourceName), title, parent) {}

UI_ArchivedDialog::~UI_ArchivedDialog() = default;

} // namespace zorui
