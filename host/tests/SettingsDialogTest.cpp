// The settings dialog through selector 15 of the built Mp3.pylo: the lists it
// offers, the bitrate it snaps to, how the user's actions reach the settings
// text, and what Cancel and the other ways of closing leave behind. The
// user's clicks are played by the toolkit's scripted run.
#include "NoDisplay.h"
#include "TestPaths.h"
#include "pylo/host/PyloEntry.h"
#include "pylohost/DialogRecorder.h"
#include "pylohost/HostRegistrar.h"
#include "pylohost/HostRequests.h"
#include "pylohost/ModuleLibrary.h"
#include "zorcore/Error.h"
#include "zorcore/UString.h"
#include "zorui/ScriptedPresenter.h"
#include "zorui/WindowPresenter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using pylohost::SettingsDialogState;

// The arguments go in as bitrate, type, quality, but the text puts the quality before the type:
// Settings(100000, 0, 4) gives BitsPerSecond:0:100000;CompressionQuality:0:4;CompressionType:0:0;.
// The tests compare whole strings, so the key order and the closing semicolon matter.
std::string Settings(int32_t bps, int32_t type, int32_t quality) {
    return "BitsPerSecond:0:" + std::to_string(bps) +
           ";CompressionQuality:0:" + std::to_string(quality) +
           ";CompressionType:0:" + std::to_string(type) + ";";
}

struct DialogRun {
    // Starts at a value other than the expected 0, so a status that was not filled in cannot pass
    // for success.
    int32_t status = -100;
    // Tells an answer the module gave from the flag's starting value: cancelled == false alone
    // would not show that the module answered.
    bool cancelledSet = false;
    bool cancelled = false;
    std::string settings; // the host's text afterwards
    SettingsDialogState state;
    std::vector<std::string> errors;
};

std::vector<std::string> Items(const std::vector<int32_t>& kbps, int32_t rate) {
    std::vector<std::string> items;
    for (int32_t k : kbps)
        items.push_back(std::to_string(k) + " Kbps (" + std::to_string(rate) + " Hz)");
    return items;
}

// The order matters as well as the values, because a row's position is its popup index in the
// unfiltered list: 112 is at 11, 192 at 14 and 320 at 17, the numbers the snapping cases expect.
const std::vector<int32_t> kStereoKbps = {16, 18, 20,  24,  32,  40,  48,  56,  64,
                                          80, 96, 112, 128, 160, 192, 224, 256, 320};
const std::vector<int32_t> kMonoKbps = {8,  16, 18,  20,  24,  32,  40,  48,  56, 64,
                                        80, 96, 112, 128, 160, 192, 224, 256, 320};
const std::vector<int32_t> kSurroundKbps = {128, 160, 192, 224, 256, 320};

class SettingsDialog : public ::testing::Test {
  protected:
    // Loads the module afresh for each test and sends the startup selector before the test makes
    // its own calls. The session and registrar are locals, so they last just for the startup call.
    void SetUp() override {
        module_ = std::make_unique<pylohost::ModuleLibrary>(pylo::test::BinaryDir() + "/Mp3.pylo");
        pylohost::HostSession session;
        pylohost::HostRegistrar registrar(session);
        ASSERT_EQ(module_->Call(pylo::host::kSelectorStartup, nullptr,
                                static_cast<pylo::host::PlugInRegistrar*>(&registrar)),
                  0);
    }
    void TearDown() override {
        module_->Call(pylo::host::kSelectorShutdown, nullptr, nullptr);
        module_.reset();
    }

    // Turns the comma-separated actions into a script and hands it to RunWith. A parse error is a
    // non-fatal failure, so the dialog still runs afterwards with whatever the parser left in the
    // script.
    DialogRun Run(const std::string& settings, int32_t channels, int32_t rate, int64_t options,
                  const std::string& actions) {
        std::vector<zorui::ScriptedAction> script;
        std::string error;
        EXPECT_TRUE(pylohost::ParseDialogActions(actions, script, error)) << error;
        return RunWith(std::make_shared<zorui::ScriptedPresenter>(script), settings, channels, rate,
                       options);
    }

