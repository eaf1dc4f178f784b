/*
 * Lets the user edit MP3 settings in a modal dialog whose one popup shows either bitrates or VBR
 * qualities. Run builds both lists, looks up the controls, fills the popup and hands control to
 * the framework, which calls the handlers on changes. The handlers translate the popup's index
 * through bitrates_ or qualities_, so item order and vector order must stay identical. Switching
 * the compression type empties the popup and fills it from the other list.
 */
#include "PyloMp3SettingsDialog.h"

#include "BitrateTable.h"
#include "SettingsFitting.h"
#include "module/ModuleResources.h"
#include "zorcore/Application.h"
#include "zorcore/Localizer.h"
#include "zorcore/NumberText.h"
#include "zorui/NodeCast.h"
#include "zorui/UI_Button.h"

#include <boost/bind/bind.hpp>

namespace pylo {
namespace {

// Control identifiers of the layout "FormatOptions".
const std::string kPopupLabelId = "PopupStaticTextID";
const std::string kPopupId = "BitratePopupID";
const std::string kCbrRadioId = "CompressionTypeCbrID";
const std::string kVbrRadioId = "CompressionTypeVbrID";
const std::string kOkButtonId = "OKButtonID";
const std::string kCancelButtonId = "CancelButtonID";

constexpr const char* kLayoutResource = "FormatOptions";
constexpr const char* kTitle = "$$$/pylo/PyloMp3SettingsDialog/Mp3Settings=MP3 Settings";
constexpr const char* kBitrateLabel = "$$$/PyloPlugIns/PyloMp3SettingsDialog/BitrateLabel=Bitrate:";
constexpr const char* kQualityLabel = "$$$/PyloPlugIns/PyloMp3SettingsDialog/QualityLabel=Quality:";
// @0 takes the kbps and @1 the sample rate, matching the argument order in BitrateItemText.
constexpr const char* kBitrateItem = "$$$/pylo/PyloMp3SettingsDialog/BitRatePopup=@0 Kbps (@1 Hz)";

// The framework's style word for the popup's list.
constexpr int32_t kPopupMenuStyle = 3;
constexpr int32_t kQualityCount = 5;

template <class Control>
boost::intrusive_ptr<Control> ControlFor(const zorui::UI_Dialog& dialog, const std::string& id) {
    return zorui::NodeCast<Control>(dialog.GetNodeForID(id));
}

} // namespace

std::vector<int32_t> DialogBitrates(int32_t channels) {
    const BitrateRow* table = BitrateTableFor(channels == 1 || channels == 6 ? channels : 2);
    std::vector<int32_t> kbps;
    // A row with bitrate 0 ends the table, so each table needs one. Rows hold bits per second:
    // 128000 becomes 128.
    for (const BitrateRow* row = table; row->bitrate != 0; ++row)
        kbps.push_back(row->bitrate / 1000);
    return kbps;
}

zorcore::UString BitrateItemText(int32_t kbps, int32_t channels, int32_t sampleRate) {
    int32_t rate = 0, bitrate = 0;
    // The fitting works in bits per second, so 128 kbps goes in as 128000. Only the fitted rate is
    // shown; the fitted bitrate is dropped.
    FitSampleRate(kbps * 1000, channels, sampleRate, rate, bitrate);
    return zorcore::Localizer::Localize(
        kBitrateItem, {zorcore::NumberToString(kbps), zorcore::NumberToString(rate)});
}

bool KeepsSampleRate(int32_t kbps, int32_t channels, int32_t sampleRate) {
    int32_t rate = 0, bitrate = 0;
    FitSampleRate(kbps * 1000, channels, sampleRate, rate, bitrate);
    return rate == sampleRate;
}

// Keeps a pointer to the caller's record, which Run writes through, so that record must still
// exist when Run returns.
PyloMp3SettingsDialog::PyloMp3SettingsDialog(PyloMp3PrivateSettings& settings, int32_t channels,
                                             int32_t sampleRate, bool filter)
    : settings_(&settings), working_(settings), channels_(channels), sampleRate_(sampleRate),
      filter_(filter) {}

PyloMp3SettingsDialog::~PyloMp3SettingsDialog() {
    // The references go in this order: VBR radio, CBR radio, label, popup, dialog.
    vbrRadio_.reset();
    cbrRadio_.reset();
    label_.reset();
    popup_.reset();
    dialog_.reset();
}

// With the filter on, a bitrate stays only if its fitted rate equals sampleRate_. The result must
// not be empty, because FillBitrates indexes it unchecked.
void PyloMp3SettingsDialog::BuildBitrateList() {
    const std::vector<int32_t> all = DialogBitrates(channels_);
    bitrates_.clear();
    for (int32_t kbps : all) {
        if (!filter_ || KeepsSampleRate(kbps, channels_, sampleRate_))
            bitrates_.push_back(kbps);
    }
    if (bitrates_.empty()) {
        filter_ = false; // no bitrate keeps the rate: offer them all
        bitrates_ = all;
    }
}

bool PyloMp3SettingsDialog::Run(zorui::ParentWindow parent) {
    dialog_ = std::make_unique<zorui::UI_ArchivedDialog>(
        brim::Application::Instance().GetWorkspace().DrawingSupplier(),
        *module::GetResourceManager(), kLayoutResource, zorcore::Localizer::Localize(kTitle),
        parent, true, false, zorui::DialogPosition{0, 0}, nullptr, false);
    BuildBitrateList();
    qualities_.clear();
    for (int32_t q = 0; q < kQualityCount; ++q)
        qualities_.push_back(q);

    label_ = ControlFor<zorui::UI_StaticText>(*dialog_, kPopupLabelId);
    popup_ = ControlFor<zorui::UI_Popup>(*dialog_, kPopupId);
    popup_->SetMenuStyle(kPopupMenuStyle);
    // The handlers are bound to a raw this, so the object must stay alive and in place while its
    // controls can send messages.
    popup_->NotifyWhenChanged(
        boost::bind(&PyloMp3SettingsDialog::OnPopupChanged, this, boost::placeholders::_1));
    popup_->SetItemCheckStyle(true);
    const zorui::ChangeHandler typeChanged = boost::bind(
        &PyloMp3SettingsDialog::OnCompressionTypeChanged, this, boost::placeholders::_1);
    cbrRadio_ = ControlFor<zorui::UI_RadioButton>(*dialog_, kCbrRadioId);
    cbrRadio_->NotifyWhenChanged(typeChanged);
    vbrRadio_ = ControlFor<zorui::UI_RadioButton>(*dialog_, kVbrRadioId);
    vbrRadio_->NotifyWhenChanged(typeChanged);

    // Comes after the lists, label, popup and both radios are in place, since the fill methods use
    // them all.
    RefillPopup();

    const auto ok = ControlFor<zorui::UI_Button>(*dialog_, kOkButtonId);
    const auto cancel = ControlFor<zorui::UI_Button>(*dialog_, kCancelButtonId);
    dialog_->SetOkButton(ok);
    dialog_->SetCancelButton(cancel);
    zorui::FlipNodePositionsOnMac(ok, cancel);

    if (dialog_->RunModal() != zorui::kModalOk)
        return false;
    *settings_ = working_;
    return true;
}

// Before Run there is no dialog_, and the answer is empty.
std::string PyloMp3SettingsDialog::ShowProblem() const {
    return dialog_ ? dialog_->ShowProblem() : std::string();
}

void PyloMp3SettingsDialog::RefillPopup() {
    // Item 0 is removed again and again until RemoveItem returns false; without this the new list
    // would be appended to the old one and indices would no longer match.
    while (popup_->RemoveItem(0)) {
    }
    if (working_.GetCompressionType() == 0)
        FillBitrates();
    else
        FillQualities();
}

void PyloMp3SettingsDialog::FillBitrates() {
    cbrRadio_->SetValue(true);
    vbrRadio_->SetValue(false);
    label_->SetValue(zorcore::Localizer::Localize(kBitrateLabel));
    int32_t selection = -1;
    for (size_t i = 0; i < bitrates_.size(); ++i) {
        int32_t index = 0;
        popup_->AddItem(BitrateItemText(bitrates_[i], channels_, sampleRate_), &index);
        // Picks the first listed bitrate that is not below the stored one: with 128, 160 and 192
        // listed, 150000 selects 160.
        if (selection < 0 && bitrates_[i] * 1000 >= working_.GetBitsPerSecond())
            selection = static_cast<int32_t>(i);
    }
    // A stored bitrate above the whole list falls back to the last item.
    popup_->SetValue(selection >= 0 ? selection : popup_->ItemCount() - 1);
    // The selection is written back, so OK without touching the popup stores a listed bitrate; the
    // 150000 above becomes 160000.
    working_.SetBitsPerSecond(bitrates_[popup_->GetValue()] * 1000);
}

void PyloMp3SettingsDialog::FillQualities() {
    cbrRadio_->SetValue(false);
    vbrRadio_->SetValue(true);
    label_->SetValue(zorcore::Localizer::Localize(kQualityLabel));
    for (size_t i = 0; i < qualities_.size(); ++i) {
        // VbrQualityText takes a whole settings record, so a temporary one in VBR mode carries
        // each quality and working_ stays as it is.
        PyloMp3PrivateSettings quality;
        quality.SetCompressionType(1);
        quality.SetCompressionQuality(qualities_[i]);
        int32_t index = 0;
        popup_->AddItem(VbrQualityText(quality, channels_, sampleRate_, false), &index);
        if (working_.GetCompressionQuality() == qualities_[i])
            popup_->SetValue(static_cast<int32_t>(i));
    }
}

// The framework's popup reports the index of an existing item; a list is
// never empty while the dialog runs.
void PyloMp3SettingsDialog::OnPopupChanged(const zorui::UI_ControlMessage&) {
    // The index means a bitrate or a quality depending on the compression type, so the type must
    // match the list on show.
    const int32_t index = popup_->GetValue();
    if (working_.GetCompressionType() == 0)
        working_.SetBitsPerSecond(bitrates_[index] * 1000);
    else
        working_.SetCompressionQuality(qualities_[index]);
}

// Both radios share this handler, which tells them apart by the sending control. The type is set
// before the refill because RefillPopup chooses its list by it. Bitrate and quality are separate
// fields, so a switch to VBR and back keeps the bitrate.
void PyloMp3SettingsDialog::OnCompressionTypeChanged(const zorui::UI_ControlMessage& message) {
    working_.SetCompressionType(message.GetControl() == cbrRadio_.get() ? 0 : 1);
    RefillPopup();
}

} // namespace pylo
