#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace mp3tool {

// Reads the audio bytes of a file: everything between its ID3v2 tag and its
// ID3v1 trailer, located as the module's reader locates them. False when the
// file cannot be read.
bool ReadAudioData(const std::string& path, std::vector<uint8_t>& audio);

} // namespace mp3tool