    // Runs the dialog once with its own session, format and request, so nothing in these host
    // objects carries over from an earlier run. The recorder wraps the given presenter and has to
    // be installed before the module call that shows the dialog.
    DialogRun RunWith(std::shared_ptr<zorui::DialogPresenter> presenter,
                      const std::string& settings, int32_t channels, int32_t rate,
                      int64_t options) {
        const auto recorder = std::make_shared<pylohost::DialogRecorder>(presenter);
        const zorui::ScopedDialogPresenter scoped(recorder);
        pylohost::HostSession session;
        pylohost::HostFileFormat format(session);
        format.channelCount = channels;
        format.sampleRate = rate;
        format.settingsText = zorcore::FromUtf8(settings);
        pylohost::HostSettingsDialogRequest request(session, format);
        request.options = options;
        DialogRun run;
        run.status = module_->Call(pylo::host::kSelectorRunSettingsDialog, nullptr,
                                   static_cast<pylo::host::SettingsDialogRequest*>(&request));
        run.cancelledSet = request.cancelledSet;
        run.cancelled = request.cancelled;
        run.settings = zorcore::ToUtf8(format.settingsText);
        run.state = recorder->State();
        run.errors = session.sink.errors;
        return run;
    }

    std::unique_ptr<pylohost::ModuleLibrary> module_;
};

TEST_F(SettingsDialog, BitrateListsWithAndWithoutTheFilter) {
    struct Case {
        int32_t channels, rate;
        int64_t options;
        std::vector<std::string> items;
    };
    // Starts from 44100 Hz in all eighteen rows, then overwrites the first ten with the lower
    // rates that go with the low bitrates, leaving 96 Kbps and up at 44100 Hz.
    std::vector<std::string> unfilteredStereo44 = Items(kStereoKbps, 44100);
    const std::vector<std::string> lowStereo = {
        "16 Kbps (8000 Hz)",  "18 Kbps (8000 Hz)",  "20 Kbps (11025 Hz)", "24 Kbps (11025 Hz)",
        "32 Kbps (16000 Hz)", "40 Kbps (16000 Hz)", "48 Kbps (22050 Hz)", "56 Kbps (22050 Hz)",
        "64 Kbps (24000 Hz)", "80 Kbps (24000 Hz)"};
    for (size_t i = 0; i < lowStereo.size(); ++i)
        unfilteredStereo44[i] = lowStereo[i];
    std::vector<std::string> unfilteredStereo96 = unfilteredStereo44;
    for (size_t i = 10; i < unfilteredStereo96.size(); ++i)
        unfilteredStereo96[i] = std::to_string(kStereoKbps[i]) + " Kbps (48000 Hz)";
    unfilteredStereo96[10] = "96 Kbps (32000 Hz)"; // that row does not allow 48000 Hz
    // Bit 0 of the options asks for just the rows that keep the source rate. Stereo at 44100 Hz
    // then starts at 96 Kbps, while at 48000 Hz it starts at 112, because the 96 Kbps row does not
    // allow that rate.
    const Case cases[] = {
        {2, 44100, 1, Items({96, 112, 128, 160, 192, 224, 256, 320}, 44100)},
        {1, 44100, 1, Items({56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}, 44100)},
        {2, 48000, 1, Items({112, 128, 160, 192, 224, 256, 320}, 48000)},
        {6, 44100, 1, Items(kSurroundKbps, 44100)},
        {6, 48000, 1, Items(kSurroundKbps, 48000)},
        {2, 22050, 1, Items({40, 48, 56, 64, 80}, 22050)},
        {1, 22050, 1, Items({24, 32, 40, 48}, 22050)},
        // No bitrate keeps these rates: the whole list, the filter off.
        {2, 96000, 1, unfilteredStereo96},
        {6, 22050, 1, Items(kSurroundKbps, 44100)},
        // Bit 0 clear: the whole list whatever the rate.
        {2, 44100, 0, unfilteredStereo44},
        {2, 96000, 2, unfilteredStereo96},
        {6, 96000, 0, Items(kSurroundKbps, 48000)},
        // Any other count: the stereo bitrates, the rates of the 5.1 table.
        {4, 44100, 1, Items(kStereoKbps, 44100)},
        {4, 22050, 0, Items(kStereoKbps, 44100)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.channels) + " channels at " + std::to_string(c.rate) +
                     " options " + std::to_string(c.options));
        const DialogRun run = Run(Settings(192000, 0, 4), c.channels, c.rate, c.options, "close");
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.state.items, c.items);
        EXPECT_EQ(run.state.label, "Bitrate:");
        EXPECT_TRUE(run.state.cbr);
        EXPECT_FALSE(run.state.vbr);
    }
    EXPECT_EQ(Items({96}, 44100)[0], "96 Kbps (44100 Hz)");
}

