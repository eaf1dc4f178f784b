#include "zorui/WindowPresenter.h"

#include <dlfcn.h>

#include <cstdlib>
#include <mutex>
#include <string>

namespace zorui {
namespace {

// The window library, loaded once and kept: a window system cannot be
// unloaded from a process cleanly.
class WindowLibrary {
  public:
    static WindowLibrary& Instance() {
        static WindowLibrary library;
        return library;
    }
    PresentInWindowFunction Entry(std::string& problem) {
        std::call_once(once_, [this] { Load(); });
        problem = problem_;
        return entry_;
    }

  private:
    void Load() {
        const std::string path = FolderOfThisLibrary() + kWindowLibraryName;
        void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) {
            const char* reason = dlerror();
            problem_ = "the window library cannot be loaded: " +
                       std::string(reason ? reason : path.c_str());
            return;
        }
        entry_ = reinterpret_cast<PresentInWindowFunction>(dlsym(handle, kPresentInWindowSymbol));
        if (entry_ == nullptr)
            problem_ = "the window library has no entry " + std::string(kPresentInWindowSymbol);
    }
    static std::string FolderOfThisLibrary() {
        Dl_info info{};
        if (dladdr(reinterpret_cast<void*>(&WindowLibrary::Instance), &info) == 0 ||
            info.dli_fname == nullptr)
            return "";
        const std::string file = info.dli_fname;
        const size_t slash = file.rfind('/');
        return slash == std::string::npos ? "" : file.substr(0, slash + 1);
    }

    std::once_flag once_;
    PresentInWindowFunction entry_ = nullptr;
    std::string problem_;
};

bool DisplayNamed() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
}

} // namespace

WindowPresenter::~WindowPresenter() = default;

void WindowPresenter::Present(UI_Dialog& dialog) {
    // Without a display the window library is not even loaded.
    if (!DisplayNamed()) {
        dialog.CannotShow("no display is available to show the dialog on");
        return;
    }
    std::string problem;
    const PresentInWindowFunction present = WindowLibrary::Instance().Entry(problem);
    if (present == nullptr) {
        dialog.CannotShow(problem);
        return;
    }
    if (const char* reason = present(&dialog))
        dialog.CannotShow(reason);
}

} // namespace zorui
