// Files read and written on several threads at once, each thread with files
// of its own: every result is the one the same work gives on one thread.
// `make test-tsan` runs this program built with ThreadSanitizer, so that any
// data race between the threads fails it.
#include "../../plugin/tests/SettingsText.h"
#include "EntryPointFiles.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>

namespace pylo::test {
namespace {

struct FileSpec {
    const char* name;
    int32_t channels, rate;
    std::u16string settings;
    uint64_t frames;
};

TEST(ConcurrentFiles, ReadersAndWritersOnThreadsOfTheirOwn) {
    TempDir dir;
    const FileSpec inputs[] = {{"mono.mp3", 1, 32000, SettingsText(64000, 0, 4), 40000},
                               {"stereo.mp3", 2, 44100, SettingsText(128000, 0, 4), 50000},
                               {"vbr.mp3", 2, 48000, SettingsText(128000, 1, 2), 45000}};
    const FileSpec outputs[] = {{"out1.mp3", 2, 44100, SettingsText(192000, 0, 4), 44100},
                                {"out2.mp3", 1, 22050, SettingsText(32000, 0, 4), 30000}};
    // The inputs are written here, but nothing is read before the threads
    // start: whatever reading sets up on first use, the threads meet there.
    for (const FileSpec& f : inputs) {
        const EntryWrite w =
            WriteThroughEntry(dir.File(f.name), f.channels, f.rate, f.settings, f.frames);
        ASSERT_TRUE(w.blockStatus == 0 && w.endStatus == 0) << f.name;
    }

    std::promise<void> go;
    const std::shared_future<void> start = go.get_future().share();
    constexpr int kReadsPerFile = 2;
    std::vector<EntryRead> reads(std::size(inputs) * kReadsPerFile);
    std::vector<EntryWrite> writes(std::size(outputs));
    std::vector<std::thread> threads;
    for (size_t i = 0; i < reads.size(); ++i)
        threads.emplace_back([&, i] {
            start.wait();
            reads[i] = ReadThroughEntry(dir.File(inputs[i / kReadsPerFile].name));
        });
    for (size_t i = 0; i < writes.size(); ++i)
        threads.emplace_back([&, i] {
            start.wait();
            const FileSpec& f = outputs[i];
            writes[i] =
                WriteThroughEntry(dir.File(f.name), f.channels, f.rate, f.settings, f.frames);
        });
    go.set_value();
    for (std::thread& t : threads)
        t.join();

    for (size_t i = 0; i < reads.size(); ++i) {
        const FileSpec& f = inputs[i / kReadsPerFile];
        EXPECT_EQ(reads[i].openStatus, 0) << f.name;
        EXPECT_EQ(reads[i].readStatus, 0) << f.name;
        EXPECT_EQ(reads[i].channels, f.channels) << f.name;
        EXPECT_EQ(reads[i].frames, f.frames) << f.name;
        EXPECT_EQ(reads[i].sumOfSquares, reads[i - i % kReadsPerFile].sumOfSquares) << f.name;
        EXPECT_GT(reads[i].sumOfSquares, 0.0) << f.name;
    }
    for (size_t i = 0; i < writes.size(); ++i) {
        const FileSpec& f = outputs[i];
        EXPECT_EQ(writes[i].beginStatus, 0) << f.name;
        EXPECT_EQ(writes[i].blockStatus, 0) << f.name;
        EXPECT_EQ(writes[i].endStatus, 0) << f.name;
        const EntryRead back = ReadThroughEntry(dir.File(f.name));
        EXPECT_EQ(back.frames, f.frames) << f.name;
        EXPECT_EQ(back.channels, f.channels) << f.name;
    }
}

} // namespace
} // namespace pylo::test
