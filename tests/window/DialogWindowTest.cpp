// The settings dialog in a real window: `pylo-host dialog` without actions on
// a virtual X server of the test's own, driven by real X input events
// (xdotool), with a screenshot checked against the layout. Where Xvfb,
// xdotool, ImageMagick or the window library are missing the program says
// why and reports itself skipped (exit code 77).
#include "ChildProcess.h"
#include "RunCommand.h"
#include "TempDir.h"
#include "TestPaths.h"
#include "zorui/NodeArchive.h"
#include "zorui/WindowPresenter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace pylo::test;

constexpr int32_t kScale = zorui::kWindowPixelsPerUnit;
const std::string kStartSettings =
    "BitsPerSecond:0:192000;CompressionQuality:0:4;CompressionType:0:0;";

std::string HostProgram() {
    return BinaryDir() + "/host/pylo-host";
}

std::string MissingPrerequisite() {
    for (const char* tool : {"Xvfb", "xdotool", "xprop", "import", "convert"}) {
        if (!RunQuiet(std::string("command -v ") + tool))
            return std::string(tool) + " is not installed (tools/install-deps.sh installs it)";
    }
    if (!std::filesystem::exists(BinaryDir() + "/platform/zorui/" + zorui::kWindowLibraryName))
        return "the window library was not built (GTK 3 was not found when configuring)";
    return "";
}
std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A control's place in the window's content, in pixels.
struct Box {
    int x = 0, y = 0, width = 0, height = 0;
};

// The places of the layout's nodes by identifier (the first node of each),
// from the archive that is built into the module.
std::map<std::string, Box> LayoutBoxes() {
    const zorui::NodeRef root = zorui::ReadNodeArchive(
        ReadText(SourceDir() + "/Common/Module/private/resources/FormatOptions.xml"));
    std::map<std::string, Box> boxes;
    struct Walk {
        std::map<std::string, Box>& boxes;
        void operator()(const zorui::UI_Node& node, int x, int y, bool isRoot) {
            const zorui::NodeBounds& b = node.Bounds();
            const int left = isRoot ? 0 : x + b.left * kScale;
            const int top = isRoot ? 0 : y + b.top * kScale;
            boxes.emplace(node.Id(), Box{left, top, b.width * kScale, b.height * kScale});
            for (const auto& child : node.Children())
                (*this)(*child, left, top, false);
        }
    };
    Walk{boxes}(*root, 0, 0, true);
    boxes["Root"] = Box{0, 0, root->Bounds().width * kScale, root->Bounds().height * kScale};
    return boxes;
}

// A screenshot read back as RGB.
struct Image {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;

    bool Dark(int x, int y) const {
        const unsigned char* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
        return 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2] < 110;
    }
    int DarkPixels(const Box& box) const {
        int count = 0;
        for (int y = std::max(box.y, 0); y < std::min(box.y + box.height, height); ++y)
            for (int x = std::max(box.x, 0); x < std::min(box.x + box.width, width); ++x)
                count += Dark(x, y) ? 1 : 0;
        return count;
    }
};

bool ReadPpm(const std::string& path, Image& image) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxValue = 0;
    in >> magic >> image.width >> image.height >> maxValue;
    in.get();
    if (magic != "P6" || maxValue != 255 || image.width <= 0 || image.height <= 0)
        return false;
    image.rgb.resize(static_cast<size_t>(image.width) * image.height * 3);
    in.read(reinterpret_cast<char*>(image.rgb.data()),
            static_cast<std::streamsize>(image.rgb.size()));
    return static_cast<size_t>(in.gcount()) == image.rgb.size();
}

class DialogWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!display_.Ok())
            GTEST_SKIP() << display_.Problem();
    }

    std::string X(const std::string& command) const {
        return "DISPLAY=" + display_.Name() + " " + command;
    }
    bool Xdo(const std::string& arguments) const { return RunQuiet(X("xdotool " + arguments)); }

    // The dialog windows now on the display.
    std::vector<std::string> DialogWindows() const {
        const CommandResult found = RunCommand(X("xdotool search --name '^MP3 Settings$'"));
        std::vector<std::string> ids;
        std::istringstream in(found.output);
        for (std::string id; in >> id;)
            ids.push_back(id);
        return ids;
    }

    // Starts the dialog (over the window parent, unless empty) and waits for
    // its window, one that was not there before.
    bool Open(const std::string& settings, const std::string& parent = "") {
        const std::vector<std::string> before = DialogWindows();
        output_ = files_.File("dialog" + std::to_string(before.size()) + ".txt");
        std::vector<std::string> argv = {HostProgram(), "dialog", "--settings", settings,
                                         "--channels",  "2",      "--rate",     "44100",
                                         "--options",   "1"};
        if (!parent.empty())
            argv.insert(argv.end(), {"--parent", parent});
        host_ = std::make_unique<ChildProcess>(
            argv, std::vector<std::string>{"DISPLAY=" + display_.Name(), "NO_AT_BRIDGE=1"},
            output_);
        window_.clear();
        for (int tries = 0; tries < 150 && window_.empty(); ++tries) {
            for (const std::string& id : DialogWindows()) {
                if (std::find(before.begin(), before.end(), id) == before.end())
                    window_ = id;
            }
            if (window_.empty())
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        if (window_.empty())
            return false;
        // Found by name it may not be mapped yet; clicks before that are lost.
        const bool mapped = WaitFor([&] {
            const std::string visible =
                RunCommand(X("xdotool search --onlyvisible --name '^MP3 Settings$'")).output;
            std::istringstream in(visible);
            for (std::string id; in >> id;)
                if (id == window_)
                    return true;
            return false;
        });
        if (!mapped)
            return false;
        const auto geometry = RunCommand(X("xdotool getwindowgeometry --shell " + window_)).output;
        std::istringstream lines(geometry);
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("WIDTH=", 0) == 0)
                width_ = std::stoi(line.substr(6));
            if (line.rfind("HEIGHT=", 0) == 0)
                height_ = std::stoi(line.substr(7));
        }
        // The content sits at the bottom of the window, inside an even border;
        // the title bar is above it.
        const Box root = boxes_.at("Root");
        border_ = (width_ - root.width) / 2;
        originX_ = border_;
        originY_ = height_ - border_ - root.height;
        return width_ > 0 && originY_ > border_;
    }

    int VisibleWindows() const {
        const CommandResult found =
            RunCommand(X("xdotool search --onlyvisible --maxdepth 1 --class ''"));
        return static_cast<int>(std::count(found.output.begin(), found.output.end(), '\n'));
    }
    // Clicks the popup and waits for its list to open (a window of its own).
    bool OpenPopupList() {
        const int before = VisibleWindows();
        if (!ClickControl("BitratePopupID"))
            return false;
        return WaitFor([&] { return VisibleWindows() > before; });
    }
    // Keys in the open list, then waits for it to close.
    bool KeysInList(const std::string& keys) {
        const int open = VisibleWindows();
        if (!Xdo("key --delay 150 " + keys))
            return false;
        return WaitFor([&] { return VisibleWindows() < open; });
    }
    template <class Condition> static bool WaitFor(Condition holds) {
        for (int tries = 0; tries < 100; ++tries) {
            if (holds())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }

    bool ClickAt(int x, int y) const {
        return Xdo("mousemove --window " + window_ + " " + std::to_string(x) + " " +
                   std::to_string(y) + " click 1 sleep 0.2");
    }
    bool ClickControl(const std::string& id) const {
        const Box b = boxes_.at(id);
        return ClickAt(originX_ + b.x + b.width / 2, originY_ + b.y + b.height / 2);
    }

    // What pylo-host printed once it ended.
    std::map<std::string, std::string> Result(int& exitCode) {
        if (!host_->Wait(15, exitCode)) {
            ADD_FAILURE() << "the dialog did not close";
            return {};
        }
        return KeyValueLines(ReadText(output_));
    }

    Box InWindow(const Box& b) const {
        return Box{originX_ + b.x, originY_ + b.y, b.width, b.height};
    }

    VirtualDisplay display_;
    TempDir files_;
    std::map<std::string, Box> boxes_ = LayoutBoxes();
    std::unique_ptr<ChildProcess> host_;
    std::string output_, window_;
    int width_ = 0, height_ = 0, border_ = 0, originX_ = 0, originY_ = 0;
};

