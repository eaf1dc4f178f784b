#pragma once
#include <cstdint>
#include <cstdio>

namespace mp3info {

// What one parse reports (nine unsigned words).
struct Mp3FileInfo {
    uint32_t bitrate = 0;          // bits per second, of the stream or its VBR header
    uint32_t channels = 0;         // of the coded stream
    uint32_t outputChannels = 0;   // SBR output channels when mp3Pro is set
    uint32_t sampleRate = 0;       // of the coded stream
    uint32_t outputSampleRate = 0; // SBR output rate when mp3Pro is set
    uint32_t durationMs = 0;
    uint32_t vbr = 0;       // variable bitrate
    uint32_t vbrHeader = 0; // Xing or VBRI header in the first frame
    uint32_t mp3Pro = 0;    // mp3PRO (SBR) data active in the first decodable frame
};

class Mp3InfoScannerBase;

// The caller's handle: the tag "Mp3I" and the scanner.
struct Mp3InfoHandle {
    char tag[4];
    Mp3InfoScannerBase* object;
};

// The information parser's C-style interface; results are 0 or -1.
namespace Mp3InfoParser {

// Stores a new handle in *handle (null on failure).
int Create(Mp3InfoHandle** handle);
// Scans an open stream positioned at the start of the MP3 data (the start
// of the file, or the body of a wave file's data chunk): the windows start
// there, after an ID3v2 tag found there. The stream's position is left as
// found. 0 on success.
int Parse(Mp3InfoHandle* handle, std::FILE* stream);
// Valid until Destroy; null for an invalid handle.
const Mp3FileInfo* GetInfo(Mp3InfoHandle* handle);
int Destroy(Mp3InfoHandle* handle);
// Fills 80 bytes: the date text in bytes 0-39, the version text in 40-79.
int LibraryInfo(Mp3InfoHandle* handle, char* buffer80);

} // namespace Mp3InfoParser

} // namespace mp3info