TEST_F(SettingsDialog, TheBitrateSnapsToAListedOneOnOpenAndOnSwitchingToCbr) {
    struct Case {
        const char* name;
        std::string settings;
        int32_t channels, rate;
        int64_t options;
        const char* actions;
        // Popup position at the close, in whichever list is showing: a bitrate row under CBR, a
        // quality under VBR. That is why the case ending in vbr,ok expects 4, the stored quality.
        int32_t index;
        std::string written;
    };
    // 100000 lies between row 10 (96000) and row 11 (112000) and goes up to 112000. In the longest
    // script, select:15 picks 224 Kbps, vbr swaps the list, select:1 picks a quality, and cbr
    // brings row 15 back; OK then writes both choices, 224000 and quality 1, with type 0.
    const Case cases[] = {
        {"between rows: the next one up", Settings(100000, 0, 4), 2, 44100, 0, "ok", 11,
         Settings(112000, 0, 4)},
        {"above the table: the last item", Settings(400000, 0, 4), 2, 44100, 0, "ok", 17,
         Settings(320000, 0, 4)},
        {"below the filtered list: its first item", Settings(64000, 0, 4), 2, 44100, 1, "ok", 0,
         Settings(96000, 0, 4)},
        {"a listed bitrate stays", Settings(192000, 0, 3), 2, 48000, 1, "ok", 3,
         Settings(192000, 0, 3)},
        {"switching to CBR snaps too", Settings(100000, 1, 2), 2, 44100, 0, "cbr,ok", 11,
         Settings(112000, 0, 2)},
        {"switching to VBR alone keeps the snapped bitrate", Settings(100000, 0, 4), 2, 44100, 0,
         "vbr,ok", 4, Settings(112000, 1, 4)},
        {"CBR, VBR, CBR keeps each side's choice", Settings(128000, 0, 4), 2, 44100, 0,
         "select:15,vbr,select:1,cbr,ok", 15, Settings(224000, 0, 1)},
        {"and back to VBR shows the quality chosen before", Settings(128000, 0, 4), 2, 44100, 0,
         "vbr,select:1,cbr,vbr,ok", 1, Settings(128000, 1, 1)},
        {"the user's pick", Settings(192000, 0, 4), 1, 44100, 1, "select:0,ok", 0,
         Settings(56000, 0, 4)},
        {"an unreadable text opens on the defaults", "garbage", 2, 44100, 0, "ok", 14,
         Settings(192000, 0, 4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DialogRun run = Run(c.settings, c.channels, c.rate, c.options, c.actions);
        EXPECT_EQ(run.status, 0);
        EXPECT_TRUE(run.cancelledSet);
        EXPECT_FALSE(run.cancelled);
        EXPECT_EQ(run.state.popupIndex, c.index);
        EXPECT_EQ(run.settings, c.written);
    }
}

TEST_F(SettingsDialog, CancelAndEveryOtherCloseLeaveTheTextUntouched) {
    const std::string text = Settings(100000, 0, 4);
    // The empty script and select:3 contain no closing action and still have to end as a cancel.
    // The stored 100000 is not a listed bitrate, so had the snapped value been written, the text
    // would read 112000.
    for (const char* actions :
         {"cancel", "close", "", "select:3,vbr,cancel", "vbr,close", "select:3"}) {
        SCOPED_TRACE(actions);
        const DialogRun run = Run(text, 2, 44100, 0, actions);
        EXPECT_EQ(run.status, 0);
        EXPECT_TRUE(run.cancelledSet);
        EXPECT_TRUE(run.cancelled);
        EXPECT_EQ(run.settings, text);
        EXPECT_TRUE(run.errors.empty());
    }
    // The snapping on open shows in the popup, not in the host's text.
    EXPECT_EQ(Run(text, 2, 44100, 0, "cancel").state.popupIndex, 11);
}

TEST_F(SettingsDialog, VbrListsTheQualitiesWithTheRateTheEncoderUses) {
    struct Case {
        int32_t channels, rate;
        std::vector<int32_t> rates; // per quality 0..4
    };
    // The filter bit is on in these runs, yet five qualities are expected each time, also for mono
    // at 22050 Hz, whose rows show 44100 Hz.
    const Case cases[] = {
        {2, 44100, {44100, 44100, 44100, 44100, 44100}},
        {1, 22050, {44100, 44100, 44100, 44100, 44100}},
        // 96,000 Hz goes in as 48,000 Hz; the lowest quality comes out at 32,000 Hz.
        {2, 96000, {32000, 48000, 48000, 48000, 48000}},
    };
    const char* names[] = {"Low Bitrate", "Medium Bitrate", "Medium Quality", "High Quality",
                           "Highest Quality"};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.channels) + " channels at " + std::to_string(c.rate));
        const DialogRun run = Run(Settings(192000, 1, 3), c.channels, c.rate, 1, "close");
        std::vector<std::string> expected;
        for (int q = 0; q < 5; ++q)
            expected.push_back(std::string(names[q]) + " (" + std::to_string(c.rates[q]) + " Hz)");
        EXPECT_EQ(run.state.items, expected);
        EXPECT_EQ(run.state.popupIndex, 3);
        EXPECT_EQ(run.state.label, "Quality:");
        EXPECT_FALSE(run.state.cbr);
        EXPECT_TRUE(run.state.vbr);
    }
}

