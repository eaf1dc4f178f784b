// selector N [--null-handle] [--null-host]: one call of PyloInterface with the
// host object of that selector (or none) and a placeholder handle (or none).
// Prints the host calls the module made and the status.
#include "Commands.h"
#include "pylo/host/PyloEntry.h"

#include "pylohost/SelectorHostObject.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace pylohost::app {
namespace {

bool ParseSelector(const std::string& text, int32_t& selector) {
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || value < INT32_MIN || value > INT32_MAX)
        return false;
    selector = static_cast<int32_t>(value);
    return true;
}

// The reading and writing operations use or destroy the handle they are
// given; the placeholder is no reader or writer, so only a null handle fits.
bool UsesHandle(int32_t selector) {
    switch (selector) {
    case pylo::host::kSelectorDescribeFile:
    case pylo::host::kSelectorReadSamples:
    case pylo::host::kSelectorReadTagRegion:
    case pylo::host::kSelectorCloseReader:
    case pylo::host::kSelectorWriteSamples:
    case pylo::host::kSelectorEndWrite:
        return true;
    default:
        return false;
    }
}

} // namespace

int Selector(const ModuleLibrary& module, const Args& args) {
    int32_t selector = 0;
    if (args.empty() || !ParseSelector(args[0], selector)) {
        std::fprintf(stderr, "selector: N must be a 32-bit integer\n");
        return 2;
    }
    bool nullHandle = false, nullHost = false;
    for (size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--null-handle")
            nullHandle = true;
        else if (args[i] == "--null-host")
            nullHost = true;
        else {
            std::fprintf(stderr, "selector: unknown option %s\n", args[i].c_str());
            return 2;
        }
    }
    if (!nullHandle && UsesHandle(selector)) {
        std::fprintf(stderr, "selector: %d needs a real handle; give --null-handle\n", selector);
        return 2;
    }
    HostSession session;
    SelectorHostObject host(selector, session);
    PlaceholderHandle placeholder;
    const int32_t status =
        module.Call(selector, nullHandle ? nullptr : &placeholder, nullHost ? nullptr : host.Get());
    for (const std::string& call : session.log.Entries())
        std::printf("call: %s\n", call.c_str());
    std::printf("status: %d\n", status);
    return 0;
}

} // namespace pylohost::app
