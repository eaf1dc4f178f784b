/*
 * Finds the byte range of the audio between a leading ID3v2 tag and an ID3v1 trailer. The trailer
 * is measured first because the tag is checked against range.end.
 */
#include "plugin/AudioDataRange.h"

#include "Id3TagScan.h"
#include "zorcore/StreamException.h"

namespace pylo {

AudioDataRange LocateAudioData(zorcore::IByteStream& stream) {
    AudioDataRange range;
    uint64_t size = 0;
    try {
        size = stream.Length();
    } catch (const zorcore::StreamException&) {
        return range;
    }
    FindId3v1Trailer(stream, range.id3v1Length);
    range.end = size - range.id3v1Length;

    uint64_t tagLength = 0;
    int32_t major = 0;
    int32_t revision = 0;
    ParseId3v2Header(stream, tagLength, major, revision);
    // A tag that runs past range.end is ignored; one that ends exactly there leaves an empty
    // range.
    if (tagLength > 0 && tagLength <= range.end) {
        range.id3v2Length = tagLength;
        range.id3v2Major = major;
        range.id3v2Revision = revision;
        range.start = tagLength;
    }
    return range;
}

} // namespace pylo
