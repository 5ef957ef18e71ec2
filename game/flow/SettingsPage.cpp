/*
 * Fills the settings page from templates, with one row for each setting the platform offers and
 * one for each input action. Creation runs MakeRows, which names every copy after its setting or
 * action, hands that name to the row component and refreshes it. From then on setting rows keep
 * themselves up to date, and ResetToDefaults puts back both the settings and the bindings.
 */
#include "game/flow/SettingsPage.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/ui/Ui.h"
#include "engine/input/Input.h"
#include "engine/storage/Preferences.h"
#include "game/flow/BindingRow.h"
#include "game/common/Refs.h"
#include "game/flow/SettingRow.h"
#include "game/flow/Settings.h"

namespace game {

void SettingsPage::Describe(engine::Fields& f) {
    f.Designer("rowTemplate", rowTemplate);
    f.Designer("rows", rows);
    f.Designer("rowSpacing", rowSpacing).Min(0);
    f.Designer("bindingRowTemplate", bindingRowTemplate);
    f.Designer("bindingRows", bindingRows);
    f.Designer("bindingSpacing", bindingSpacing).Min(0);
    f.Designer("click", click);
    f.RunTime("rowCount", rowCount);
    f.RunTime("bindingRowCount", bindingRowCount);
    f.Operation("ResetToDefaults", &SettingsPage::ResetToDefaults);
}

void SettingsPage::OnCreate() { MakeRows(); }

engine::Object* SettingsPage::MakeRow(const engine::TemplateRef& tpl, engine::Object* parent, float top) {
    engine::Object* copy = GetWorld().Instantiate(tpl, {}, {}, parent);
    if (!copy) return nullptr;
    if (auto* rect = copy->Get<engine::UiRect>()) {
        // Anchor and pivot share one point, so the position is a plain offset from it and `top`
        // alone tells the rows apart.
        rect->anchor = rect->pivot = {0.5f, 0};
        rect->position = {0, top};
    }
    return copy;
}

void SettingsPage::MakeRows() {
    const Settings& settings = Settings::Of(GetWorld());
    // A count of 0 means the rows are not made yet, so another call does not add a second set.
    if (rows && rowCount == 0)
        for (const SettingInfo& info : AllSettings()) {
            if (!settings.Offered(info.id)) continue;
            // Placed by the rows made so far and not by the table index, so a setting left out
            // leaves no gap: without VSync and WindowSize, ShowFrameTime takes slot 11 instead of
            // 13.
            engine::Object* copy = MakeRow(rowTemplate, rows, float(rowCount) * rowSpacing);
            // The remaining rows would use the same template, so one failed copy ends the loop.
            if (!copy) break;
            // "Settings.VSync" becomes "VSync", the form in which SettingRow looks its setting up.
            copy->name = std::string(info.key.substr(info.key.find('.') + 1));
            if (auto* row = copy->Get<SettingRow>()) {
                row->setting = copy->name;
                row->click = click;
                // Must follow the assignment of `setting`, since Refresh finds the setting by that
                // name.
                row->Refresh();
            }
            ++rowCount;
        }
    if (bindingRows && bindingRowCount == 0)
        for (std::size_t i = 0; i < engine::kActionCount; ++i) {
            const engine::Action a = engine::Action(i);
            engine::Object* copy = MakeRow(bindingRowTemplate, bindingRows, float(bindingRowCount) * bindingSpacing);
            if (!copy) break;
            copy->name = std::string(engine::ActionName(a));
            if (auto* row = copy->Get<BindingRow>()) {
                // The action's name links the row to its action, and it too has to be set before
                // Refresh.
                row->action = copy->name;
                row->Refresh();
            }
            ++bindingRowCount;
        }
}

void SettingsPage::ResetToDefaults() {
    PlayIfSet(click);
    // The rows on show need no call here: SettingRow::OnFrame notices the changed values.
    Settings::Of(GetWorld()).ResetAll();
    engine::Bindings& bindings = GetWorld().Module<engine::Input>().GetBindings();
    bindings.ResetToDefaults();
    // ResetAll stores only the settings, so the bindings are saved on their own, if there is a
    // preferences module to take them.
    if (GetWorld().FindModule<engine::Preferences>()) bindings.Save(GetWorld().Module<engine::Preferences>());
}

}  // namespace game
