#include "zorui/UI_Dialog.h"

#include "zorui/DialogPresenter.h"

#include <utility>

namespace zorui {

UI_Dialog::UI_Dialog(NodeRef root, zorcore::UString title, ParentWindow parent)
    : root_(std::move(root)), title_(std::move(title)), parent_(parent) {}

UI_Dialog::~UI_Dialog() = default;

NodeRef UI_Dialog::GetNodeForID(const std::string& id) const {
    return NodeRef(root_ ? root_->Find(id) : nullptr);
}

void UI_Dialog::SetOkButton(const boost::intrusive_ptr<UI_Button>& button) {
    okButton_ = button;
    button->NotifyWhenChanged([this](const UI_ControlMessage&) { EndModal(kModalOk); });
}

void UI_Dialog::SetCancelButton(const boost::intrusive_ptr<UI_Button>& button) {
    cancelButton_ = button;
    button->NotifyWhenChanged([this](const UI_ControlMessage&) { EndModal(kModalCancel); });
}

int32_t UI_Dialog::RunModal() {
    result_ = kModalClosed;
    ended_ = false;
    problem_.clear();
    running_ = true;
    const std::shared_ptr<DialogPresenter> presenter = GetDialogPresenter();
    presenter->Present(*this);
    if (!ended_)
        EndModal(kModalClosed); // a presenter that returns early closes the dialog
    running_ = false;
    return result_;
}

void UI_Dialog::EndModal(int32_t result) {
    if (!running_ || ended_)
        return;
    ended_ = true;
    result_ = result;
    if (endWatcher_)
        endWatcher_();
}

void UI_Dialog::CannotShow(const std::string& problem) {
    problem_ = problem;
    EndModal(kModalClosed);
}

void FlipNodePositionsOnMac(const NodeRef&, const NodeRef&) {}

} // namespace zorui
