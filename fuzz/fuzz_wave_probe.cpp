// Wave probe and tag scanners on arbitrary file contents: the chunk scan, the
// "fmt " chunk and the audio data range must stay within the file. The chunk
// walk also meets long files: the input followed by gigabytes of zeros.
#include "../tests/support/ZeroTailStream.h"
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

    // The same bytes followed by gigabytes of zeros, when the last byte is
    // 0xF0 or above: the walk over the tail must stay bounded and in the file.
    if (size > 0 && data[size - 1] >= 0xF0) {
        const uint64_t length = size + (uint64_t{data[size - 1] - 0xEFu} << 30);
        pylo::test::ZeroTailStream tail(std::vector<uint8_t>(data, data + size), length);
        pylo::RiffChunkReader walked(file, false);
        walked.ScanStream(tail);
        if (tail.Reads() > 2 * pylo::RiffChunkReader::kMaxChunkHeaders + 3) {
            std::abort();
        }
        for (const pylo::RiffChunkEntry& c : walked.Chunks()) {
            if (c.dataOffset + c.size > length) {
                std::abort();
            }
        }
    }

    zorcore::IMemoryByteStream stream(data, size);
    const pylo::AudioDataRange range = pylo::LocateAudioData(stream);
    if (range.start > range.end || range.end > size) {
        std::abort();
    }
    return 0;
}
