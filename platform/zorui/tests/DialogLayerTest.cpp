// The dialog toolkit on small archives of its own: reading a layout, the
// typed conversion of nodes, the controls' notifications and the scripted run.
#include "NoDisplay.h"
#include "zorcore/Error.h"
#include "zorcore/ResourceManager.h"
#include "zorui/NodeArchive.h"
#include "zorui/NodeCast.h"
#include "zorui/ScriptedPresenter.h"
#include "zorui/UI_ArchivedDialog.h"
#include "zorui/UI_Popup.h"
#include "zorui/UI_RadioButton.h"
#include "zorui/UI_StaticText.h"
#include "zorui/WindowPresenter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zorui {
namespace {

const char kArchive[] = R"xml(<?xml version="1.0"?>
<ui-archive version="1">
  <node kind="sub-view" id="Root" bounds="10 20 200 100" auto-layout="vertical">
    <node kind="static-text" id="Label" bounds="1 2 50 19" font-size="11"
          text="($$$/Test/Label=Pick one:)"/>
    <node kind="sub-view" id="Row" bounds="0 30 200 20" auto-layout="horizontal">
      <node kind="radio-button" id="A" bounds="0 0 40 14" text="$$$/Test/A=First"/>
      <node kind="radio-button" id="B" bounds="50 0 40 14" text="plain text"/>
    </node>
    <node kind="popup" id="List" bounds="0 60 120 19"/>
    <node kind="text-button" id="Ok" bounds="100 80 40 19" text="OK"/>
    <node kind="text-button" id="Cancel" bounds="150 80 40 19" text="Cancel"/>
  </node>
</ui-archive>)xml";

TEST(NodeArchive, ReadsKindsBoundsLayoutAndLocalisedTexts) {
    const NodeRef root = ReadNodeArchive(kArchive);
    EXPECT_EQ(root->Kind(), NodeKind::SubView);
    EXPECT_EQ(root->GetAutoLayout(), AutoLayout::Vertical);
    EXPECT_EQ(root->Bounds().left, 10);
    EXPECT_EQ(root->Bounds().height, 100);
    UI_Node* label = root->Find("Label");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Kind(), NodeKind::StaticText);
    EXPECT_EQ(label->Text(), u"Pick one:");
    EXPECT_EQ(label->FontSize(), 11);
    EXPECT_EQ(label->Parent(), root.get());
    UI_Node* b = root->Find("B");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Text(), u"plain text");
    EXPECT_EQ(b->Bounds().left, 50);
    EXPECT_EQ(b->Parent()->GetAutoLayout(), AutoLayout::Horizontal);
    EXPECT_EQ(root->Find("A")->Text(), u"First");
    EXPECT_EQ(root->Find("List")->Kind(), NodeKind::Popup);
    EXPECT_EQ(root->Find("Ok")->Kind(), NodeKind::TextButton);
}

TEST(NodeArchive, RefusesWhatItCannotRead) {
    const std::vector<std::string> bad = {
        "",
        "<ui-archive version=\"1\"><node",
        "<other/>",
        "<ui-archive version=\"2\"><node kind=\"popup\" id=\"x\" bounds=\"0 0 1 1\"/></ui-archive>",
        "<ui-archive version=\"1\"></ui-archive>",
        "<ui-archive version=\"1\"><node kind=\"dial\" id=\"x\" bounds=\"0 0 1 1\"/></ui-archive>",
        "<ui-archive version=\"1\"><node kind=\"popup\" bounds=\"0 0 1 1\"/></ui-archive>",
        "<ui-archive version=\"1\"><node kind=\"popup\" id=\"x\" bounds=\"0 0 1\"/></ui-archive>",
        "<ui-archive version=\"1\"><node kind=\"popup\" id=\"x\" bounds=\"0 0 -1 "
        "1\"/></ui-archive>",
        "<ui-archive version=\"1\"><node kind=\"sub-view\" id=\"x\" bounds=\"0 0 1 1\" "
        "auto-layout=\"diagonal\"/></ui-archive>",
    };
    for (const std::string& xml : bad) {
        try {
            ReadNodeArchive(xml);
            ADD_FAILURE() << "accepted: " << xml;
        } catch (const zorcore::Error& e) {
            EXPECT_EQ(zorcore::ToUtf8(e.Text()).rfind("The dialog layout cannot be read: ", 0), 0u)
                << zorcore::ToUtf8(e.Text());
        }
    }
    std::string deep;
    for (int i = 0; i < 40; ++i)
        deep += "<node kind=\"sub-view\" id=\"v\" bounds=\"0 0 1 1\">";
    for (int i = 0; i < 40; ++i)
        deep += "</node>";
    EXPECT_THROW(ReadNodeArchive("<ui-archive version=\"1\">" + deep + "</ui-archive>"),
                 zorcore::Error);
}

