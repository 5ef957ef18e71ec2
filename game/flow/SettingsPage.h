#pragma once
// The settings page of the Options panel: a row for each setting and one for each action's key
// bindings, made from row templates when the page is first shown.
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

    // Every setting and every binding back to its default, stored.
    void ResetToDefaults();

    engine::TemplateRef rowTemplate;          // a SettingRow
    engine::Ref<engine::Object> rows;         // where the rows go, top down from its top
    float rowSpacing = 38;                    // pixels from one row's top to the next
    engine::TemplateRef bindingRowTemplate;   // a BindingRow
    engine::Ref<engine::Object> bindingRows;  // where the bindings' rows go, top down
    float bindingSpacing = 25;                // pixels
    engine::Ref<engine::AudioSource> click;   // played by every change
    int rowCount = 0;                         // run time: rows made
    int bindingRowCount = 0;

private:
    // A copy of `tpl` under `parent`, its top `top` pixels below the parent's top; nullptr
    // without a template.
    engine::Object* MakeRow(const engine::TemplateRef& tpl, engine::Object* parent, float top);
    void MakeRows();
};

}  // namespace game
