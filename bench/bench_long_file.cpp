// A 20-minute 320 kbit/s file (made once with sox and lame under
// build/bench-data): what a read of 4,096 sample frames at 95 % costs against
// a full decode, in-process through the module (after a full decode, so
// behind the current frame, and right after opening, so far ahead) and as
// `pylo-host decode --start`; and the peak memory of `mp3tool decode` and of
// `pylo-host encode` on 20 minutes. One run each.
#include "BenchCommands.h"
#include "LameFiles.h"
#include "RunCommand.h"
#include "plugin/PyloInterface.h"
#include "pylo/host/PyloEntry.h"
#include "pylohost/HostFileFormat.h"
#include "pylohost/HostRequests.h"
#include "zorcore/UString.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using pylo::bench::Since;
using pylo::test::RunCommand;
using pylo::test::ShellQuote;

constexpr int kSeconds = 1200;
constexpr int32_t kReadFrames = 4096;

// One file read in-process through the entry point: open (5), describe (6),
// reads (7), close (12).
class ModuleRead {
  public:
    explicit ModuleRead(const std::string& path) {
        open_.path = zorcore::FromUtf8(path);
        ok_ = PyloInterface(pylo::host::kSelectorOpenForRead, nullptr,
                            static_cast<pylo::host::OpenRequest*>(&open_)) == 0 &&
              PyloInterface(pylo::host::kSelectorDescribeFile, open_.readHandle,
                            static_cast<pylo::host::FileFormat*>(&format_)) == 0;
    }
    ~ModuleRead() {
        if (open_.readHandle)
            PyloInterface(pylo::host::kSelectorCloseReader, open_.readHandle, nullptr);
    }
    bool Ok() const { return ok_; }
    // Frames delivered from `start`, or -1 on a failed read.
    int64_t Read(uint64_t start, int32_t count) {
        pylohost::HostReadRequest r(session_);
        r.startFrame = start;
        r.frameCount = count;
        r.buffers.assign(static_cast<size_t>(format_.channelCount),
                         std::vector<float>(static_cast<size_t>(count)));
        if (PyloInterface(pylo::host::kSelectorReadSamples, open_.readHandle,
                          static_cast<pylo::host::ReadRequest*>(&r)) != 0)
            return -1;
        return static_cast<int64_t>(r.framesRead);
    }
    // Reads everything in blocks; the number of sample frames, or -1.
    int64_t ReadAll() {
        uint64_t position = 0;
        for (;;) {
            const int64_t got = Read(position, kReadFrames);
            if (got < 0)
                return -1;
            position += static_cast<uint64_t>(got);
            if (got < kReadFrames)
                return static_cast<int64_t>(position);
        }
    }

  private:
    pylohost::HostSession session_;
    pylohost::HostOpenRequest open_{session_};
    pylohost::HostFileFormat format_{session_};
    bool ok_ = false;
};

// The peak resident size of the command in KiB as /usr/bin/time reports it
// (its own fork is small), or -1 when the command fails.
long PeakKib(const std::string& command) {
    const auto r = RunCommand("/usr/bin/time -f 'peak_kib %M' " + command + " 2>&1 > /dev/null");
    const size_t at = r.output.rfind("peak_kib ");
    if (r.exitCode != 0 || at == std::string::npos)
        return -1;
    return std::stol(r.output.substr(at + 9));
}

double SecondsOf(const std::string& command) {
    const double seconds = pylo::bench::Time(command);
    if (seconds < 0)
        std::fprintf(stderr, "failed: %s\n", command.c_str());
    return seconds;
}

} // namespace

