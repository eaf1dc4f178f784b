// The rate that each VBR item of the settings dialog names is the rate a file
// written at that quality really has: the dialog's list (pylo-host dialog)
// against files written through the module and read by ffprobe.
#include "RunCommand.h"
#include "TempDir.h"
#include "TestPaths.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace pylo::test;

std::string PyloHost() {
    return ShellQuote(BinaryDir() + "/host/pylo-host");
}

// CompressionType 1 selects VBR, where the quality is what counts. The bitrate is the same for
// every quality, so it cannot explain a difference between the files.
std::string VbrSettings(int quality) {
    return "BitsPerSecond:0:192000;CompressionQuality:0:" + std::to_string(quality) +
           ";CompressionType:0:1;";
}

// "Medium Quality (48000 Hz)" gives "48000".
std::string RateInItem(const std::string& item) {
    // Both searches run from the end, so a parenthesis earlier in the item's name does no harm. An
    // item without a rate gives an empty string, which then fails against the rate that ffprobe
    // prints.
    const size_t open = item.rfind('(');
    const size_t hz = item.rfind(" Hz)");
    return open == std::string::npos || hz == std::string::npos || hz < open
               ? ""
               : item.substr(open + 1, hz - open - 1);
}

std::vector<std::string> ItemLines(const std::string& output) {
    std::vector<std::string> items;
    size_t at = 0;
    // The 6 is the length of "item: ". A last line without a line feed is still taken: end is then
    // npos, the rest of the text is the item, and the next search from npos finds nothing and ends
    // the loop.
    while ((at = output.find("item: ", at)) != std::string::npos) {
        const size_t end = output.find('\n', at);
        items.push_back(output.substr(at + 6, end - at - 6));
        at = end;
    }
    return items;
}

TEST(SettingsDialogRates, EachQualityNamesTheRateItsFileGets) {
    struct Case {
        int channels, rate;
    };
    const TempDir dir;
    // 96000 Hz is above the highest rate that MP3 has, 48000 Hz, so the file must get another rate
    // than its input. The other two inputs have rates that MP3 can hold, one low and one common.
    for (const Case c : {Case{2, 96000}, Case{1, 22050}, Case{2, 44100}}) {
        SCOPED_TRACE(std::to_string(c.channels) + " channels at " + std::to_string(c.rate));
        const std::string wav = dir.File("in.wav");
        ASSERT_TRUE(RunQuiet("sox -R -n -r " + std::to_string(c.rate) + " -c " +
                             std::to_string(c.channels) + " -b 16 " + ShellQuote(wav) +
                             " synth 0.3 sine 440 vol 0.5"));
        // The dialog is opened with VBR settings so that its list holds the qualities rather than
        // bitrates, and it is closed at once, as only the list is wanted.
        const CommandResult dialog = RunCommand(
            PyloHost() + " dialog --settings '" + VbrSettings(4) + "' --channels " +
            std::to_string(c.channels) + " --rate " + std::to_string(c.rate) + " --actions close");
        ASSERT_EQ(dialog.exitCode, 0) << dialog.output;
        const std::vector<std::string> items = ItemLines(dialog.output);
        // This guards items[q] below: one item for each quality from 0 to 4, with the position in
        // the list equal to the CompressionQuality value.
        ASSERT_EQ(items.size(), 5u) << dialog.output;
        for (int q = 0; q < 5; ++q) {
            const std::string mp3 = dir.File("q" + std::to_string(q) + ".mp3");
            ASSERT_TRUE(RunQuiet(PyloHost() + " encode " + ShellQuote(wav) + " " + ShellQuote(mp3) +
                                 " --settings '" + VbrSettings(q) + "' --negotiate no"));
            // The output format leaves out the section wrapper and the key, so ffprobe prints the
            // bare number, and the text up to the first line feed can be compared with the item's
            // rate.
            const CommandResult probe =
                RunCommand("ffprobe -v error -show_entries stream=sample_rate -of "
                           "default=nw=1:nk=1 " +
                           ShellQuote(mp3));
            ASSERT_EQ(probe.exitCode, 0);
            EXPECT_EQ(RateInItem(items[q]), probe.output.substr(0, probe.output.find('\n')))
                << items[q];
        }
    }
}

} // namespace
