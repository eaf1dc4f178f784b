/*
 * Turns a command's argument list into checked values and wraps its module calls in start-up and
 * shut-down. The constructor only sorts arguments into positional texts and named raw strings.
 * Conversion waits until a command asks for a number, so a malformed one is reported then and not
 * by Ok. Callers must test Ok before they use a positional argument, because parsing stops at the
 * first error.
 */
#include "CommandOptions.h"

#include "pylo/host/PyloEntry.h"
#include "pylohost/HostRegistrar.h"
#include "zorcore/UString.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace pylohost::app {

CommandOptions::CommandOptions(const char* command, const Args& args, size_t positional,
                               const std::vector<std::string>& names)
    : command_(command) {
    size_t i = 0;
    for (; i < args.size() && positional_.size() < positional; ++i) {
        if (args[i].rfind("--", 0) == 0)
            break;
        positional_.push_back(args[i]);
    }
    if (positional_.size() < positional) {
        std::fprintf(stderr, "%s: missing arguments\n", command);
        ok_ = false;
        return;
    }
    for (; i < args.size(); i += 2) {
        const std::string name = args[i].rfind("--", 0) == 0 ? args[i].substr(2) : "";
        if (name.empty() || std::find(names.begin(), names.end(), name) == names.end()) {
            std::fprintf(stderr, "%s: unknown argument %s\n", command, args[i].c_str());
            ok_ = false;
            return;
        }
        // The next argument is taken as the value whatever it looks like, so negative numbers
        // work. When a name is repeated, the last value wins.
        if (i + 1 >= args.size()) {
            std::fprintf(stderr, "%s: --%s needs a value\n", command, name.c_str());
            ok_ = false;
            return;
        }
        values_[name] = args[i + 1];
    }
}

std::string CommandOptions::Text(const std::string& name, const std::string& fallback) const {
    const auto it = values_.find(name);
    return it == values_.end() ? fallback : it->second;
}

bool CommandOptions::Number(const std::string& name, int64_t& value) const {
    const auto it = values_.find(name);
    // A missing option counts as success and leaves the caller's default in place.
    if (it == values_.end())
        return true;
    char* end = nullptr;
    errno = 0;
    const long long parsed = std::strtoll(it->second.c_str(), &end, 10);
    // Empty text needs its own test, since strtoll would return 0 with end already at the
    // terminator. Text such as "12x" stops at the x, and errno was cleared first because strtoll
    // does not reset it on success.
    if (it->second.empty() || *end != '\0' || errno == ERANGE) {
        std::fprintf(stderr, "%s: --%s must be a number\n", command_.c_str(), name.c_str());
        return false;
    }
    value = parsed;
    return true;
}

bool CommandOptions::Number(const std::string& name, int32_t& value) const {
    // Starting from the current value lets a missing option pass the range test and be written
    // back unchanged.
    int64_t wide = value;
    if (!Number(name, wide))
        return false;
    if (wide < INT32_MIN || wide > INT32_MAX) {
        std::fprintf(stderr, "%s: --%s is out of range\n", command_.c_str(), name.c_str());
        return false;
    }
    value = static_cast<int32_t>(wide);
    return true;
}

StartedModule::StartedModule(const ModuleLibrary& module) : module_(module) {
    // These two live only until the constructor returns, so they serve the start-up call alone.
    HostSession session;
    HostRegistrar registrar(session);
    status_ = module_.Call(pylo::host::kSelectorStartup, nullptr,
                           static_cast<pylo::host::PlugInRegistrar*>(&registrar));
    if (status_ != 0)
        std::fprintf(stderr, "error: start-up status %d\n", status_);
}

StartedModule::~StartedModule() {
    // Shut-down is sent only to a module that started. The module is held by reference and must
    // outlive this object.
    if (status_ == 0)
        module_.Call(pylo::host::kSelectorShutdown, nullptr, nullptr);
}

void SetExportFormat(HostFileFormat& format, int32_t channels, int32_t rate,
                     const CommandOptions& options) {
    format.channelCount = channels;
    format.sampleRate = rate;
    format.sampleType = pylo::host::kSampleFloat;
    format.settingsText = zorcore::FromUtf8(options.Text("settings"));
}

std::string LineText(const std::u16string& text) {
    std::string out;
    for (char c : zorcore::ToUtf8(text)) {
        if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out;
}

} // namespace pylohost::app
