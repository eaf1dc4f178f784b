// identify: start the module (selector 0), print who it is and what it reads
// and writes, ask the default write format (13) and its negotiation (14) for
// the MIME type, then shut the module down (2).
#include "Commands.h"
#include "pylo/host/PyloEntry.h"

#include "pylohost/HostRegistrar.h"
#include "pylohost/HostRequests.h"

#include <cstdio>

namespace pylohost::app {
namespace {

// Prints two lines per format, both prefixed with kind, so "read" gives read-format and
// read-extensions. A format without extensions still gets its second line, with nothing after the
// colon.
void PrintFormats(const char* kind, const std::vector<RegisteredFormat>& formats) {
    for (const RegisteredFormat& f : formats) {
        std::string extensions;
        // The separator goes in front of each extension but the first: {"a", "b"} becomes "a b".
        for (const std::string& e : f.extensions)
            extensions += (extensions.empty() ? "" : " ") + e;
        std::printf("%s-format: %s\n%s-extensions: %s\n", kind, f.name.c_str(), kind,
                    extensions.c_str());
    }
}

// Needs a started module. The defaults must succeed before the format is negotiated; otherwise
// status keeps the failure of the first call.
void PrintMimeType(const ModuleLibrary& module, HostSession& session) {
    HostFileFormat format(session);
    HostFormatNegotiation negotiation(session, format);
    int32_t status = module.Call(pylo::host::kSelectorDefaultWriteFormat, nullptr,
                                 static_cast<pylo::host::FileFormat*>(&format));
    if (status == 0)
        status = module.Call(pylo::host::kSelectorNegotiateExportFormat, nullptr,
                             static_cast<pylo::host::FormatNegotiation*>(&negotiation));
    // The text decides here, not the status: a MIME type left in the format is printed even when
    // the negotiation returned an error.
    if (!format.mimeType.empty())
        std::printf("mime-type: %s\n", format.mimeType.c_str());
    else
        std::printf("mime-type: unknown (negotiation status %d)\n", status);
}

} // namespace

int Identify(const ModuleLibrary& module, const Args&) {
    HostSession session;
    HostRegistrar registrar(session);
    const int32_t status = module.Call(pylo::host::kSelectorStartup, nullptr,
                                       static_cast<pylo::host::PlugInRegistrar*>(&registrar));
    // Shutdown is called only for a module whose start-up returned 0, as in ReadSession's
    // destructor.
    if (status != 0) {
        std::fprintf(stderr, "error: start-up status %d\n", status);
        return 1;
    }
    std::printf("interface-version: %d.%d\n", registrar.versionMajor, registrar.versionMinor);
    std::printf("plugin-name: %s\n", registrar.name.c_str());
    std::printf("class-id: %s\n", registrar.classId.c_str());
    PrintFormats("read", registrar.readFormats);
    PrintFormats("write", registrar.writeFormats);
    PrintMimeType(module, session);
    // The exit code comes from the shutdown alone; a failed negotiation is merely printed.
    return module.Call(pylo::host::kSelectorShutdown, nullptr, nullptr) == 0 ? 0 : 1;
}

} // namespace pylohost::app
