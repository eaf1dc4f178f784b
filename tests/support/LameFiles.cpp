#include "LameFiles.h"

#include "RunCommand.h"
#include "TestPaths.h"

#include <filesystem>

namespace pylo::test {

std::string LameFile(const std::string& name, const std::string& lameOptions, double seconds,
                     unsigned rate, unsigned channels) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(BinaryDir()) / "test-fixtures";
    std::error_code ignored;
    fs::create_directories(dir, ignored);
    const fs::path mp3 = dir / (name + ".mp3");
    if (fs::exists(mp3) && fs::file_size(mp3, ignored) > 0)
        return mp3.string();
    const std::string wav = (dir / (name + ".wav")).string();
    const std::string part = mp3.string() + ".part";
    const bool made =
        RunQuiet("sox -q -R -n -r " + std::to_string(rate) + " -c " + std::to_string(channels) +
                 " -b 16 " + ShellQuote(wav) + " synth " + std::to_string(seconds) +
                 " sine 440 sine 1250 vol 0.5") &&
        RunQuiet("lame --quiet " + lameOptions + " " + ShellQuote(wav) + " " + ShellQuote(part));
    fs::remove(wav, ignored);
    if (!made)
        return "";
    fs::rename(part, mp3, ignored);
    return ignored ? "" : mp3.string();
}

} // namespace pylo::test