TEST_F(DialogWindow, VbrWithTheThirdQualityThenOk) {
    ASSERT_TRUE(Open(kStartSettings)) << ReadText(output_);

    const std::string png = BinaryDir() + "/tests/settings-dialog.png";
    const std::string ppm = files_.File("shot.ppm");
    const std::vector<std::string> controls = {
        "UI_StaticText",  "PopupStaticTextID", "CompressionTypeCbrID", "CompressionTypeVbrID",
        "BitratePopupID", "OKButtonID",        "CancelButtonID"};
    Image shot;
    // Each control's text is drawn inside the place the layout gives it (the
    // window may take a moment to draw)...
    const auto allDrawn = [&] {
        if (!RunQuiet(X("import -window " + window_ + " " + ShellQuote(png))) ||
            !RunQuiet("convert " + ShellQuote(png) + " " + ShellQuote(ppm)) || !ReadPpm(ppm, shot))
            return false;
        for (const std::string& id : controls) {
            if (shot.DarkPixels(InWindow(boxes_.at(id))) < 20)
                return false;
        }
        return true;
    };
    EXPECT_TRUE(WaitFor(allDrawn));
    EXPECT_EQ(shot.width, width_);
    EXPECT_EQ(shot.height, height_);
    for (const std::string& id : controls)
        EXPECT_GE(shot.DarkPixels(InWindow(boxes_.at(id))), 20) << id;
    // ...and nothing is drawn where the layout has nothing.
    const Box popup = boxes_.at("BitratePopupID");
    const Box buttons = boxes_.at("OKButtonID");
    EXPECT_EQ(
        shot.DarkPixels(InWindow({10, popup.y + popup.height + 4, boxes_.at("Root").width - 20,
                                  buttons.y - popup.y - popup.height - 8})),
        0);
    EXPECT_EQ(shot.DarkPixels(InWindow({10, buttons.y, buttons.x - 24, buttons.height})), 0);

    ASSERT_TRUE(ClickControl("CompressionTypeVbrID"));
    // The list opens over the selected quality (the highest, the last item):
    // from the end, two up is the third.
    ASSERT_TRUE(OpenPopupList());
    ASSERT_TRUE(KeysInList("End Up Up Return"));
    ASSERT_TRUE(ClickControl("OKButtonID"));

    int exitCode = -1;
    const auto keys = Result(exitCode);
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(keys.at("cancelled"), "0");
    EXPECT_EQ(keys.at("settings"),
              "BitsPerSecond:0:192000;CompressionQuality:0:2;CompressionType:0:1;");
    EXPECT_EQ(keys.at("label"), "Quality:");
    EXPECT_EQ(keys.at("vbr"), "1");
    EXPECT_EQ(keys.at("popup-index"), "2");
}

TEST_F(DialogWindow, TheCloseButtonCancels) {
    ASSERT_TRUE(Open(kStartSettings)) << ReadText(output_);
    ASSERT_TRUE(OpenPopupList()); // a change, then close
    ASSERT_TRUE(KeysInList("Home Return"));
    const int titleHeight = originY_ - border_;
    ASSERT_TRUE(ClickAt(width_ - border_ - titleHeight / 2, border_ + titleHeight / 2));
    int exitCode = -1;
    const auto keys = Result(exitCode);
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(keys.at("cancelled"), "1");
    EXPECT_EQ(keys.at("settings"), kStartSettings);
    EXPECT_EQ(keys.at("popup-index"), "0"); // the change was made, and not kept
}

TEST_F(DialogWindow, EscapePressesCancel) {
    ASSERT_TRUE(Open(kStartSettings)) << ReadText(output_);
    ASSERT_TRUE(ClickControl("CompressionTypeVbrID"));
    ASSERT_TRUE(Xdo("key Escape"));
    int exitCode = -1;
    const auto keys = Result(exitCode);
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(keys.at("cancelled"), "1");
    EXPECT_EQ(keys.at("settings"), kStartSettings);
    EXPECT_EQ(keys.at("vbr"), "1");
}

// A second dialog over the first one's window: the host's window that a
// dialog gets is the one it stands over.
TEST_F(DialogWindow, TheDialogIsTransientForTheHostsWindow) {
    ASSERT_TRUE(Open(kStartSettings)) << ReadText(output_);
    const std::string hostWindow = window_;
    std::unique_ptr<ChildProcess> first = std::move(host_);
    ASSERT_TRUE(Open(kStartSettings, hostWindow)) << ReadText(output_);
    const CommandResult transient = RunCommand(X("xprop -id " + window_ + " WM_TRANSIENT_FOR"));
    char hex[32];
    std::snprintf(hex, sizeof hex, "0x%lx", std::stoul(hostWindow));
    EXPECT_NE(transient.output.find(std::string("window id # ") + hex), std::string::npos)
        << transient.output;
    ASSERT_TRUE(ClickControl("CancelButtonID"));
    int exitCode = -1;
    EXPECT_EQ(Result(exitCode).at("cancelled"), "1");
    // Without a parent there is no transient hint.
    EXPECT_NE(
        RunCommand(X("xprop -id " + hostWindow + " WM_TRANSIENT_FOR")).output.find("not found"),
        std::string::npos);
}

} // namespace

int main(int argc, char** argv) {
    const std::string missing = MissingPrerequisite();
    if (!missing.empty()) {
        std::printf("SKIPPED: %s\n", missing.c_str());
        return 77;
    }
    ::testing::InitGoogleTest(&argc, argv);
    const int failed = RUN_ALL_TESTS();
    const auto* unit = ::testing::UnitTest::GetInstance();
    if (failed == 0 && unit->skipped_test_count() > 0 && unit->successful_test_count() == 0)
        return 77; // skipped, with the reason in the output above
    return failed;
}
