/*
 * Ties one row of texts to a setting found by name in the settings table. Increase and Decrease go
 * through Change, which steps the setting and then refreshes the texts; OnFrame compares the live
 * value with the one on show to catch changes made elsewhere.
 */
#include "game/flow/SettingRow.h"

#include "engine/core/World.h"
#include "game/common/Refs.h"

namespace game {

namespace {
constexpr std::string_view kPrefix = "Settings.";
}

void SettingRow::Describe(engine::Fields& f) {
    f.Designer("setting", setting);
    f.Designer("label", label);
    f.Designer("value", value);
    f.Designer("click", click);
    f.Operation("Increase", &SettingRow::Increase);
    f.Operation("Decrease", &SettingRow::Decrease);
}

bool SettingRow::Validate(std::string& field, std::string& error) const {
    if (setting.empty() || Info()) return true;  // empty: the settings page fills it in
    field = "setting";
    error = "no setting named \"" + setting + "\"";
    return false;
}

// Compares the key without its prefix: "Settings.VSync" loses 9 characters and matches the name
// "VSync". Null when nothing matches.
const SettingInfo* SettingRow::Info() const {
    for (const SettingInfo& info : AllSettings())
        if (info.key.substr(kPrefix.size()) == setting) return &info;
    return nullptr;
}

void SettingRow::Increase() { Change(1); }
void SettingRow::Decrease() { Change(-1); }

void SettingRow::Change(int direction) {
    const SettingInfo* info = Info();
    if (!info) return;
    // The click sounds for each press on a known setting, even when the value is already at its
    // end and stays put.
    PlayIfSet(click);
    Settings::Of(GetWorld()).Step(info->id, direction);
    Refresh();
}

void SettingRow::OnFrame() {
    if (mInfo && Settings::Of(GetWorld()).Get(mInfo->id) != mShown) Refresh();
}

void SettingRow::Refresh() {
    // Stored even when null, which stops OnFrame from polling a row whose name matches no setting;
    // its texts are then left alone.
    const SettingInfo* info = mInfo = Info();
    if (!info) return;
    const Settings& s = Settings::Of(GetWorld());
    mShown = s.Get(info->id);
    if (label) label->text = info->label;
    if (value) value->text = s.Shown(info->id);
}

}  // namespace game