// A dialog on the test archive, as the module's resource manager gives it.
class ArchivedDialogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resource_ = {"XML", "TESTLAYOUT", reinterpret_cast<const unsigned char*>(kArchive),
                     sizeof kArchive - 1};
        RegisterModuleResources(&instance_, &resource_, 1);
        dialog_ = std::make_unique<UI_ArchivedDialog>(supplier_, resources_, "TestLayout", u"Test",
                                                      nullptr, true, false, DialogPosition{},
                                                      nullptr, false);
        dialog_->SetOkButton(NodeCast<UI_Button>(dialog_->GetNodeForID("Ok")));
        dialog_->SetCancelButton(NodeCast<UI_Button>(dialog_->GetNodeForID("Cancel")));
        popup_ = NodeCast<UI_Popup>(dialog_->GetNodeForID("List"));
        for (const char16_t* item : {u"zero", u"one", u"two"})
            popup_->AddItem(item, nullptr);
        a_ = NodeCast<UI_RadioButton>(dialog_->GetNodeForID("A"));
        b_ = NodeCast<UI_RadioButton>(dialog_->GetNodeForID("B"));
        for (UI_ControlView* control :
             {static_cast<UI_ControlView*>(popup_.get()), static_cast<UI_ControlView*>(a_.get()),
              static_cast<UI_ControlView*>(b_.get())})
            control->NotifyWhenChanged(
                [this](const UI_ControlMessage& m) { heard_.push_back(m.GetControl()->Id()); });
    }
    void TearDown() override { UnregisterModuleResources(&instance_); }

    int32_t Play(std::vector<ScriptedAction> actions) {
        const ScopedDialogPresenter scoped(std::make_shared<ScriptedPresenter>(std::move(actions)));
        return dialog_->RunModal();
    }

    int instance_ = 0;
    ModuleResource resource_{};
    OS_ResourceManager resources_{&instance_};
    penwright::Supplier supplier_;
    std::unique_ptr<UI_ArchivedDialog> dialog_;
    boost::intrusive_ptr<UI_Popup> popup_;
    boost::intrusive_ptr<UI_RadioButton> a_, b_;
    std::vector<std::string> heard_;
};

TEST_F(ArchivedDialogTest, ConversionOfAMissingNodeOrAnotherKindRaises) {
    const std::vector<std::pair<std::string, bool>> cases = {
        {"List", true}, {"Nothing", false}, {"Label", false}, {"Row", false}};
    for (const auto& [id, converts] : cases) {
        try {
            NodeCast<UI_Popup>(dialog_->GetNodeForID(id));
            EXPECT_TRUE(converts) << id;
        } catch (const zorcore::Error& e) {
            EXPECT_FALSE(converts) << id;
            EXPECT_EQ(e.Text(), u"Invalid type conversion.") << id;
        }
    }
    EXPECT_THROW(NodeCast<UI_StaticText>(dialog_->GetNodeForID("A")), zorcore::Error);
    EXPECT_NO_THROW(NodeCast<UI_StaticText>(dialog_->GetNodeForID("Label")));
}

TEST_F(ArchivedDialogTest, AMissingResourceRaisesTheFrameworkError) {
    try {
        UI_ArchivedDialog missing(supplier_, resources_, "Elsewhere", u"", nullptr, true, false,
                                  DialogPosition{}, nullptr, false);
        ADD_FAILURE();
    } catch (const zorcore::Error& e) {
        EXPECT_EQ(e.Text(), u"The resource Elsewhere is missing.");
    }
}

