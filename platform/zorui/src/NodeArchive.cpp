#include "zorui/NodeArchive.h"

#include "zorcore/Error.h"
#include "zorcore/Localizer.h"
#include "zorui/UI_Button.h"
#include "zorui/UI_Popup.h"
#include "zorui/UI_RadioButton.h"
#include "zorui/UI_StaticText.h"

#include <pugixml.hpp>

#include <cstring>
#include <sstream>
#include <string>

namespace zorui {
namespace {

// Deeper trees than this are refused rather than walked.
constexpr int kMaxDepth = 32;

[[noreturn]] void Refuse(const std::string& what) {
    zorcore::ThrowError(0, "$$$/zorui/Error/BadArchive=The dialog layout cannot be read: @0", 105,
                        9, true, zorcore::FromUtf8(what), {}, {}, {});
}

struct KindName {
    const char* name;
    NodeKind kind;
};

constexpr KindName kKinds[] = {
    {"sub-view", NodeKind::SubView},         {"layout-view", NodeKind::LayoutView},
    {"static-text", NodeKind::StaticText},   {"popup", NodeKind::Popup},
    {"radio-button", NodeKind::RadioButton}, {"text-button", NodeKind::TextButton},
};

NodeKind KindOf(const char* name) {
    for (const KindName& k : kKinds) {
        if (std::strcmp(k.name, name) == 0)
            return k.kind;
    }
    Refuse("unknown node kind \"" + std::string(name) + "\"");
}

NodeRef MakeNode(NodeKind kind, const std::string& id) {
    switch (kind) {
    case NodeKind::StaticText:
        return NodeRef(new UI_StaticText(id));
    case NodeKind::Popup:
        return NodeRef(new UI_Popup(id));
    case NodeKind::RadioButton:
        return NodeRef(new UI_RadioButton(id));
    case NodeKind::TextButton:
        return NodeRef(new UI_Button(id));
    default:
        return NodeRef(new UI_SubView(kind, id));
    }
}

NodeBounds ReadBounds(const pugi::xml_node& xml) {
    std::istringstream in(xml.attribute("bounds").as_string());
    NodeBounds b;
    if (!(in >> b.left >> b.top >> b.width >> b.height) || b.width < 0 || b.height < 0)
        Refuse("bad bounds on node \"" + std::string(xml.attribute("id").as_string()) + "\"");
    std::string rest;
    if (in >> rest)
        Refuse("bad bounds on node \"" + std::string(xml.attribute("id").as_string()) + "\"");
    return b;
}

AutoLayout ReadAutoLayout(const pugi::xml_node& xml) {
    const std::string layout = xml.attribute("auto-layout").as_string();
    if (layout.empty())
        return AutoLayout::None;
    if (layout == "vertical")
        return AutoLayout::Vertical;
    if (layout == "horizontal")
        return AutoLayout::Horizontal;
    Refuse("unknown auto-layout \"" + layout + "\"");
}

// "($$$/key=default)" and "$$$/key=default" are localisation keys; other
// texts are shown as they stand.
zorcore::UString LocalizedText(std::string text) {
    if (text.size() >= 2 && text.front() == '(' && text.back() == ')' &&
        text.compare(1, 4, "$$$/") == 0)
        text = text.substr(1, text.size() - 2);
    return zorcore::Localizer::Localize(text.c_str());
}

NodeRef ReadNode(const pugi::xml_node& xml, int depth) {
    if (depth > kMaxDepth)
        Refuse("nodes nested too deeply");
    const pugi::xml_attribute id = xml.attribute("id");
    if (!id)
        Refuse("a node without an identifier");
    NodeRef node = MakeNode(KindOf(xml.attribute("kind").as_string()), id.as_string());
    node->SetBounds(ReadBounds(xml));
    node->SetAutoLayout(ReadAutoLayout(xml));
    node->SetFontSize(xml.attribute("font-size").as_int(0));
    if (const pugi::xml_attribute text = xml.attribute("text"))
        node->SetText(LocalizedText(text.as_string()));
    for (const pugi::xml_node& child : xml.children()) {
        if (child.type() != pugi::node_element)
            continue;
        if (std::strcmp(child.name(), "node") != 0)
            Refuse("unexpected element <" + std::string(child.name()) + ">");
        node->AddChild(ReadNode(child, depth + 1));
    }
    return node;
}

} // namespace

NodeRef ReadNodeArchive(const std::string& xml) {
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_buffer(xml.data(), xml.size());
    if (!parsed)
        Refuse(std::string(parsed.description()) + " at byte " + std::to_string(parsed.offset));
    const pugi::xml_node archive = document.child("ui-archive");
    if (!archive)
        Refuse("no <ui-archive> element");
    if (archive.attribute("version").as_int(0) != 1)
        Refuse("archive version " + std::string(archive.attribute("version").as_string()) +
               " is not 1");
    const pugi::xml_node root = archive.child("node");
    if (!root || root.next_sibling("node"))
        Refuse("the archive must hold exactly one root node");
    return ReadNode(root, 0);
}

} // namespace zorui