int main() {
    const fs::path build = pylo::bench::BuildDir();
    const fs::path dir = build / "bench-data";
    fs::create_directories(dir);
    // 20 minutes of a sweep and a tone, as an MP3 file and as a wave file.
    const std::string signal = "sine 100-8000 sine 440 vol 0.5";
    const std::string mp3 = pylo::test::LameFile(
        {"long_320", "-b 320", double(kSeconds), 44100, 2, signal}, dir.string());
    const std::string wav = (dir / "long.wav").string();
    if (mp3.empty()) {
        std::fprintf(stderr, "bench_long_file: could not make the stream\n");
        return 1;
    }
    std::printf("stream: %d s, 44100 Hz stereo, 320 kbit/s\n", kSeconds);
    std::fflush(stdout);

    // In-process: a full decode, then the read behind it, then a fresh open.
    ModuleRead full(mp3);
    if (!full.Ok())
        return 1;
    auto start = std::chrono::steady_clock::now();
    const int64_t frames = full.ReadAll();
    const double fullSeconds = Since(start);
    if (frames <= 0)
        return 1;
    const uint64_t at = static_cast<uint64_t>(frames) / 100 * 95;
    start = std::chrono::steady_clock::now();
    const bool behindOk = full.Read(at, kReadFrames) == kReadFrames;
    const double behind = Since(start);
    start = std::chrono::steady_clock::now();
    ModuleRead fresh(mp3);
    const bool aheadOk = fresh.Ok() && fresh.Read(at, kReadFrames) == kReadFrames;
    const double ahead = Since(start);
    if (!behindOk || !aheadOk)
        return 1;
    std::printf("full decode in-process: %.3f s\n", fullSeconds);
    std::printf("read at 95 %% behind the current frame: %.4f s\n", behind);
    std::printf("read at 95 %% after opening: %.4f s\n", ahead);
    std::printf("ratio behind / full decode: %.4f\n", behind / fullSeconds);
    std::printf("ratio after opening / full decode: %.4f\n", ahead / fullSeconds);

    // Whole processes, as the host reads.
    const std::string host = ShellQuote((build / "host" / "pylo-host").string());
    const double hostFull = SecondsOf(host + " decode " + ShellQuote(mp3) + " " +
                                      ShellQuote((dir / "long.wav.out").string()));
    const double hostPart = SecondsOf(
        host + " decode " + ShellQuote(mp3) + " " + ShellQuote((dir / "part.wav").string()) +
        " --start " + std::to_string(at) + " --frames " + std::to_string(kReadFrames));
    fs::remove(dir / "long.wav.out");
    if (hostFull < 0 || hostPart < 0)
        return 1;
    std::printf("pylo-host decode: %.3f s\n", hostFull);
    std::printf("pylo-host decode --start 95 %% --frames %d: %.3f s\n", kReadFrames, hostPart);
    std::printf("ratio pylo-host part / whole: %.4f\n", hostPart / hostFull);

    // Peak memory of the streaming commands.
    const long decodeKib = PeakKib(ShellQuote((build / "tools" / "mp3tool").string()) + " decode " +
                                   ShellQuote(mp3) + " " + ShellQuote((dir / "long.f32").string()));
    fs::remove(dir / "long.f32");
    if (RunCommand("sox -q -R -n -r 44100 -c 2 -b 16 " + ShellQuote(wav) + " synth " +
                   std::to_string(kSeconds) + " " + signal)
            .exitCode != 0)
        return 1;
    const long encodeKib =
        PeakKib(host + " encode " + ShellQuote(wav) + " " +
                ShellQuote((dir / "long_encoded.mp3").string()) +
                " --settings 'BitsPerSecond:0:128000;CompressionQuality:0:4;CompressionType:0:0;'");
    fs::remove(wav);
    fs::remove(dir / "long_encoded.mp3");
    if (decodeKib < 0 || encodeKib < 0) {
        std::fprintf(stderr, "bench_long_file: a memory run failed\n");
        return 1;
    }
    std::printf("mp3tool decode peak memory: %.1f MiB\n", decodeKib / 1024.0);
    std::printf("pylo-host encode peak memory: %.1f MiB\n", encodeKib / 1024.0);
    return 0;
}