TEST_F(ArchivedDialogTest, ChangesFromCodeAreQuietAndTheUsersNotify) {
    popup_->SetValue(1);
    a_->SetValue(true);
    EXPECT_TRUE(heard_.empty());
    EXPECT_EQ(Play({{ScriptedAction::Kind::Click, "B", 0},
                    {ScriptedAction::Kind::Select, "", 2},
                    {ScriptedAction::Kind::Select, "", 2}, // already selected: no change
                    {ScriptedAction::Kind::Click, "B", 0}, // already on: no change
                    {ScriptedAction::Kind::Ok, "", 0}}),
              kModalOk);
    EXPECT_EQ(heard_, (std::vector<std::string>{"B", "List"}));
    EXPECT_FALSE(a_->GetValue()); // the group's other button went off
    EXPECT_TRUE(b_->GetValue());
    EXPECT_EQ(popup_->GetValue(), 2);
}

TEST_F(ArchivedDialogTest, HowTheScriptedRunEnds) {
    using Kind = ScriptedAction::Kind;
    struct Case {
        const char* name;
        std::vector<ScriptedAction> actions;
        int32_t result;
        std::vector<std::string> heard;
    };
    const std::vector<Case> cases = {
        {"OK", {{Kind::Ok, "", 0}}, kModalOk, {}},
        {"Cancel", {{Kind::Cancel, "", 0}}, kModalCancel, {}},
        {"close", {{Kind::Close, "", 0}}, kModalClosed, {}},
        {"the script runs out", {{Kind::Select, "", 1}}, kModalClosed, {"List"}},
        {"actions after the end are not played",
         {{Kind::Cancel, "", 0}, {Kind::Select, "", 1}, {Kind::Ok, "", 0}},
         kModalCancel,
         {}},
        {"clicking the OK button by name", {{Kind::Click, "Ok", 0}}, kModalOk, {}},
        {"no such item", {{Kind::Select, "", 3}, {Kind::Ok, "", 0}}, kModalClosed, {}},
        {"no such control", {{Kind::Click, "Label", 0}, {Kind::Ok, "", 0}}, kModalClosed, {}},
    };
    for (const Case& c : cases) {
        heard_.clear();
        EXPECT_EQ(Play(c.actions), c.result) << c.name;
        EXPECT_EQ(heard_, c.heard) << c.name;
        EXPECT_EQ(dialog_->ModalResult(), c.result) << c.name;
        EXPECT_FALSE(dialog_->IsRunning()) << c.name;
    }
}

TEST(UI_Popup, RemovingItemsKeepsTheSelectionOnItsItem) {
    const NodeRef node = ReadNodeArchive("<ui-archive version=\"1\"><node kind=\"popup\" id=\"p\" "
                                         "bounds=\"0 0 1 1\"/></ui-archive>");
    auto popup = NodeCast<UI_Popup>(node);
    int32_t index = -5;
    for (const char16_t* item : {u"a", u"b", u"c"})
        popup->AddItem(item, &index);
    EXPECT_EQ(index, 2);
    popup->SetValue(2);
    EXPECT_TRUE(popup->RemoveItem(0));
    EXPECT_EQ(popup->GetValue(), 1);
    EXPECT_EQ(popup->ItemText(1), u"c");
    EXPECT_TRUE(popup->RemoveItem(1));
    EXPECT_EQ(popup->GetValue(), UI_Popup::kNoSelection);
    EXPECT_FALSE(popup->RemoveItem(1));
    popup->SetValue(7);
    EXPECT_EQ(popup->GetValue(), UI_Popup::kNoSelection);
    EXPECT_TRUE(popup->RemoveItem(0));
    EXPECT_FALSE(popup->RemoveItem(0));
    EXPECT_FALSE(popup->UserSelect(0));
}

TEST(WindowPresenter, WithoutADisplayTheDialogEndsAsClosedWithTheReason) {
    const pylo::test::NoDisplay noDisplay;
    UI_Dialog dialog(ReadNodeArchive(kArchive), u"Test", nullptr);
    const ScopedDialogPresenter scoped(std::make_shared<WindowPresenter>());
    EXPECT_EQ(dialog.RunModal(), kModalClosed);
    EXPECT_EQ(dialog.ShowProblem(), "no display is available to show the dialog on");
}

} // namespace
} // namespace zorui
