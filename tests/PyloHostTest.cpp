// The test host's commands, run as a program against the built module.
#include "RunCommand.h"
#include "TempDir.h"
#include "TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using pylo::test::RunCommand;

std::string PyloHost() {
    return pylo::test::ShellQuote(pylo::test::BinaryDir() + "/host/pylo-host");
}

} // namespace

TEST(PyloHost, IdentifyPrintsTheModulesIdentity) {
    const auto r = RunCommand(PyloHost() + " identify");
    // Everything before the mime-type line is compared as one text, which pins the order of the
    // lines too. If that line were missing, find would give npos and the whole output would be
    // compared; the last check then names the missing line.
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.output.substr(0, r.output.find("mime-type:")),
              "interface-version: 1.1\n"
              "plugin-name: Tessaly Mp3 Pylo plug-in\n"
              "class-id: 6F3A2C9E-51D7-4B08-A4E2-9C17D35B80F4\n"
              "read-format: MP3 Audio\n"
              "read-extensions: mp3\n"
              "write-format: MP3 Audio\n"
              "write-extensions: mp3\n");
    EXPECT_NE(r.output.find("mime-type: "), std::string::npos);
}

TEST(PyloHost, SelectorMakesOneCallAndPrintsItsStatus) {
    struct Case {
        const char* arguments;
        int exitCode;
        const char* lastLine; // expected end of the output
    };
    // The exit code tells whether the host could make the call, not how the call ended: a negative
    // status still exits with 0. The numbers -1 and 20 lie on either side of the other selectors
    // in the table and both answer -2. An exit code of 2 stands for arguments that the host turns
    // down before any call.
    const Case cases[] = {
        {"selector -1", 0, "status: -2\n"},
        {"selector 20 --null-host", 0, "status: -2\n"},
        {"selector 0 --null-host", 0, "status: -6\n"},
        {"selector 1 --null-handle --null-host", 0, "status: 0\n"},
        {"selector 19 --null-handle", 0, "status: -1\n"},
        {"selector 18 --null-handle", 0, "status: -6\n"},
        {"selector 12", 2, ""}, // would destroy the placeholder handle
        {"selector x", 2, ""},
        {"selector 2", 1, "error: An input contract violation has occurred!\n"}, // never started
        {"--module /nonexistent/Mp3.pylo identify", 1, ""},
    };
    for (const Case& c : cases) {
        const auto r = RunCommand(PyloHost() + " " + c.arguments, true);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.arguments << "\n" << r.output;
        const std::string tail = c.lastLine;
        // Without this check the subtraction below would wrap around when the output is shorter
        // than the expected tail. An empty lastLine matches any output, so those rows test the
        // exit code alone.
        ASSERT_GE(r.output.size(), tail.size()) << c.arguments;
        EXPECT_EQ(r.output.substr(r.output.size() - tail.size()), tail) << c.arguments;
    }
}

TEST(PyloHost, ModuleOptionLoadsTheNamedFile) {
    const std::string module = pylo::test::ShellQuote(pylo::test::BinaryDir() + "/Mp3.pylo");
    // The output is compared whole, so one more printed call, or one less, fails the test. The
    // opposite case, a module path that does not exist, is the last row of the table above.
    const auto r = RunCommand(PyloHost() + " --module " + module + " selector 3");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.output, "call: Selector3Request::GetMessageSink\nstatus: 0\n");
}

TEST(PyloHost, DialogPrintsTheSettingsAndTheControlsAsTheyClosed) {
    // The bitrate passed in, 100000, is not one of the items. The action select:1 counts from zero
    // and so picks the second item, 160 Kbps, which must come back both as popup-index 1 and as
    // BitsPerSecond 160000, while the other two settings stay as they were.
    const auto r =
        RunCommand(PyloHost() + " dialog --settings 'BitsPerSecond:0:100000;CompressionQuality:0:4;"
                                "CompressionType:0:0;' --channels 6 --rate 48000 --options 1 "
                                "--actions select:1,ok");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.output, "status: 0\n"
                        "cancelled: 0\n"
                        "settings: BitsPerSecond:0:160000;CompressionQuality:0:4;"
                        "CompressionType:0:0;\n"
                        "label: Bitrate:\n"
                        "cbr: 1\n"
                        "vbr: 0\n"
                        "popup-index: 1\n"
                        "item: 128 Kbps (48000 Hz)\n"
                        "item: 160 Kbps (48000 Hz)\n"
                        "item: 192 Kbps (48000 Hz)\n"
                        "item: 224 Kbps (48000 Hz)\n"
                        "item: 256 Kbps (48000 Hz)\n"
                        "item: 320 Kbps (48000 Hz)\n");
}

