/*
 * Makes MP3 fixtures with sox and lame and keeps them on disk for later runs. The file name joins
 * the spec's name with a hash of its other settings, so a changed setting leads to a new file and
 * an unchanged one finds the old. LameStream and the short form of LameFile both go through the
 * main LameFile, and an empty path tells of failure.
 */
#include "LameFiles.h"

#include "RunCommand.h"
#include "TestPaths.h"

#include <cstdio>
#include <filesystem>
#include <unistd.h>

namespace pylo::test {

namespace {

// FNV-1a of the settings, so that a file's name says what it was made from.
std::string SettingsTag(const LameFileSpec& spec) {
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.6f", spec.seconds);
    // The bars keep neighbouring fields apart, so that different settings don't run together into
    // the same text.
    const std::string text = spec.lameOptions + "|" + seconds + "|" + std::to_string(spec.rate) +
                             "|" + std::to_string(spec.channels) + "|" + spec.synth;
    uint32_t hash = 2166136261u;
    for (unsigned char c : text)
        hash = (hash ^ c) * 16777619u;
    // Eight hex digits and the closing zero.
    char tag[9];
    std::snprintf(tag, sizeof tag, "%08x", hash);
    return tag;
}

} // namespace

std::string LameFile(const LameFileSpec& spec, const std::string& folder) {
    namespace fs = std::filesystem;
    const fs::path dir =
        folder.empty() ? fs::path(BinaryDir()) / "test-fixtures" : fs::path(folder);
    std::error_code ignored;
    fs::create_directories(dir, ignored);
    const fs::path mp3 = dir / (spec.name + "-" + SettingsTag(spec) + ".mp3");
    // An empty file doesn't count as made and is built again.
    if (fs::exists(mp3) && fs::file_size(mp3, ignored) > 0)
        return mp3.string();
    // Made under names of this process and moved into place whole.
    const std::string own = "." + std::to_string(::getpid());
    const std::string wav = mp3.string() + own + ".wav";
    const std::string part = mp3.string() + own + ".part";
    // lame runs only if sox succeeded. The options and the synth text are left unquoted so that
    // the shell splits them into arguments, and -R keeps sox's random numbers the same from run to
    // run.
    const bool made = RunQuiet("sox -q -R -n -r " + std::to_string(spec.rate) + " -c " +
                               std::to_string(spec.channels) + " -b 16 " + ShellQuote(wav) +
                               " synth " + std::to_string(spec.seconds) + " " + spec.synth) &&
                      RunQuiet("lame --quiet " + spec.lameOptions + " " + ShellQuote(wav) + " " +
                               ShellQuote(part));
    fs::remove(wav, ignored);
    if (!made) {
        fs::remove(part, ignored);
        return "";
    }
    // Both names are in one folder, so the rename replaces the target in one step and other
    // programs see a whole file or none. It also resets `ignored`, which is why the next line can
    // test it.
    fs::rename(part, mp3, ignored);
    return ignored ? "" : mp3.string();
}

std::string LameFile(const std::string& name, const std::string& lameOptions, double seconds,
                     unsigned rate, unsigned channels) {
    LameFileSpec spec;
    spec.name = name;
    spec.lameOptions = lameOptions;
    spec.seconds = seconds;
    spec.rate = rate;
    spec.channels = channels;
    return LameFile(spec);
}

Bytes LameStream(const LameFileSpec& spec, const std::string& folder) {
    const std::string path = LameFile(spec, folder);
    return path.empty() ? Bytes() : ReadFileBytesOrEmpty(path);
}

} // namespace pylo::test
