#pragma once
#include "zorcore/Export.h"
#include "zorcore/UString.h"

#include <boost/intrusive_ptr.hpp>

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace zorui {

// What a node of a dialog's tree is.
enum class NodeKind { SubView, LayoutView, StaticText, Popup, RadioButton, TextButton };

// How a view lines up its children; the bounds in an archive are already laid out.
enum class AutoLayout { None, Vertical, Horizontal };

// Left, top, width, height in layout units, relative to the parent node.
struct NodeBounds {
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t height = 0;
};

// One node of a dialog's tree: a view or a control. Nodes are shared through
// reference-counted handles (NodeRef); the count changes atomically.
class ZOR_API UI_Node {
  public:
    UI_Node(NodeKind kind, std::string id);
    virtual ~UI_Node();
    UI_Node(const UI_Node&) = delete;
    UI_Node& operator=(const UI_Node&) = delete;

    NodeKind Kind() const { return kind_; }
    const std::string& Id() const { return id_; }
    const NodeBounds& Bounds() const { return bounds_; }
    void SetBounds(const NodeBounds& bounds) { bounds_ = bounds; }
    AutoLayout GetAutoLayout() const { return autoLayout_; }
    void SetAutoLayout(AutoLayout layout) { autoLayout_ = layout; }
    int32_t FontSize() const { return fontSize_; }
    void SetFontSize(int32_t size) { fontSize_ = size; }
    // The node's own text (a caption or a button's title), already localised.
    const zorcore::UString& Text() const { return text_; }
    void SetText(const zorcore::UString& text);

    UI_Node* Parent() const { return parent_; }
    const std::vector<boost::intrusive_ptr<UI_Node>>& Children() const { return children_; }
    void AddChild(const boost::intrusive_ptr<UI_Node>& child);
    // The first node of this subtree (this one included) with the identifier, or null.
    UI_Node* Find(const std::string& id);

    friend ZOR_API void intrusive_ptr_add_ref(UI_Node* node);
    friend ZOR_API void intrusive_ptr_release(UI_Node* node);

  protected:
    // Called after the node's look changed, so that a window showing it can follow.
    virtual void AppearanceChanged() {}

  private:
    NodeKind kind_;
    std::string id_;
    NodeBounds bounds_;
    AutoLayout autoLayout_ = AutoLayout::None;
    int32_t fontSize_ = 0;
    zorcore::UString text_;
    UI_Node* parent_ = nullptr;
    std::vector<boost::intrusive_ptr<UI_Node>> children_;
    std::atomic<int32_t> references_{0};
};

using NodeRef = boost::intrusive_ptr<UI_Node>;

// A view that only holds other nodes (sub-views and layout views).
class ZOR_API UI_SubView : public UI_Node {
  public:
    using UI_Node::UI_Node;
    ~UI_SubView() override;
};

} // namespace zorui
