// The export settings dialog: the host's settings text is read into a record,
// the user edits it in the dialog, and OK writes it back.
#include "PyloMp3SettingsDialog.h"
#include "plugin/PyloMp3Interface.h"
#include "plugin/PyloMp3PrivateSettings.h"
#include "zorcore/Contract.h"
#include "zorcore/Localizer.h"
#include "zorcore/UString.h"

namespace pylo {

namespace {
constexpr const char* kCannotShow =
    "$$$/pylo/PyloMp3SettingsDialog/CannotShow=The MP3 settings dialog cannot be shown: @0";
} // namespace

int32_t PyloMp3Interface::RunSettingsDialog(host::FileFormat* format, host::WindowHandle parent,
                                            int64_t options, bool* cancelled) {
    // A request without a format object breaks the host's side of the contract.
    ZOR_REQUIRE(format != nullptr, "RunSettingsDialog");
    PyloMp3PrivateSettings settings;
    const char16_t* settingsText = format->GetSettingsText();
    settings.FromString(settingsText ? zorcore::UString(settingsText) : zorcore::UString());
    const bool filter = (options & 1) != 0;
    const int32_t channels = format->GetChannelCount();
    const int32_t sampleRate = format->GetSampleRate();
    PyloMp3SettingsDialog dialog(settings, channels, sampleRate, filter);
    *cancelled = true;
    if (dialog.Run(parent)) {
        format->SetSettingsText(settings.ToString().c_str());
        *cancelled = false;
    } else if (const std::string problem = dialog.ShowProblem(); !problem.empty()) {
        ReportError(zorcore::Localizer::Localize(kCannotShow, {zorcore::FromUtf8(problem)}));
    }
    return host::kOk;
}

} // namespace pylo
