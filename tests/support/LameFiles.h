#pragma once
#include <string>

namespace pylo::test {

// Encodes `seconds` of a two-tone signal made by sox with the `lame` command
// and the given options; the file lands in the build tree and is made once
// per name. Returns its path ("" when the tools failed).
std::string LameFile(const std::string& name, const std::string& lameOptions, double seconds = 3.0,
                     unsigned rate = 44100, unsigned channels = 2);

} // namespace pylo::test