TEST_F(SettingsDialog, AQualityOutsideTheListSelectsNothingAndIsWrittenBackUnchanged) {
    // 7 is past the last quality, 4, so the popup shows no selection (-1) instead of the nearest
    // row, unlike a bitrate that is not listed.
    const DialogRun untouched = Run(Settings(192000, 1, 7), 2, 44100, 0, "ok");
    EXPECT_TRUE(untouched.state.vbr);
    EXPECT_EQ(untouched.state.items.size(), 5u);
    EXPECT_EQ(untouched.state.popupIndex, -1);
    EXPECT_EQ(untouched.settings, Settings(192000, 1, 7));
    const DialogRun picked = Run(Settings(192000, 1, 7), 2, 44100, 0, "select:1,ok");
    EXPECT_EQ(picked.settings, Settings(192000, 1, 1));
    // Any non-zero type is VBR; the dialog itself writes 1.
    EXPECT_EQ(Run(Settings(192000, 5, 2), 2, 44100, 0, "ok").settings, Settings(192000, 5, 2));
    // Going to CBR and back makes the dialog set the type itself, so 5 becomes 1; 192000 is a
    // listed bitrate and comes through the switch unchanged.
    EXPECT_EQ(Run(Settings(192000, 5, 2), 2, 44100, 0, "cbr,vbr,ok").settings,
              Settings(192000, 1, 2));
}

TEST_F(SettingsDialog, WithoutADisplayTheRequestAnswersCancelledWithAMessage) {
    // Copied into strings because a pointer from getenv may stop being valid once the environment
    // changes. An empty string here means there is nothing to put back.
    const std::string display = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
    const std::string wayland =
        std::getenv("WAYLAND_DISPLAY") ? std::getenv("WAYLAND_DISPLAY") : "";
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    const DialogRun run =
        RunWith(std::make_shared<zorui::WindowPresenter>(), Settings(128000, 0, 4), 2, 44100, 0);
    // Put back before the checks, since the environment belongs to the whole process and later
    // tests share it.
    if (!display.empty())
        setenv("DISPLAY", display.c_str(), 1);
    if (!wayland.empty())
        setenv("WAYLAND_DISPLAY", wayland.c_str(), 1);
    // A missing display is not a failed call: the status is 0 and the trouble goes to the
    // session's error list, which must hold exactly this one message.
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.cancelled);
    EXPECT_EQ(run.settings, Settings(128000, 0, 4));
    EXPECT_EQ(run.errors, std::vector<std::string>{"The MP3 settings dialog cannot be shown: no "
                                                   "display is available to show the dialog on"});
}

// A host whose request has no format object: the module raises the
// framework's contract error instead of reading through a null pointer.
TEST_F(SettingsDialog, ARequestWithoutAFormatRaisesTheContractError) {
    // Overrides just the getter. The request is still built on a real format, so the null from
    // GetFormat is the one thing that sets it apart from an ordinary request.
    struct NoFormat : pylohost::HostSettingsDialogRequest {
        using HostSettingsDialogRequest::HostSettingsDialogRequest;
        pylo::host::FileFormat* GetFormat() override { return nullptr; }
    };
    pylohost::HostSession session;
    pylohost::HostFileFormat format(session);
    NoFormat request(session, format);
    const zorui::ScopedDialogPresenter scoped(
        std::make_shared<zorui::ScriptedPresenter>(std::vector<zorui::ScriptedAction>{}));
    // The error leaves the module as a C++ exception, not as a status, so a call that returns at
    // all counts as a failure.
    try {
        module_->Call(pylo::host::kSelectorRunSettingsDialog, nullptr,
                      static_cast<pylo::host::SettingsDialogRequest*>(&request));
        ADD_FAILURE() << "no error";
    } catch (const zorcore::Error& e) {
        EXPECT_EQ(e.Text(), u"An input contract violation has occurred!");
    }
    // The error has to come before the module answers, so the request is left without a cancelled
    // value.
    EXPECT_FALSE(request.cancelledSet);
}

} // namespace
