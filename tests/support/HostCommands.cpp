/*
 * Builds shell command lines for pylo-host and the peer decoders and runs them through RunCommand.
 * Paths and settings are quoted, so spaces in them do no harm.
 */
#include "HostCommands.h"

#include "TestPaths.h"

#include <map>

namespace pylo::test {

std::string PyloHost() {
    return ShellQuote(BinaryDir() + "/host/pylo-host");
}

std::string OutputValue(const std::string& output, const std::string& key) {
    const std::map<std::string, std::string> keys = KeyValueLines(output);
    const auto found = keys.find(key);
    return found == keys.end() ? "" : found->second;
}

// `extra` is appended as it stands, unquoted, so it must begin with a space and may hold several
// arguments.
CommandResult HostEncode(const std::string& in, const std::string& out, const std::string& settings,
                         const std::string& extra) {
    return RunCommand(PyloHost() + " encode " + ShellQuote(in) + " " + ShellQuote(out) +
                          " --settings " + ShellQuote(settings) + extra,
                      true);
}

CommandResult HostDecode(const std::string& in, const std::string& out) {
    return RunCommand(PyloHost() + " decode " + ShellQuote(in) + " " + ShellQuote(out), true);
}

// A zero exit code isn't enough, since both decoders can complain and still finish; their output
// must be empty too. ffmpeg's messages are merged by the 2>&1 in its own command.
bool PeersDecodeQuietly(const std::string& mp3, const std::string& scratch) {
    const auto mpg123 =
        RunCommand("mpg123 -q -w " + ShellQuote(scratch) + " " + ShellQuote(mp3), true);
    const auto ffmpeg =
        RunCommand("ffmpeg -nostdin -v error -i " + ShellQuote(mp3) + " -f null - 2>&1", false);
    return mpg123.exitCode == 0 && mpg123.output.empty() && ffmpeg.exitCode == 0 &&
           ffmpeg.output.empty();
}

} // namespace pylo::test
