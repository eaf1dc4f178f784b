#pragma once
#include "zorui/UI_Button.h"
#include "zorui/UI_Node.h"

#include <boost/function.hpp>

#include <cstdint>
#include <string>

namespace zorui {

// The host's window that a dialog is shown over: on X11 the window's XID
// (cast to a pointer), or null for none.
using ParentWindow = void*;

// Modal results.
constexpr int32_t kModalClosed = 0; // closed otherwise (the window's close button)
constexpr int32_t kModalOk = 1;
constexpr int32_t kModalCancel = 2;

// A dialog: a tree of nodes under one root view, a title, the buttons that
// end it, and its modal run. How it is shown belongs to the current
// DialogPresenter.
class ZOR_API UI_Dialog {
  public:
    UI_Dialog(NodeRef root, zorcore::UString title, ParentWindow parent);
    virtual ~UI_Dialog();
    UI_Dialog(const UI_Dialog&) = delete;
    UI_Dialog& operator=(const UI_Dialog&) = delete;

    const NodeRef& Root() const { return root_; }
    const zorcore::UString& Title() const { return title_; }
    ParentWindow Parent() const { return parent_; }

    // The first node with the identifier, or null; NodeCast converts it.
    NodeRef GetNodeForID(const std::string& id) const;

    // Pressing the OK button ends the modal run with kModalOk, the Cancel
    // button with kModalCancel.
    void SetOkButton(const boost::intrusive_ptr<UI_Button>& button);
    void SetCancelButton(const boost::intrusive_ptr<UI_Button>& button);
    UI_Button* OkButton() const { return okButton_.get(); }
    UI_Button* CancelButton() const { return cancelButton_.get(); }

    // Shows the dialog through the current presenter until it ends and
    // returns the modal result. A dialog that cannot be shown ends at once
    // as kModalClosed, and ShowProblem tells why.
    int32_t RunModal();
    int32_t ModalResult() const { return result_; }
    bool IsRunning() const { return running_; }
    // True once the running dialog has ended; the presenter then returns.
    bool HasEnded() const { return ended_; }
    const std::string& ShowProblem() const { return problem_; }

    // For presenters: ends the run (the first end counts) and tells the
    // end watcher; Close is the window's own close.
    void EndModal(int32_t result);
    void Close() { EndModal(kModalClosed); }
    void CannotShow(const std::string& problem);
    void WatchEnd(const boost::function<void()>& watcher) { endWatcher_ = watcher; }

  private:
    NodeRef root_;
    zorcore::UString title_;
    ParentWindow parent_;
    boost::intrusive_ptr<UI_Button> okButton_;
    boost::intrusive_ptr<UI_Button> cancelButton_;
    int32_t result_ = kModalClosed;
    bool running_ = false;
    bool ended_ = false;
    std::string problem_;
    boost::function<void()> endWatcher_;
};

// Swaps the places of the OK and Cancel buttons where the platform puts
// them the other way round; here they stay where the layout puts them.
ZOR_API void FlipNodePositionsOnMac(const NodeRef& ok, const NodeRef& cancel);

} // namespace zorui
