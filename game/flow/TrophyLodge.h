#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Ui.h"

namespace game {

// The trophy lodge of the main menu: the species taken so far, the one with the best trophy first,
// and the best trophy of the selected species on a stand. The models are this object's children,
// named as the species; the one of the selected species is shown, the others hidden.
class TrophyLodge : public engine::Component {
public:
    static constexpr const char* kType = "TrophyLodge";
    std::string_view TypeName() const override { return kType; }
    void Describe(engine::Fields& f) override;
    void OnBegin() override;

    // Reads the trophies again and shows the selected species (the best one at first).
    void Refresh();
    // Selects the species `change` places further down the list; past either end it wraps.
    void ChangeSpecies(int change);

    engine::Ref<engine::Text> listText;    // a line a species: its best trophy's points and count
    engine::Ref<engine::Text> detailText;  // the best trophy of the selected species
    int selected = 0;                      // run time: index into the species list
    std::vector<std::string> species;      // run time: best first

private:
    void Show();
};

}  // namespace game
