#pragma once
#include <string>
#include <vector>

namespace mp3tool {

using Args = std::vector<std::string>;

// Each command prints `key: value` lines on standard output and returns the
// process exit code; errors go to standard error.
struct Command {
    const char* name;
    const char* usage;
    int (*run)(const Args& args);
};

// The table in main.cpp lists every command.
int CoreDecode(const Args& args);
int StreamInfo(const Args& args);
int FileInfo(const Args& args);
int Decode(const Args& args);
int Encode(const Args& args);

} // namespace mp3tool
