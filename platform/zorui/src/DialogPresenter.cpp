#include "zorui/DialogPresenter.h"

#include "zorui/WindowPresenter.h"

#include <mutex>
#include <utility>

namespace zorui {
namespace {

// The framework's one presenter for the process.
class PresenterSlot {
  public:
    static PresenterSlot& Instance() {
        static PresenterSlot slot;
        return slot;
    }
    std::shared_ptr<DialogPresenter> Exchange(std::shared_ptr<DialogPresenter> presenter) {
        std::lock_guard<std::mutex> lock(mutex_);
        std::swap(presenter, presenter_);
        return presenter;
    }
    std::shared_ptr<DialogPresenter> Get() {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!presenter_)
            presenter_ = std::make_shared<WindowPresenter>();
        return presenter_;
    }

  private:
    std::mutex mutex_;
    std::shared_ptr<DialogPresenter> presenter_;
};

} // namespace

DialogPresenter::~DialogPresenter() = default;

void SetDialogPresenter(std::shared_ptr<DialogPresenter> presenter) {
    PresenterSlot::Instance().Exchange(std::move(presenter));
}

std::shared_ptr<DialogPresenter> GetDialogPresenter() {
    return PresenterSlot::Instance().Get();
}

ScopedDialogPresenter::ScopedDialogPresenter(std::shared_ptr<DialogPresenter> presenter)
    : previous_(PresenterSlot::Instance().Exchange(std::move(presenter))) {}

ScopedDialogPresenter::~ScopedDialogPresenter() {
    PresenterSlot::Instance().Exchange(std::move(previous_));
}

} // namespace zorui
