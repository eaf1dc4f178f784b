#pragma once
#include "FileBytes.h"

#include <string>

namespace pylo::test {

// A test stream made by the peers: `seconds` of the sox synth effects
// `synth`, 16-bit at `rate` with `channels`, encoded by the `lame` command
// with `lameOptions`.
struct LameFileSpec {
    std::string name; // the file's name in the folder, without ".mp3"
    std::string lameOptions;
    double seconds = 3.0;
    unsigned rate = 44100;
    unsigned channels = 2;
    std::string synth = "sine 440 sine 1250 vol 0.5";
};

// Makes the stream once per name and spec in `folder` (the build tree's
// test-fixtures folder when empty; a file made from other settings under the
// same name is not taken) and returns its path, "" when the tools failed.
// Programs that make the same file at once do not disturb each other.
std::string LameFile(const LameFileSpec& spec, const std::string& folder = "");

// The same with the default signal, in the build tree.
std::string LameFile(const std::string& name, const std::string& lameOptions, double seconds = 3.0,
                     unsigned rate = 44100, unsigned channels = 2);

// The bytes of the stream; empty when the tools failed.
Bytes LameStream(const LameFileSpec& spec, const std::string& folder = "");

} // namespace pylo::test
