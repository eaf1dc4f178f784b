#include "zorui/UI_ControlView.h"

namespace zorui {

UI_ControlView::~UI_ControlView() = default;

void UI_ControlView::NotifyWhenChanged(const ChangeHandler& handler) {
    handlers_.push_back(handler);
}

void UI_ControlView::NotifyChanged() {
    const UI_ControlMessage message(*this);
    // A handler may attach further handlers; those hear the next change.
    const std::vector<ChangeHandler> handlers = handlers_;
    for (const auto& handler : handlers)
        handler(message);
}

void UI_ControlView::AppearanceChanged() {
    if (watcher_)
        watcher_();
}

} // namespace zorui
