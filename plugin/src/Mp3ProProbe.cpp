// Whether a file carries mp3PRO data, by the information parser on a second
// opening of the file.
#include "mp3info/Mp3InfoParser.h"
#include "plugin/PyloMp3Decoder.h"
#include "zorcore/File.h"

#include <cstdio>
#include <sys/types.h>

namespace pylo {

bool IsMp3ProFile(const zorcore::UString& path, uint64_t audioStart) {
    std::FILE* file = std::fopen(zorcore::File(path).NativePath().c_str(), "rb");
    if (!file)
        return false;
    if (fseeko(file, static_cast<off_t>(audioStart), SEEK_SET) != 0) {
        std::fclose(file);
        return false;
    }
    bool mp3Pro = false;
    mp3info::Mp3InfoHandle* parser = nullptr;
    if (mp3info::Mp3InfoParser::Create(&parser) == 0 && parser) {
        mp3info::Mp3InfoParser::Parse(parser, file);
        const mp3info::Mp3FileInfo* info = mp3info::Mp3InfoParser::GetInfo(parser);
        mp3Pro = info && info->mp3Pro != 0;
        mp3info::Mp3InfoParser::Destroy(parser);
    }
    std::fclose(file);
    return mp3Pro;
}

} // namespace pylo
