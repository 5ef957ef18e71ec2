#pragma once
// The settings page of the Options panel: a row for each setting, made from a row template when
// the page is first shown, and the key bindings beside them.
//
// KEY BINDINGS, still to wire: the panel's Bindings column shows the default keys as a text. With
// the input bindings (engine/input/Bindings.h: the actions, their bindings, rebind, reset, stored
// as preferences) this page makes a row per action there as it makes the settings' rows: the
// action's name, its binding, a press that waits for the next key or button, and a reset of all
// bindings to their defaults.
#include "engine/audio/Audio.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace game {

class SettingsPage : public engine::Component {
public:
    static constexpr const char* kType = "SettingsPage";
    std::string_view TypeName() const override { return kType; }
    void Describe(engine::Fields& f) override;
    void OnCreate() override;

    // Every setting back to its default.
    void ResetSettings();

    engine::TemplateRef rowTemplate;          // a SettingRow
    engine::Ref<engine::Object> rows;         // where the rows go, top down from its top
    float rowSpacing = 38;                    // pixels from one row's top to the next
    engine::Ref<engine::AudioSource> click;   // played by every change
    int rowCount = 0;                         // run time: rows made

private:
    void MakeRows();
};

}  // namespace game
