// Wave probe and tag scanners on arbitrary file contents: the chunk scan, the
// "fmt " chunk and the audio data range must stay within the file.
#include "plugin/AudioDataRange.h"
#include "plugin/RiffChunkReader.h"
#include "plugin/WaveFormatReader.h"
#include "zorcore/IMemoryByteStream.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

// The file each input is written to, removed when the run ends.
struct ScratchFile {
    std::string path = "/tmp/pylo-fuzz-wave-" + std::to_string(::getpid()) + ".wav";
    ~ScratchFile() { std::remove(path.c_str()); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const ScratchFile scratch;
    const std::string& path = scratch.path;
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) {
        return 0;
    }
    std::fwrite(data, 1, size, out);
    std::fclose(out);

    const zorcore::File file(zorcore::FromUtf8(path));
    const pylo::RiffChunkReader chunks(file, false);
    for (const pylo::RiffChunkEntry& c : chunks.Chunks()) {
        if (c.dataOffset + c.size > size || c.size == 0 || c.id == 0) {
            std::abort();
        }
    }
    const pylo::WaveFormatInfo info = pylo::WaveFormatReader(file, chunks, false).Format();
    if (info.extraBytes.size() > size) {
        std::abort();
    }

    zorcore::IMemoryByteStream stream(data, size);
    const pylo::AudioDataRange range = pylo::LocateAudioData(stream);
    if (range.start > range.end || range.end > size) {
        std::abort();
    }
    return 0;
}
