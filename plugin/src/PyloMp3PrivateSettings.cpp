/*
 * Turns the MP3 settings record into text and back through a PropertyBag. Both directions take
 * their three names from the same key functions, so FromString looks for what ToString wrote; a
 * renamed key would no longer match text stored under the old name.
 */
#include "plugin/PyloMp3PrivateSettings.h"

#include "plugin/PropertyBag.h"

namespace pylo {

const zorcore::UString& PyloMp3PrivateSettings::BitsPerSecondKey() {
    static const zorcore::UString key = u"BitsPerSecond";
    return key;
}

const zorcore::UString& PyloMp3PrivateSettings::CompressionTypeKey() {
    static const zorcore::UString key = u"CompressionType";
    return key;
}

const zorcore::UString& PyloMp3PrivateSettings::CompressionQualityKey() {
    static const zorcore::UString key = u"CompressionQuality";
    return key;
}

zorcore::UString PyloMp3PrivateSettings::ToString() const {
    PropertyBag bag;
    bag.AddNumber(BitsPerSecondKey(), bitsPerSecond_);
    bag.AddNumber(CompressionTypeKey(), compressionType_);
    bag.AddNumber(CompressionQualityKey(), compressionQuality_);
    return bag.ToString();
}

// The record goes back to its defaults first, so no field keeps a value from before the call.
bool PyloMp3PrivateSettings::FromString(const zorcore::UString& text) {
    *this = PyloMp3PrivateSettings();
    PropertyBag bag;
    bag.FromString(text);
    bag.GetNumber(BitsPerSecondKey(), bitsPerSecond_);
    bag.GetNumber(CompressionTypeKey(), compressionType_);
    bag.GetNumber(CompressionQualityKey(), compressionQuality_);
    return true;
}

} // namespace pylo
