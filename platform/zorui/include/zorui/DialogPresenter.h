#pragma once
#include "zorui/UI_Dialog.h"

#include <memory>

namespace zorui {

// Shows a dialog to the user and runs until the dialog ends (or calls
// UI_Dialog::CannotShow and ends it when it cannot show it).
class ZOR_API DialogPresenter {
  public:
    virtual ~DialogPresenter();
    virtual void Present(UI_Dialog& dialog) = 0;
};

// The presenter that modal runs use. By default a window of the desktop
// (WindowPresenter); the host may put another in its place, or null to go
// back to the default.
ZOR_API void SetDialogPresenter(std::shared_ptr<DialogPresenter> presenter);
ZOR_API std::shared_ptr<DialogPresenter> GetDialogPresenter();

// Puts a presenter in place for one scope and restores the one before.
class ZOR_API ScopedDialogPresenter {
  public:
    explicit ScopedDialogPresenter(std::shared_ptr<DialogPresenter> presenter);
    ~ScopedDialogPresenter();
    ScopedDialogPresenter(const ScopedDialogPresenter&) = delete;
    ScopedDialogPresenter& operator=(const ScopedDialogPresenter&) = delete;

  private:
    std::shared_ptr<DialogPresenter> previous_;
};

} // namespace zorui
