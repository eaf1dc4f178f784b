// Exceptions raised while a file is opened for reading or while the output
// file is created become the operations' failure results, whatever their
// type; the framework's own errors (its contract error) still reach the host.
#include "../../plugin/tests/SettingsText.h"
#include "AllocationFault.h"
#include "EntryPointFiles.h"
#include "FileBytes.h"
#include "TempDir.h"
#include "plugin/PyloMp3Decoder.h"
#include "zorcore/Contract.h"
#include "zorcore/Error.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <new>
#include <stdexcept>

namespace pylo::test {
namespace {

// The raisers are plain functions without captures because FaultCase holds them as function
// pointers.
[[noreturn]] void RaiseOutOfMemory() {
    throw std::bad_alloc();
}
[[noreturn]] void RaiseOtherError() {
    throw std::length_error("injected");
}
[[noreturn]] void RaiseContractError() {
    zorcore::InputContractViolation("injected", "FaultInjectionTest", __LINE__);
}

// One exception to inject. leavesTheCall is true when it must pass out through the entry point to
// the caller, and false when the call must turn it into a failure status and a message.
struct FaultCase {
    const char* name;
    void (*raise)();
    bool leavesTheCall;
};
const FaultCase kFaults[] = {{"out of memory", RaiseOutOfMemory, false},
                             {"another std::exception", RaiseOtherError, false},
                             {"the framework's contract error", RaiseContractError, true}};

// The output stream's buffer, allocated when the output file is opened.
constexpr size_t kOutputStreamBuffer = 1048576;

// The input is written before any fault exists, so only the read can meet one. Every kind of
// exception is then tried on that same file.
TEST(FaultInjection, AnExceptionWhileOpeningForReadIsAFailedOpen) {
    TempDir dir;
    const std::string path = dir.File("in.mp3");
    ASSERT_EQ(WriteThroughEntry(path, 2, 44100, SettingsText(128000, 0, 4), 44100).endStatus, 0);
    for (const FaultCase& c : kFaults) {
        SCOPED_TRACE(c.name);
        // A fresh result starts with openStatus at -100, so the -1 expected below can only come
        // from a call that returned.
        EntryRead read;
        // The size selects the allocation to fail: the decoder's priming buffer, which is
        // requested while the file is opened.
        AllocationFault fault(PyloMp3Decoder::kPrimingBytes, c.raise);
        if (c.leavesTheCall) {
            EXPECT_THROW(ReadThroughEntry(path), zorcore::Error);
        } else {
            EXPECT_NO_THROW(read = ReadThroughEntry(path));
            EXPECT_EQ(read.openStatus, -1);
            EXPECT_EQ(read.errors, std::vector<std::string>{"Unable to initialize for decoding."});
        }
        // Shows that the exception was really raised. If the buffer's size changed and no
        // allocation matched, this would point to the fault and not to the error handling.
        EXPECT_TRUE(fault.Fired());
    }
    // The last fault ended with the loop. A full read of all 44100 frames now shows that the
    // failed opens left neither the file nor the decoder unusable.
    const EntryRead clean = ReadThroughEntry(path);
    EXPECT_EQ(clean.openStatus, 0);
    EXPECT_EQ(clean.frames, 44100u);
}

TEST(FaultInjection, AnExceptionWhileCreatingTheOutputFileIsAFailedBeginWrite) {
    for (const FaultCase& c : kFaults) {
        SCOPED_TRACE(c.name);
        // Each case gets a folder of its own, so the count of entries at the end isn't affected by
        // the case before.
        TempDir dir;
        const std::string path = dir.File("out.mp3");
        // An older file of 100 bytes, each of value 3, stands at the destination so that a failed
        // begin-write can be seen to leave it alone.
        WriteFileBytes(path, Bytes(100, 3));
        EntryWrite write;
        {
            // The inner scope ends the fault before the checks below read the file and list the
            // folder.
            AllocationFault fault(kOutputStreamBuffer, c.raise);
            if (c.leavesTheCall) {
                EXPECT_THROW(WriteThroughEntry(path, 2, 44100, SettingsText(128000, 0, 4), 1000),
                             zorcore::Error);
            } else {
                EXPECT_NO_THROW(
                    write = WriteThroughEntry(path, 2, 44100, SettingsText(128000, 0, 4), 1000));
                EXPECT_EQ(write.beginStatus, -1);
                EXPECT_EQ(write.errors,
                          std::vector<std::string>{"Error 2 creating file " + path +
                                                   ".  The destination may be full or no longer "
                                                   "available."});
            }
            EXPECT_TRUE(fault.Fired());
        }
        EXPECT_EQ(ReadFileBytes(path), Bytes(100, 3));
        // One entry means that just the old file is there and no partly made output was left
        // beside it.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()),
                                std::filesystem::directory_iterator()),
                  1);
    }
}

} // namespace
} // namespace pylo::test
