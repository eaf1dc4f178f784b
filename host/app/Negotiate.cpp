// negotiate --channels N --rate R [--settings TEXT] [--policy P] [--length F]:
// proposes a format for writing (selector 14) and prints what the module
// made of it.
#include "CommandOptions.h"
#include "pylo/host/PyloEntry.h"

#include "pylohost/HostRequests.h"
#include "zorcore/UString.h"

#include <cstdio>

namespace pylohost::app {

namespace {

// Takes the bytes from the highest down, so 0x41424344 gives "ABCD". The string has four
// characters whatever the code; for code 0 these are NULs, and %s then prints nothing.
std::string FourCCText(uint32_t code) {
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8)
        text += static_cast<char>((code >> shift) & 0xFF);
    return text;
}

} // namespace

int Negotiate(const ModuleLibrary& module, const Args& args) {
    const CommandOptions options("negotiate", args, 0,
                                 {"channels", "rate", "settings", "policy", "length"});
    int32_t channels = 2, rate = 44100, policy = 2;
    int64_t length = 0;
    // Options are checked before the module is started, so bad usage ends with 2 and no module
    // call.
    if (!options.Ok() || !options.Number("channels", channels) || !options.Number("rate", rate) ||
        !options.Number("policy", policy) || !options.Number("length", length))
        return 2;
    // Declared ahead of the session, the format and the negotiation, so it is destroyed after
    // them.
    const StartedModule started(module);
    if (!started.Ok())
        return 1;

    HostSession session;
    HostFileFormat format(session);
    SetExportFormat(format, channels, rate, options);
    // Set after SetExportFormat, so the length given on the command line is the one that is
    // proposed.
    format.length = length;
    HostFormatNegotiation negotiation(session, format);
    negotiation.policy = policy;
    const int32_t status = module.Call(pylo::host::kSelectorNegotiateExportFormat, nullptr,
                                       static_cast<pylo::host::FormatNegotiation*>(&negotiation));

    // The fields are printed whatever the status, read back from the same format and negotiation
    // objects that went into the call.
    std::printf("status: %d\n", status);
    std::printf("channels: %d\n", format.channelCount);
    std::printf("rate: %d\n", format.sampleRate);
    std::printf("length: %lld\n", static_cast<long long>(format.length));
    std::printf("estimated-size: %lld\n", static_cast<long long>(negotiation.estimatedSize));
    std::printf("mime-type: %s\n", format.mimeType.c_str());
    std::printf("fourcc: %s\n", FourCCText(format.fourCC).c_str());
    std::printf("settings: %s\n", LineText(format.settingsText).c_str());
    std::printf("description: %s\n", LineText(negotiation.description).c_str());
    // Status -8 also counts as an answer and exits with 0; the status line still tells it from 0.
    // Any other value, such as -1, exits with 1.
    return status == 0 || status == -8 ? 0 : 1;
}

} // namespace pylohost::app
