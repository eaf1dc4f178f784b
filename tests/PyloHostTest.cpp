// The test host's commands, run as a program against the built module.
#include "RunCommand.h"
#include "RunCommand.h"
#include "TestPaths.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using pylo::test::RunCommand;

std::string PyloHost() {
    return pylo::test::ShellQuote(pylo::test::BinaryDir() + "/host/pylo-host");
}

} // namespace

TEST(PyloHost, IdentifyPrintsTheModulesIdentity) {
    const auto r = RunCommand(PyloHost() + " identify");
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
        ASSERT_GE(r.output.size(), tail.size()) << c.arguments;
        EXPECT_EQ(r.output.substr(r.output.size() - tail.size()), tail) << c.arguments;
    }
}

TEST(PyloHost, ModuleOptionLoadsTheNamedFile) {
    const std::string module = pylo::test::ShellQuote(pylo::test::BinaryDir() + "/Mp3.pylo");
    const auto r = RunCommand(PyloHost() + " --module " + module + " selector 3");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.output, "call: Selector3Request::GetMessageSink\nstatus: 0\n");
}
