// The "Try it" section of the README, run as a user would type it: every
// command must still work and still print the line shown under it.
#include "FileBytes.h"
#include "RunCommand.h"
#include "TempDir.h"
#include "TestPaths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using pylo::test::ShellQuote;

struct Example {
    std::string command;
    std::vector<std::string> shownLines;
};

std::string ReadmeText() {
    std::ifstream in(pylo::test::SourceDir() + "/README.md");
    EXPECT_TRUE(in.good()) << "cannot read " << pylo::test::SourceDir() << "/README.md";
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The commands ("$ " lines inside code fences) of the section headed
// "## Try it", each with the output lines shown under it.
std::vector<Example> TryItExamples(const std::string& readme) {
    std::vector<Example> examples;
    std::istringstream in(readme);
    std::string line;
    bool inSection = false, inFence = false;
    while (std::getline(in, line)) {
        if (line.rfind("## ", 0) == 0) {
            inSection = line == "## Try it";
            continue;
        }
        if (!inSection)
            continue;
        if (line.rfind("```", 0) == 0) {
            inFence = !inFence;
            continue;
        }
        if (!inFence)
            continue;
        if (line.rfind("$ ", 0) == 0)
            examples.push_back({line.substr(2), {}});
        else if (!examples.empty() && !line.empty())
            examples.back().shownLines.push_back(line);
    }
    return examples;
}

// The programs come from the build under test, so the README's own PATH line is
// left to the test.
bool SetsPath(const std::string& command) {
    return command.rfind("export PATH=", 0) == 0;
}

bool PrintsLine(const std::string& output, const std::string& shownLine) {
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line))
        if (line == shownLine)
            return true;
    return false;
}

} // namespace

TEST(Readme, TryItSectionHasExamplesOfBothPrograms) {
    const auto examples = TryItExamples(ReadmeText());
    bool host = false, tool = false;
    for (const Example& e : examples) {
        host = host || e.command.rfind("pylo-host ", 0) == 0;
        tool = tool || e.command.rfind("mp3tool ", 0) == 0;
    }
    EXPECT_TRUE(host && tool) << "the README's \"Try it\" section lost its examples";
}

TEST(Readme, EveryTryItCommandRunsAndPrintsTheLineShown) {
    const pylo::test::TempDir dir;
    const std::string bin = pylo::test::BinaryDir();
    // One shell runs the commands in order, so later ones find the files
    // earlier ones made; each command's output and status go to files of its own.
    std::string script = "cd " + ShellQuote(dir.Path().string()) +
                         " || exit 1\nexport PATH=" + ShellQuote(bin + "/host") + ":" +
                         ShellQuote(bin + "/tools") + ":\"$PATH\"\n";
    const auto examples = TryItExamples(ReadmeText());
    for (size_t i = 0; i < examples.size(); ++i) {
        if (SetsPath(examples[i].command))
            continue;
        const std::string n = std::to_string(i);
        script +=
            "{ " + examples[i].command + "\n} > out." + n + " 2>&1; echo $? > status." + n + "\n";
    }
    const std::string scriptPath = dir.File("try-it.sh");
    std::ofstream(scriptPath) << script;
    pylo::test::RunQuiet("bash " + ShellQuote(scriptPath)); // each status is read below

    for (size_t i = 0; i < examples.size(); ++i) {
        const Example& e = examples[i];
        if (SetsPath(e.command))
            continue;
        const std::string n = std::to_string(i);
        const auto status = pylo::test::ReadFileBytesOrEmpty(dir.File("status." + n));
        const auto outBytes = pylo::test::ReadFileBytesOrEmpty(dir.File("out." + n));
        const std::string output(outBytes.begin(), outBytes.end());
        EXPECT_EQ(std::string(status.begin(), status.end()), "0\n") << "$ " << e.command << "\n"
                                                                    << output;
        for (const std::string& shown : e.shownLines)
            EXPECT_TRUE(PrintsLine(output, shown))
                << "$ " << e.command << "\nshows \"" << shown << "\" but printed:\n"
                << output;
    }
}
