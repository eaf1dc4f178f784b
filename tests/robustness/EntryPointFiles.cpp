/*
 * Plays the host's side of the plug-in interface, so that tests drive whole files through
 * PyloInterface alone. Each function makes a session first and hands it to every request and
 * format it builds. The begin or open call puts a handle in its request, and the later calls pass
 * that handle back. Statuses go into the result as they come, and the session's error messages are
 * copied into it last, also when the first call failed.
 */
#include "EntryPointFiles.h"

#include "plugin/PyloInterface.h"
#include "pylo/host/PyloEntry.h"
#include "pylohost/HostFileFormat.h"
#include "pylohost/HostRequests.h"
#include "zorcore/UString.h"

#include <algorithm>
#include <cmath>

namespace pylo::test {

EntryWrite WriteThroughEntry(const std::string& path, int32_t channels, int32_t rate,
                             const std::u16string& settings, uint64_t frames) {
    pylohost::HostSession session;
    pylohost::HostFileFormat format(session);
    format.channelCount = channels;
    format.sampleRate = rate;
    format.sampleType = 40;
    format.settingsText = settings;
    pylohost::HostWriteStartRequest start(session, format);
    start.path = zorcore::FromUtf8(path);
    EntryWrite result;
    result.beginStatus = PyloInterface(pylo::host::kSelectorBeginWrite, nullptr,
                                       static_cast<pylo::host::WriteStartRequest*>(&start));
    if (result.beginStatus == 0) {
        // The step is one second of frames, and at least 1 so that the loop moves on when rate is
        // 0. At 44100 Hz, 50000 frames go out as blocks of 44100 and 5900.
        const uint64_t block = static_cast<uint64_t>(std::max(rate, 1));
        std::vector<std::vector<float>> samples(static_cast<size_t>(channels),
                                                std::vector<float>(block));
        // The reference makes each block's status both the stored result and the loop's condition,
        // so the first refusal ends the loop and stays recorded.
        int32_t& status = result.blockStatus;
        for (uint64_t at = 0; at < frames && status == 0; at += block) {
            pylohost::HostSampleBlock piece(session, format);
            piece.position = at;
            piece.frameCount = std::min(block, frames - at);
            for (int32_t c = 0; c < channels; ++c) {
                auto& channel = samples[static_cast<size_t>(c)];
                // The phase comes from the absolute frame at + i, so the sine runs on unbroken
                // across blocks. Channel 0 has 330 Hz, channel 1 has 660 Hz. The whole buffer is
                // filled even for a short last block, where frameCount limits what counts.
                for (uint64_t i = 0; i < block; ++i)
                    channel[i] = static_cast<float>(
                        0.3 * std::sin(6.283185307 * 330.0 * (c + 1) * double(at + i) / rate));
                piece.channels.push_back(channel.data());
            }
            status = PyloInterface(pylo::host::kSelectorWriteSamples, start.writeHandle,
                                   static_cast<pylo::host::SampleBlock*>(&piece));
        }
        // End-write follows a refused block too, since begin-write succeeded and its handle is
        // still open.
        pylohost::HostFileFormat endFormat(session);
        pylohost::HostWriteEndRequest end(session, endFormat);
        result.endStatus = PyloInterface(pylo::host::kSelectorEndWrite, start.writeHandle,
                                         static_cast<pylo::host::WriteEndRequest*>(&end));
    }
    result.errors = session.sink.errors;
    return result;
}

EntryRead ReadThroughEntry(const std::string& path, int32_t block) {
    pylohost::HostSession session;
    pylohost::HostOpenRequest open(session);
    open.path = zorcore::FromUtf8(path);
    EntryRead result;
    result.openStatus = PyloInterface(pylo::host::kSelectorOpenForRead, nullptr,
                                      static_cast<pylo::host::OpenRequest*>(&open));
    if (result.openStatus == 0) {
        pylohost::HostFileFormat format(session);
        PyloInterface(pylo::host::kSelectorDescribeFile, open.readHandle,
                      static_cast<pylo::host::FileFormat*>(&format));
        result.channels = format.channelCount;
        for (;;) {
            pylohost::HostReadRequest request(session);
            request.startFrame = result.frames;
            request.frameCount = block;
            // A negative channel count would become a huge size in the cast, so it is held at 0.
            request.buffers.assign(static_cast<size_t>(std::max(result.channels, 0)),
                                   std::vector<float>(static_cast<size_t>(block)));
            result.readStatus = PyloInterface(pylo::host::kSelectorReadSamples, open.readHandle,
                                              static_cast<pylo::host::ReadRequest*>(&request));
            // The sum is added up block by block and channel by channel. Rounding depends on that
            // order, so exact comparison of two sums needs the same block size.
            for (const auto& channel : request.buffers)
                for (uint64_t i = 0; i < request.framesRead; ++i)
                    result.sumOfSquares += double(channel[i]) * channel[i];
            result.frames += request.framesRead;
            // A short block marks the end. With blocks of 4096, a file of 44100 frames gives ten
            // full ones and then 3140; one of 8192 frames needs a third read that returns none.
            if (result.readStatus != 0 || request.framesRead < static_cast<uint64_t>(block))
                break;
        }
        PyloInterface(pylo::host::kSelectorCloseReader, open.readHandle, nullptr);
    }
    result.errors = session.sink.errors;
    return result;
}

} // namespace pylo::test
