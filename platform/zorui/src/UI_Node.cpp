#include "zorui/UI_Node.h"

#include <utility>

namespace zorui {

UI_Node::UI_Node(NodeKind kind, std::string id) : kind_(kind), id_(std::move(id)) {}

UI_Node::~UI_Node() = default;

void UI_Node::SetText(const zorcore::UString& text) {
    if (text == text_)
        return;
    text_ = text;
    AppearanceChanged();
}

void UI_Node::AddChild(const boost::intrusive_ptr<UI_Node>& child) {
    child->parent_ = this;
    children_.push_back(child);
}

UI_Node* UI_Node::Find(const std::string& id) {
    if (id_ == id)
        return this;
    for (const auto& child : children_) {
        if (UI_Node* found = child->Find(id))
            return found;
    }
    return nullptr;
}

void intrusive_ptr_add_ref(UI_Node* node) {
    node->references_.fetch_add(1, std::memory_order_relaxed);
}

void intrusive_ptr_release(UI_Node* node) {
    if (node->references_.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete node;
}

UI_SubView::~UI_SubView() = default;

} // namespace zorui
