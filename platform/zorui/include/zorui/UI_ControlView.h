#pragma once
#include "zorui/UI_ControlMessage.h"
#include "zorui/UI_Node.h"

#include <boost/function.hpp>

#include <vector>

namespace zorui {

using ChangeHandler = boost::function<void(const UI_ControlMessage&)>;
using AppearanceWatcher = boost::function<void()>;

// A control of a dialog. Setting a value from code changes it quietly; a
// change the user makes (the User... operations of each control, which a
// window or a scripted run calls) reaches every handler attached with
// NotifyWhenChanged, in the order they were attached.
class ZOR_API UI_ControlView : public UI_Node {
  public:
    using UI_Node::UI_Node;
    ~UI_ControlView() override;

    void NotifyWhenChanged(const ChangeHandler& handler);
    // One watcher per control: the window that shows it, told after every
    // change of its look (values, items, texts), whoever made it.
    void WatchAppearance(const AppearanceWatcher& watcher) { watcher_ = watcher; }

  protected:
    void NotifyChanged();
    void AppearanceChanged() override;

  private:
    std::vector<ChangeHandler> handlers_;
    AppearanceWatcher watcher_;
};

} // namespace zorui
