#include "LameFiles.h"

#include "TestPaths.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sys/stat.h>

namespace pylo::test {

std::string LameFile(const std::string& name, const std::string& lameOptions, double seconds,
                     unsigned rate, unsigned channels) {
    const std::string dir = BinaryDir() + "/test-fixtures";
    ::mkdir(dir.c_str(), 0755);
    const std::string mp3 = dir + "/" + name + ".mp3";
    struct stat st;
    if (::stat(mp3.c_str(), &st) == 0 && st.st_size > 0)
        return mp3;
    const std::string wav = dir + "/" + name + ".wav";
    const std::string tmp = mp3 + ".part";
    const std::string cmd = "sox -q -n -r " + std::to_string(rate) + " -c " +
                            std::to_string(channels) + " -b 16 '" + wav + "' synth " +
                            std::to_string(seconds) +
                            " sine 440 sine 1250 vol 0.5 && lame --quiet " + lameOptions + " '" +
                            wav + "' '" + tmp + "' && mv '" + tmp + "' '" + mp3 + "'";
    if (std::system(cmd.c_str()) != 0)
        return "";
    std::remove(wav.c_str());
    return mp3;
}

std::vector<uint8_t> ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void WriteWholeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

} // namespace pylo::test
