// The dialog toolkit's layout archive reader on arbitrary bytes: it either
// refuses the archive with the framework's error or gives a tree whose nodes
// all know their parent.
#include "zorcore/Error.h"
#include "zorui/NodeArchive.h"

#include <cstdlib>
#include <string>

namespace {

void CheckTree(const zorui::UI_Node& node, int depth) {
    if (depth > 64)
        std::abort();
    for (const auto& child : node.Children()) {
        if (child->Parent() != &node || child->Bounds().width < 0 || child->Bounds().height < 0)
            std::abort();
        CheckTree(*child, depth + 1);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        const zorui::NodeRef root =
            zorui::ReadNodeArchive(std::string(reinterpret_cast<const char*>(data), size));
        if (!root)
            std::abort();
        CheckTree(*root, 0);
    } catch (const zorcore::Error&) {
    }
    return 0;
}
