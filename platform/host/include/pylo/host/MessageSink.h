#pragma once

namespace pylo::host {

// Shows texts to the user. Texts are zero-terminated UTF-16, valid for the
// call only.
class MessageSink {
  public:
    virtual ~MessageSink() = default;                   // slot 0
    virtual void ReportError(const char16_t* text) = 0; // slot 1
    virtual void Reserved2() {}
    virtual void Reserved3() {}
    virtual void ReportWarning(const char16_t* text) = 0; // slot 4
};

} // namespace pylo::host
