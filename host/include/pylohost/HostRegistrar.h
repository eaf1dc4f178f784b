/*
 * Collects what a module declares about itself at startup: an interface version, an identity and
 * the formats it reads and writes. The Add calls append to one of two lists, both filled through
 * Record, while version and identity keep the last values given.
 */
#pragma once
#include "pylo/host/PlugInRegistrar.h"
#include "pylohost/HostSession.h"

#include <string>
#include <vector>

namespace pylohost {

// A format the module registered for reading or writing.
struct RegisteredFormat {
    std::string name;
    std::vector<std::string> extensions;
};

// Host object of selector 0: keeps what the module says about itself.
class HostRegistrar : public pylo::host::PlugInRegistrar, protected HostObject {
  public:
    explicit HostRegistrar(HostSession& session) : HostObject(session, "PlugInRegistrar") {}

    void SetInterfaceVersion(int32_t major, int32_t minor) override;
    void SetPlugInIdentity(const char* classId, const char16_t* name) override;
    void AddReadFormat(const char16_t* name, int32_t zero,
                       const pylo::host::ExtensionList* extensions, int32_t zero2) override;
    void AddWriteFormat(const char16_t* name, int32_t zero,
                        const pylo::host::ExtensionList* extensions, int32_t zero2) override;

    int32_t versionMajor = 0;
    int32_t versionMinor = 0;
    std::string classId;
    std::string name;
    std::vector<RegisteredFormat> readFormats;
    std::vector<RegisteredFormat> writeFormats;

  private:
    // Turns one Add call into a RegisteredFormat and logs it. The operation text goes into the log
    // entry, so that the reading and writing calls can share this code.
    RegisteredFormat Record(const char* operation, const char16_t* name, int32_t zero,
                            const pylo::host::ExtensionList* extensions, int32_t zero2);
};

} // namespace pylohost
