// The information parser over arbitrary file contents. The input becomes the
// start of a file that is long enough for its first window to be examined.
#include "mp3info/Mp3InfoParser.h"

#include <cstdint>
#include <cstdio>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> file(data, data + size);
    file.resize(size + 8193, 0);
    std::FILE* f = fmemopen(file.data(), file.size(), "rb");
    if (!f)
        return 0;
    mp3info::Mp3InfoHandle* handle = nullptr;
    if (mp3info::Mp3InfoParser::Create(&handle) == 0) {
        mp3info::Mp3InfoParser::Parse(handle, f);
        const mp3info::Mp3FileInfo* info = mp3info::Mp3InfoParser::GetInfo(handle);
        if (info->mp3Pro && info->outputSampleRate == 0)
            __builtin_trap();
        mp3info::Mp3InfoParser::Destroy(handle);
    }
    std::fclose(f);
    return 0;
}
