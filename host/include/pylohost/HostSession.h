#pragma once
#include "pylohost/CallLog.h"
#include "pylohost/HostMessageSink.h"

namespace pylohost {

// What the host objects of one or more calls share: the call log and the
// message sink that their GetMessageSink hands out (or not).
struct HostSession {
    CallLog log;
    HostMessageSink sink{log};
    bool giveMessageSink = true;

    pylo::host::MessageSink* Sink() { return giveMessageSink ? &sink : nullptr; }
};

// Base of the test host's objects: each call is logged as "Name::Operation".
class HostObject {
  public:
    HostObject(HostSession& session, const char* name) : session_(session), name_(name) {}

  protected:
    void Log(const char* operation, const std::vector<std::string>& arguments = {}) {
        session_.log.Add(name_ + "::" + operation, arguments);
    }
    HostSession& Session() { return session_; }

  private:
    HostSession& session_;
    std::string name_;
};

// The common GetMessageSink of the host objects that have one.
template <class Interface> class WithMessageSink : public Interface, protected HostObject {
  public:
    using HostObject::HostObject;

    pylo::host::MessageSink* GetMessageSink() override {
        Log("GetMessageSink");
        return Session().Sink();
    }
};

} // namespace pylohost
