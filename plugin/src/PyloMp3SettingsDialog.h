#pragma once
#include "plugin/PyloMp3PrivateSettings.h"
#include "zorcore/UString.h"
#include "zorui/UI_ArchivedDialog.h"
#include "zorui/UI_Popup.h"
#include "zorui/UI_RadioButton.h"
#include "zorui/UI_StaticText.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace pylo {

// The "MP3 Settings" dialog: constant or variable bitrate, and a list of the
// table bitrates (each with the sample rate the file would get) or of the
// VBR qualities (each with the rate the encoder would use). Every user change
// goes into a working copy, which replaces the caller's record only on OK.
class PyloMp3SettingsDialog {
  public:
    PyloMp3SettingsDialog(PyloMp3PrivateSettings& settings, int32_t channels, int32_t sampleRate,
                          bool filter);
    ~PyloMp3SettingsDialog();
    PyloMp3SettingsDialog(const PyloMp3SettingsDialog&) = delete;
    PyloMp3SettingsDialog& operator=(const PyloMp3SettingsDialog&) = delete;

    // True when the user closed the dialog with OK.
    bool Run(zorui::ParentWindow parent);
    // Why the dialog could not be shown, or empty.
    std::string ShowProblem() const;

  private:
    void BuildBitrateList();
    void RefillPopup();
    void FillBitrates();
    void FillQualities();
    void OnPopupChanged(const zorui::UI_ControlMessage& message);
    void OnCompressionTypeChanged(const zorui::UI_ControlMessage& message);

    std::unique_ptr<zorui::UI_ArchivedDialog> dialog_;
    boost::intrusive_ptr<zorui::UI_Popup> popup_;
    boost::intrusive_ptr<zorui::UI_StaticText> label_;
    boost::intrusive_ptr<zorui::UI_RadioButton> cbrRadio_;
    boost::intrusive_ptr<zorui::UI_RadioButton> vbrRadio_;
    PyloMp3PrivateSettings* settings_;
    PyloMp3PrivateSettings working_;
    int32_t channels_;
    int32_t sampleRate_;
    bool filter_;
    std::vector<int32_t> bitrates_;  // kbps, in the popup's item order
    std::vector<int32_t> qualities_; // VBR quality indices, in the popup's item order
};

// "@0 Kbps (@1 Hz)": the kbps and the sample rate the table fits to it.
zorcore::UString BitrateItemText(int32_t kbps, int32_t channels, int32_t sampleRate);

// True when the table row of the bitrate keeps the sample rate as it is.
bool KeepsSampleRate(int32_t kbps, int32_t channels, int32_t sampleRate);

// The bitrates (kbps) the dialog offers for a channel count: the 5.1 table
// for 6, the mono table for 1, the stereo table for every other count.
std::vector<int32_t> DialogBitrates(int32_t channels);

} // namespace pylo
