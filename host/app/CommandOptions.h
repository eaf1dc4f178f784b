#pragma once
#include "Commands.h"
#include "pylohost/HostFileFormat.h"

#include <cstdint>
#include <map>
#include <string>

namespace pylohost::app {

// "--name value" options after a command's positional arguments. Unknown
// names and missing values are reported on standard error.
class CommandOptions {
  public:
    // positional: how many plain arguments come first; names: the options allowed.
    CommandOptions(const char* command, const Args& args, size_t positional,
                   const std::vector<std::string>& names);

    bool Ok() const { return ok_; }
    const std::string& Positional(size_t i) const { return positional_[i]; }
    bool Has(const std::string& name) const { return values_.count(name) != 0; }
    std::string Text(const std::string& name, const std::string& fallback = "") const;
    // A 32-bit (or 64-bit) decimal option; false and a message when it is not one.
    bool Number(const std::string& name, int32_t& value) const;
    bool Number(const std::string& name, int64_t& value) const;

  private:
    std::string command_;
    std::vector<std::string> positional_;
    std::map<std::string, std::string> values_;
    bool ok_ = true;
};

// Selector 0 before the command's calls and selector 2 after them.
class StartedModule {
  public:
    explicit StartedModule(const ModuleLibrary& module);
    ~StartedModule();
    StartedModule(const StartedModule&) = delete;
    StartedModule& operator=(const StartedModule&) = delete;

    bool Ok() const { return status_ == 0; }
    int32_t Status() const { return status_; }

  private:
    const ModuleLibrary& module_;
    int32_t status_;
};

// A float format of that channel count and rate, with the --settings text.
void SetExportFormat(HostFileFormat& format, int32_t channels, int32_t rate,
                     const CommandOptions& options);

// Text for a key: value line: UTF-8, line feeds written as "\n".
std::string LineText(const std::u16string& text);

} // namespace pylohost::app
