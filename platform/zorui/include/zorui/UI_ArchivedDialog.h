#pragma once
#include "zorcore/DrawingSupplier.h"
#include "zorcore/ResourceManager.h"
#include "zorui/UI_Dialog.h"

namespace zorui {

struct DialogPosition {
    int32_t x = 0;
    int32_t y = 0;
};

// Makes nodes of kinds the framework does not know; none are used here.
class NodeFactory;

// A dialog built from a layout archive among a module's resources (type
// "XML"). A missing resource or an unreadable archive raises the framework's
// error. The flags are the framework's: modal, centred on the parent,
// resizable; only the modal one is honoured (a dialog always runs modally).
class ZOR_API UI_ArchivedDialog : public UI_Dialog {
  public:
    UI_ArchivedDialog(penwright::Supplier& supplier, const OS_ResourceManager& resources,
                      const char* resourceName, const zorcore::UString& title, ParentWindow parent,
                      bool modal, bool centred, DialogPosition position, NodeFactory* factory,
                      bool resizable);
    ~UI_ArchivedDialog() override;
};

} // namespace zorui
