#pragma once
// One line of the settings page: the setting's name, its value, and < and > to change it.
#include <string>

#include "engine/audio/Audio.h"
#include "engine/core/Component.h"
#include "engine/ui/Ui.h"
#include "game/flow/Settings.h"

namespace game {

class SettingRow : public engine::Component {
public:
    static constexpr const char* kType = "SettingRow";
    std::string_view TypeName() const override { return kType; }
    void Describe(engine::Fields& f) override;
    bool Validate(std::string& field, std::string& error) const override;
    void OnEnabled() override { Refresh(); }
    void OnFrame() override;

    void Increase();
    void Decrease();
    // Shows the setting's name and value now.
    void Refresh();

    std::string setting;  // its key without "Settings." ("MasterVolume")
    engine::Ref<engine::Text> label;
    engine::Ref<engine::Text> value;
    engine::Ref<engine::AudioSource> click;  // played on each change

private:
    const SettingInfo* Info() const;
    void Change(int direction);

    const SettingInfo* mInfo = nullptr;  // the setting found by the last Refresh
    int mShown = -1;                     // the value on show: another change (F3) shows at once
};

}  // namespace game
