/*
 * Loads a whole file into memory and copies out the part that LocateAudioData reports as audio.
 */
#include "AudioData.h"

#include "plugin/AudioDataRange.h"
#include "zorcore/IMemoryByteStream.h"

#include <fstream>
#include <iterator>

namespace mp3tool {

bool ReadAudioData(const std::string& path, std::vector<uint8_t>& audio) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), {});
    if (in.bad())
        return false;
    zorcore::IMemoryByteStream stream(file);
    const pylo::AudioDataRange range = pylo::LocateAudioData(stream);
    // Replaces the previous contents of the output; the earlier returns leave it untouched, so
    // callers must check the result first.
    audio.assign(file.begin() + static_cast<std::ptrdiff_t>(range.start),
                 file.begin() + static_cast<std::ptrdiff_t>(range.start + range.Length()));
    return true;
}

} // namespace mp3tool
