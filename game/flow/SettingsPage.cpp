#include "game/flow/SettingsPage.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/ui/Ui.h"
#include "game/flow/Refs.h"
#include "game/flow/SettingRow.h"
#include "game/flow/Settings.h"

namespace game {

void SettingsPage::Describe(engine::Fields& f) {
    f.Designer("rowTemplate", rowTemplate);
    f.Designer("rows", rows);
    f.Designer("rowSpacing", rowSpacing);
    f.Designer("click", click);
    f.RunTime("rowCount", rowCount);
    f.Operation("ResetSettings", &SettingsPage::ResetSettings);
}

void SettingsPage::OnCreate() { MakeRows(); }

void SettingsPage::MakeRows() {
    if (!rows || rowCount > 0) return;
    engine::World& w = GetWorld();
    for (const SettingInfo& info : AllSettings()) {
        engine::Object* copy = w.Instantiate(rowTemplate, {}, {}, rows);
        if (!copy) return;  // no template: nothing to show
        if (auto* rect = copy->Get<engine::UiRect>()) {
            rect->anchor = rect->pivot = {0.5f, 0};
            rect->position = {0, float(rowCount) * rowSpacing};
        }
        copy->name = std::string(info.key.substr(info.key.find('.') + 1));
        if (auto* row = copy->Get<SettingRow>()) {
            row->setting = copy->name;
            row->click = click;
            row->Refresh();
        }
        ++rowCount;
    }
}

void SettingsPage::ResetSettings() {
    PlayIfSet(click);
    Settings::Of(GetWorld()).ResetAll();
}

}  // namespace game
