#pragma once
#include "RunCommand.h"

#include <string>

namespace pylo::test {

// The built pylo-host, quoted for the shell.
std::string PyloHost();

// The value of a "key: value" line of a command's output, or "".
std::string OutputValue(const std::string& output, const std::string& key);

// pylo-host encode IN OUT --settings TEXT, and `extra` arguments, standard
// error merged.
CommandResult HostEncode(const std::string& in, const std::string& out, const std::string& settings,
                         const std::string& extra = "");
// pylo-host decode IN OUT.wav, standard error merged.
CommandResult HostDecode(const std::string& in, const std::string& out);

// True when libmpg123 (writing a wave to `scratch`) and ffmpeg both decode the
// file without a message.
bool PeersDecodeQuietly(const std::string& mp3, const std::string& scratch);

} // namespace pylo::test
