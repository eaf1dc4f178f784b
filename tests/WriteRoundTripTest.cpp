// Writing through the test host and reading back through it: exact length at
// the encoder's output rate, no time offset, tags byte for byte, and the peers
// decode what was written.
#include "FileBytes.h"
#include "HostCommands.h"
#include "Id3Fixture.h"
#include "PcmWave.h"
#include "RunCommand.h"
#include "TempDir.h"
#include "TestPaths.h"
#include "TestSignal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace pylo::test {
namespace {

// One encode-and-decode case. The settings pointer refers to a string literal, so copies of a case
// stay valid.
struct RoundTrip {
    int32_t channels, rate;
    const char* settings;
};

// Runs 40 cases: ten rates, mono and stereo, constant and variable bitrate. The output may have
// another rate than the source, so lengths are compared after scaling and samples against a chirp
// generated anew at the output rate. An ASSERT ends the whole test at the first failing case,
// while an EXPECT lets the remaining ones run.
TEST(WriteRoundTrip, ExactLengthAlignedAndReadableByPeers) {
    // Both strings give all three keys in the order in which the host prints them, because the
    // echoed settings are compared character by character.
    const char* kCbr = "BitsPerSecond:0:128000;CompressionQuality:0:4;CompressionType:0:0;";
    const char* kVbr = "BitsPerSecond:0:128000;CompressionQuality:0:2;CompressionType:0:1;";
    std::vector<RoundTrip> cases;
    for (int32_t rate : {8000, 11025, 16000, 22050, 24000, 32000, 44100, 48000, 88200, 96000}) {
        for (int32_t channels : {1, 2}) {
            cases.push_back({channels, rate, kCbr});
            cases.push_back({channels, rate, kVbr});
        }
    }
    const Chirp chirp{200.0, 3000.0, 0.75, 0.5, 0.02};
    for (const RoundTrip& c : cases) {
        const std::string label =
            std::to_string(c.channels) + " ch " + std::to_string(c.rate) + " Hz " + c.settings;
        // A new directory for each case keeps files of the previous one from being taken for this
        // one's results.
        TempDir dir;
        PcmWave source{c.rate, c.channels, chirp.Sample(c.rate, c.channels)};
        WritePcmWave(dir.File("in.wav"), source, 16);

        const auto encoded = HostEncode(dir.File("in.wav"), dir.File("out.mp3"), c.settings);
        ASSERT_EQ(encoded.exitCode, 0) << label << "\n" << encoded.output;
        EXPECT_EQ(OutputValue(encoded.output, "frames"), std::to_string(source.FrameCount()))
            << label;
        EXPECT_EQ(OutputValue(encoded.output, "settings"), c.settings) << label;

        const auto decoded = HostDecode(dir.File("out.mp3"), dir.File("back.wav"));
        ASSERT_EQ(decoded.exitCode, 0) << label << "\n" << decoded.output;
        const PcmWave back = ReadPcmWave(dir.File("back.wav"));
        // Must hold before the samples are compared: one channel count is passed to BestLag for
        // both the reference and the decoded samples.
        ASSERT_EQ(back.channels, c.channels) << label;
        // Scales the length by the rate actually read back and rounds to the nearest frame, where
        // integer division would cut off. A 1,000-frame source at 22,050 Hz that comes back at
        // 44,100 Hz must have 2,000 frames.
        const auto expectedFrames = static_cast<size_t>(
            std::llround(static_cast<double>(source.FrameCount()) * back.sampleRate / c.rate));
        EXPECT_EQ(back.FrameCount(), expectedFrames) << label << " at " << back.sampleRate;

        // The same chirp sampled at the output rate is the reference.
        const std::vector<float> reference = chirp.Sample(back.sampleRate, c.channels);
        for (int32_t channel = 0; channel < c.channels; ++channel) {
            double peak = 0;
            // The bound is 2 ms expressed in output frames, for example 88 at 44,100 Hz and 96 at
            // 48,000 Hz.
            const int lag =
                BestLag(reference, back.samples, c.channels, channel, back.sampleRate / 500, &peak);
            EXPECT_EQ(lag, 0) << label << " channel " << channel;
            // A lag of 0 proves little if the signals hardly resemble each other, so the match
            // itself must be strong too.
            EXPECT_GT(peak, 0.9) << label << " channel " << channel;
        }
        EXPECT_TRUE(PeersDecodeQuietly(dir.File("out.mp3"), dir.File("peer.wav"))) << label;
    }
}

// The tags come from a separate file that looks like a tagged MP3: an ID3v2 tag, filler and an
// ID3v1 trailer. Both tags must reappear at the ends of the encoded file, with new audio between
// them, for several tag sizes.
TEST(WriteRoundTrip, HostTagsComeOutByteForByte) {
    TempDir dir;
    const Chirp chirp;
    WritePcmWave(dir.File("in.wav"), PcmWave{44100, 2, chirp.Sample(44100, 2)}, 16);
    for (uint32_t body : {16u, 1000u, 5000u}) {
        const std::string label = "tag body " + std::to_string(body);
        const Bytes v2 = Id3v2Tag(Id3v2Spec{3, 0, 0, body});
        const Bytes v1 = Id3v1Trailer("round trip");
        Bytes tagged = v2;
        tagged.insert(tagged.end(), 400, 0xAB); // stands for audio; not copied
        tagged.insert(tagged.end(), v1.begin(), v1.end());
        WriteFileBytes(dir.File("tags.bin"), tagged);

        const auto encoded =
            HostEncode(dir.File("in.wav"), dir.File("out.mp3"),
                       "BitsPerSecond:0:192000;CompressionQuality:0:4;CompressionType:0:0;",
                       " --tags-from " + ShellQuote(dir.File("tags.bin")));
        ASSERT_EQ(encoded.exitCode, 0) << label << "\n" << encoded.output;
        const Bytes file = ReadFileBytes(dir.File("out.mp3"));
        // Keeps the comparisons below inside the file and shows that something lies between the
        // two tags.
        ASSERT_GT(file.size(), v2.size() + v1.size()) << label;
        EXPECT_TRUE(std::equal(v2.begin(), v2.end(), file.begin())) << label;
        EXPECT_TRUE(std::equal(v1.begin(), v1.end(), file.end() - 128)) << label;
        // 0xFF is the first byte of an MPEG frame sync. Filler copied along with the tag would
        // show up here as 0xAB, and padding as 0.
        EXPECT_EQ(file[v2.size()], 0xFF) << label; // the first frame follows the tag

        const auto decoded = HostDecode(dir.File("out.mp3"), dir.File("back.wav"));
        ASSERT_EQ(decoded.exitCode, 0) << label << "\n" << decoded.output;
        EXPECT_EQ(ReadPcmWave(dir.File("back.wav")).FrameCount(), 44100u) << label;
        EXPECT_TRUE(PeersDecodeQuietly(dir.File("out.mp3"), dir.File("peer.wav"))) << label;
    }
}

// Without host tags the file still starts with an ID3v2 tag, and empty settings select the default
// format.
TEST(WriteRoundTrip, EmptyTagWithoutHostChunks) {
    TempDir dir;
    WritePcmWave(dir.File("in.wav"), PcmWave{48000, 1, Chirp{}.Sample(48000, 1)}, 24);
    const auto encoded = HostEncode(dir.File("in.wav"), dir.File("out.mp3"), "");
    ASSERT_EQ(encoded.exitCode, 0) << encoded.output;
    EXPECT_EQ(OutputValue(encoded.output, "description"), "MP3 192 Kbps CBR OFL");
    const Bytes file = ReadFileBytes(dir.File("out.mp3"));
    // The last byte is the tag's size without its 10-byte header: 0x16 is 22, so 22 zero bytes
    // follow and the first frame starts at 10 + 22 = 32.
    const Bytes emptyTag = {'I', 'D', '3', 3, 0, 0, 0, 0, 0, 0x16};
    ASSERT_GT(file.size(), 32u);
    EXPECT_TRUE(std::equal(emptyTag.begin(), emptyTag.end(), file.begin()));
    EXPECT_EQ(std::count(file.begin() + 10, file.begin() + 32, 0), 22);
    EXPECT_EQ(file[32], 0xFF);
}

// Both failures must already show at the begin step, with a message that carries the case's code
// and the full output path.
TEST(WriteRoundTrip, FailuresReportAndLeaveNoFile) {
    TempDir dir;
    WritePcmWave(dir.File("in.wav"), PcmWave{44100, 2, Chirp{}.Sample(44100, 2)}, 16);
    struct Case {
        const char* name;
        std::string out;
        const char* settings;
        const char* code;
    };
    const Case cases[] = {
        {"unwritable path", dir.File("no/such/folder/out.mp3"), "", "2"},
        // Below every stereo row of the encoder; written without negotiation.
        {"refused settings", dir.File("refused.mp3"), "BitsPerSecond:0:8000;", "1"},
    };
    for (const Case& c : cases) {
        const auto encoded = HostEncode(dir.File("in.wav"), c.out, c.settings, " --negotiate no");
        EXPECT_EQ(encoded.exitCode, 1) << c.name << "\n" << encoded.output;
        EXPECT_EQ(OutputValue(encoded.output, "begin-status"), "-1") << c.name;
        EXPECT_EQ(OutputValue(encoded.output, "error-message"),
                  std::string("Error ") + c.code + " creating file " + c.out +
                      ".  The destination may be full or no longer available.")
            << c.name;
        // In the first case even the parent folder is missing, for which exists returns false. The
        // refused settings point into a writable folder, so there the check shows that no file
        // remains.
        EXPECT_FALSE(std::filesystem::exists(c.out)) << c.name;
    }
}

// The file may not grow beyond 4 KiB: the frames cannot all be written, and
// end-write says so instead of leaving a short file behind as a success.
TEST(WriteRoundTrip, FullDestinationFailsTheEndWrite) {
    TempDir dir;
    // The size limit applies only to the command run below, so this input is written in full. That
    // command ignores XFSZ because the signal would by default kill the host; ignored, the
    // oversized write returns an error that the host can report. The limit counts blocks of 512
    // bytes: 8 * 512 = 4,096.
    WritePcmWave(dir.File("in.wav"), PcmWave{44100, 2, Chirp{}.Sample(44100, 2)}, 16);
    // Under the sanitizers the runtime keeps 24 bytes for the exception's
    // thread state, which its leak check would report: that check is off here.
    const auto r = RunCommand("trap '' XFSZ; ulimit -f 8; ASAN_OPTIONS=detect_leaks=0 " +
                                  PyloHost() + " encode " + ShellQuote(dir.File("in.wav")) + " " +
                                  ShellQuote(dir.File("out.mp3")),
                              true);
    EXPECT_EQ(r.exitCode, 1) << r.output;
    // Beginning still succeeds here, so the failure has to surface in the end status and the exit
    // code.
    EXPECT_EQ(OutputValue(r.output, "begin-status"), "0") << r.output;
    EXPECT_EQ(OutputValue(r.output, "end-status"), "-1") << r.output;
}

TEST(PyloHostNegotiate, PrintsTheFittedFormat) {
    struct Case {
        const char* arguments;
        const char* expected;
    };
    // In the first case doubling the rate doubles the length to 2,000 frames, and 2,000 / 44,100 s
    // at 40,000 bytes per second gives the estimated 1,814 bytes. The second gives no length, so
    // length and size are 0. The descriptions hold a backslash and an n, not a line break, which
    // keeps each value on one line.
    const Case cases[] = {
        {"--channels 1 --rate 22050 --length 1000 --settings 'BitsPerSecond:0:320000;'",
         "status: 0\nchannels: 1\nrate: 44100\nlength: 2000\nestimated-size: 1814\n"
         "mime-type: audio/mpeg\nfourcc: MP3 \n"
         "settings: BitsPerSecond:0:320000;CompressionQuality:0:4;CompressionType:0:0;\n"
         "description: MP3 320 Kbps CBR\\nMono\n"},
        {"--channels 4 --rate 96000 --policy 0 --settings 'CompressionType:0:1;'",
         "status: -8\nchannels: 6\nrate: 48000\nlength: 0\nestimated-size: 0\n"
         "mime-type: audio/mpeg\nfourcc: MP3 \n"
         "settings: BitsPerSecond:0:192000;CompressionQuality:0:4;CompressionType:0:1;\n"
         "description: MP3 VBR\\nHighest Quality (48000 Hz), quality similar to 224 Kbps "
         "CBR.\\n5.1\n"},
    };
    for (const Case& c : cases) {
        const auto r = RunCommand(PyloHost() + " negotiate " + c.arguments);
        // The exit code is 0 even for the case with status -8: that status is part of the printed
        // answer.
        EXPECT_EQ(r.exitCode, 0) << c.arguments;
        EXPECT_EQ(r.output, c.expected) << c.arguments;
    }
}

} // namespace
} // namespace pylo::test
