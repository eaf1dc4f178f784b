#pragma once
#include "pylo/host/MessageSink.h"
#include "pylohost/CallLog.h"

#include <string>
#include <vector>

namespace pylohost {

// Keeps the texts the module shows to the user (UTF-8) and logs each call.
class HostMessageSink : public pylo::host::MessageSink {
  public:
    explicit HostMessageSink(CallLog& log) : log_(log) {}
    void ReportError(const char16_t* text) override;
    void ReportWarning(const char16_t* text) override;

    std::vector<std::string> errors;
    std::vector<std::string> warnings;

  private:
    CallLog& log_;
};

} // namespace pylohost
