#pragma once
#include "zorui/UI_Node.h"

namespace zorui {

// Raises the framework's error "Invalid type conversion.".
[[noreturn]] ZOR_API void ThrowInvalidTypeConversion();

// The framework's conversion of a node to a control kind: a missing node, or
// one of another kind, raises "Invalid type conversion.".
template <class T> boost::intrusive_ptr<T> NodeCast(const NodeRef& node) {
    T* converted = dynamic_cast<T*>(node.get());
    if (converted == nullptr)
        ThrowInvalidTypeConversion();
    return boost::intrusive_ptr<T>(converted);
}

} // namespace zorui
