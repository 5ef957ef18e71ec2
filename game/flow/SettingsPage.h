#pragma once
// The settings page of the Options panel: a row for each setting, made from a row template when
// the page is first shown, and the key bindings beside them.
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