TEST(PyloHost, DialogRefusesWhatItCannotPlay) {
    struct Case {
        const char* arguments;
        int exitCode;
        const char* line; // a line of the output (standard error included)
    };
    // Arguments that cannot be understood exit with 2, an action that fails while the dialog is
    // played exits with 1, and a plain cancel exits with 0. Each row checks one line, which is why
    // the select:18 command is there twice: once for its message and once for the cancelled
    // answer. In the last row the choices made before the cancel must not reach the settings,
    // which stay empty.
    const Case cases[] = {
        {"--actions vbr,jump", 2,
         "dialog: unknown action \"jump\" (cbr, vbr, select:K, ok, "
         "cancel, close)"},
        {"--actions select:-1", 2,
         "dialog: unknown action \"select:-1\" (cbr, vbr, select:K, ok, "
         "cancel, close)"},
        {"--channels two", 2, "dialog: --channels must be a number"},
        {"--actions select:18,ok", 1, "dialog: no popup item 18 to select"},
        {"--actions select:18,ok", 1, "cancelled: 1"},
        {"--actions vbr,select:4,cancel", 0, "settings: "},
    };
    for (const Case& c : cases) {
        const auto r = RunCommand(PyloHost() + " dialog " + c.arguments, true);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.arguments << "\n" << r.output;
        // The line feeds on both sides make this a match of a whole line, so "cancelled: 1" would
        // not be found in "cancelled: 10". The one put before the output lets its first line match
        // as well.
        EXPECT_NE(("\n" + r.output).find("\n" + std::string(c.line) + "\n"), std::string::npos)
            << c.arguments << "\n"
            << r.output;
    }
}

TEST(PyloHost, DialogWithoutADisplayAnswersCancelledWithTheReason) {
    // Both variables are removed for the child process only, so the test gives the same answer on
    // a desktop as on a machine without a screen.
    const auto r = RunCommand("env -u DISPLAY -u WAYLAND_DISPLAY " + PyloHost() +
                              " dialog --settings 'BitsPerSecond:0:128000;'");
    EXPECT_EQ(r.exitCode, 1);
    const auto keys = pylo::test::KeyValueLines(r.output);
    // The status stays 0 although the exit code is 1: a dialog that cannot be shown is answered as
    // cancelled, with the settings handed back unchanged and the reason in error-message.
    EXPECT_EQ(keys.at("status"), "0");
    EXPECT_EQ(keys.at("cancelled"), "1");
    EXPECT_EQ(keys.at("settings"), "BitsPerSecond:0:128000;");
    EXPECT_EQ(keys.at("error-message"), "The MP3 settings dialog cannot be shown: no display is "
                                        "available to show the dialog on");
}

// The toolkit looks for its window library beside itself: a copy of the
// toolkit alone stands for a machine without GTK.
TEST(PyloHost, DialogWithoutTheWindowLibraryAnswersCancelledWithTheReason) {
    const pylo::test::TempDir dir;
    std::filesystem::copy_file(pylo::test::BinaryDir() + "/platform/zorui/libzorui.so",
                               dir.File("libzorui.so"));
    // DISPLAY is set so that the answer is not the missing-display one of the test before, and the
    // loader is pointed at the directory that holds nothing but the copy.
    const auto r = RunCommand("DISPLAY=:0 LD_LIBRARY_PATH=" + pylo::test::ShellQuote(dir.File("")) +
                              " " + PyloHost() + " dialog --settings ''");
    EXPECT_EQ(r.exitCode, 1);
    const auto keys = pylo::test::KeyValueLines(r.output);
    EXPECT_EQ(keys.at("cancelled"), "1");
    // A search with rfind from position 0 is a test for a prefix. The text after the last colon is
    // left open, and it is printed when the check fails.
    EXPECT_EQ(keys.at("error-message")
                  .rfind("The MP3 settings dialog cannot be shown: the window "
                         "library cannot be loaded: ",
                         0),
              0u)
        << keys.at("error-message");
}
