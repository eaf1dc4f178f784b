#pragma once
#include "plugin/RiffChunkReader.h"
#include "plugin/WaveFormatInfo.h"

namespace pylo {

// Fills info from the "fmt " chunk at entry: WAVEFORMAT, WAVEFORMATEX and
// WAVEFORMATEXTENSIBLE. Fields beyond a short body read as 0. A chunk above
// 65,536 bytes gives status 2 and nothing else. When the file cannot be
// opened or read, info is left as it was.
void ReadWaveFormat(const zorcore::File& file, const RiffChunkEntry& entry, bool openFlag,
                    WaveFormatInfo& info);

// The format of a scanned wave file: status 1 when it has no "fmt " chunk.
class WaveFormatReader {
  public:
    WaveFormatReader(const zorcore::File& file, const RiffChunkReader& reader, bool openFlag);
    WaveFormatReader(const zorcore::File& file, const RiffChunkEntry& entry, bool openFlag);

    const WaveFormatInfo& Format() const { return info_; }

  private:
    WaveFormatInfo info_;
};

} // namespace pylo
