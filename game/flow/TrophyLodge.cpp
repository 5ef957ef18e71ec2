/*
 * Shows the trophy collection as a scrolling text list, one visible model and a detail line.
 * Refresh takes a snapshot of the species names from the world's TrophyRoom and goes back to the
 * first; ChangeSpecies moves the selection through that snapshot. Both end in Show, which looks up
 * the best trophies and counts in the room again, so the names are as old as the last Refresh
 * while the figures are current.
 */
#include "game/flow/TrophyLodge.h"

#include <cctype>
#include <cmath>
#include <cstdio>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "game/common/Trophies.h"

namespace game {

namespace {

constexpr std::size_t kListedSpecies = 8;  // lines the list has room for

std::string Upper(std::string s) {
    // toupper is undefined for negative values other than EOF, which a plain char can hold; hence
    // the cast.
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string Fixed(float v, int decimals) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, double(v));
    return text;
}

}  // namespace

void TrophyLodge::Describe(engine::Fields& f) {
    f.Designer("listText", listText);
    f.Designer("detailText", detailText);
    f.RunTime("selected", selected);
    f.RunTime("species", species);
    f.Operation("Refresh", &TrophyLodge::Refresh);
    f.Operation<int>("ChangeSpecies", &TrophyLodge::ChangeSpecies);
}

void TrophyLodge::OnBegin() { Refresh(); }

void TrophyLodge::Refresh() {
    species = GetWorld().Module<TrophyRoom>().Species();
    selected = 0;
    Show();
}

void TrophyLodge::ChangeSpecies(int change) {
    const int count = int(species.size());
    if (count == 0) return;
    const long next = long(selected) + change;
    // A step past an end lands on the opposite end whatever its size: with 5 species, +4 from
    // index 3 gives 7 and so 0, not 2.
    selected = next > count - 1 ? 0 : next < 0 ? count - 1 : int(next);
    Show();
}

void TrophyLodge::Show() {
    TrophyRoom& room = GetWorld().Module<TrophyRoom>();
    const std::string* chosen = selected >= 0 && std::size_t(selected) < species.size()
                                    ? &species[std::size_t(selected)]
                                    : nullptr;
    // A model whose name matches no species stays hidden, and with nothing chosen all are hidden.
    for (engine::Object* model : GetObject().Children()) model->SetShown(chosen && model->name == *chosen);
    if (listText) {
        listText->text.clear();
        if (species.empty()) listText->text = "NO TROPHIES YET";
        // The list scrolls so that the selected species is always on it.
        const std::size_t first = std::size_t(selected) >= kListedSpecies ? std::size_t(selected) + 1 - kListedSpecies
                                                                          : 0;
        // With selected at 9, first is 9 + 1 - 8 = 2, so entries 2 to 9 appear and the selection
        // is the last of them.
        for (std::size_t i = first; i < species.size() && i < first + kListedSpecies; ++i) {
            const Trophy* best = room.Best(species[i]);
            const std::size_t taken = room.OfSpecies(species[i]).size();
            if (!listText->text.empty()) listText->text += "\n";
            listText->text += (int(i) == selected ? "> " : "  ") + Upper(species[i]) + "   " +
                              std::to_string(best ? best->score : 0) + " PTS   x" + std::to_string(taken);
        }
    }
    if (!detailText) return;
    const Trophy* best = chosen ? room.Best(*chosen) : nullptr;
    if (!best) {
        detailText->text = "HUNT TO FILL THE LODGE";
        return;
    }
    detailText->text = Upper(best->species) + "  " + Fixed(best->size, 2) + " m   " + Upper(best->zone) + "   " +
                       std::to_string(int(std::lround(best->distance))) + " m AWAY   " + std::to_string(best->shots) +
                       (best->shots == 1 ? " SHOT" : " SHOTS") + "   " + std::to_string(best->score) + " PTS";
}

}  // namespace game
