#pragma once

namespace pylo {

// Who the module is, as it tells the host at start-up.
constexpr const char* kPlugInClassId = "6F3A2C9E-51D7-4B08-A4E2-9C17D35B80F4";
constexpr const char* kPlugInNameText =
    "$$$/PyloPlugIns/PyloMp3/PlugInName=Tessaly Mp3 Pylo plug-in";
constexpr const char* kFormatNameText = "$$$/PyloPlugIns/PyloMp3/FormatMp3=MP3 Audio";
constexpr const char* kFormatExtension = "mp3";

} // namespace pylo
