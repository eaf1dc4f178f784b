// Wave probe and tag scanners on arbitrary file contents: the chunk scan, the
// "fmt " chunk and the audio data range must stay within the file. The last
// input byte also extends the file with up to 16 GiB of zeros (a sparse
// tail), so that the chunk walk meets long files; the run's timeout then
// catches a walk that is not bounded.
#include "plugin/AudioDataRange.h"
#include "plugin/RiffChunkReader.h"
#include "plugin/WaveFormatReader.h"
#include "zorcore/IMemoryByteStream.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

// Zeros appended to an input: its last byte times 64 MiB.
uint64_t ZeroTailLength(const uint8_t* data, size_t size) {
    return size == 0 ? 0 : uint64_t{data[size - 1]} << 26;
}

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
    const uint64_t length = size + ZeroTailLength(data, size);
    if (::truncate(path.c_str(), static_cast<off_t>(length)) != 0) {
        return 0;
    }

    const zorcore::File file(zorcore::FromUtf8(path));
    const pylo::RiffChunkReader chunks(file, false);
    for (const pylo::RiffChunkEntry& c : chunks.Chunks()) {
        if (c.dataOffset + c.size > length || c.size == 0 || c.id == 0) {
            std::abort();
        }
    }
    const pylo::WaveFormatInfo info = pylo::WaveFormatReader(file, chunks, false).Format();
    if (info.extraBytes.size() > length) {
        std::abort();
    }

    zorcore::IMemoryByteStream stream(data, size);
    const pylo::AudioDataRange range = pylo::LocateAudioData(stream);
    if (range.start > range.end || range.end > size) {
        std::abort();
    }
    return 0;
}
