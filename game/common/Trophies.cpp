/*
 * Gives creatures their sizes, follows the hits on them and turns kills into scored entries of a
 * saved list. A creature's TrophyTraits passes through EnterTrophyCreature when it is made,
 * CountTrophyHit at a hit and RecordTrophyKill at its death, in that order, since the score needs
 * the size, the zone and the hit count. TrophyRoom holds the list, which outlasts scene changes,
 * and the two counters that start again with each scene.
 */
#include "game/common/Trophies.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "game/common/DataFiles.h"
#include "game/common/HuntRules.h"
#include "game/common/Names.h"

namespace game {

namespace {

constexpr const char* kList = "trophies";
constexpr const char* kWhat = "trophies";
constexpr std::size_t kMaxTrophies = 20000;
constexpr float kFullDistance = 300;  // metres: the farthest shot that still adds points

float ZoneFactor(std::string_view zone) {
    if (zone == "vitals") return 1.0f;
    if (zone == "head") return 0.9f;
    if (zone == "legs") return 0.4f;
    // Covers "body" as well as an empty or unknown zone name from an edited file.
    return 0.6f;
}

// Turns NaN and infinity into 0. A NaN size would break the ordering that the sorts by Better
// depend on.
float Finite(float v) { return std::isfinite(v) ? v : 0; }

engine::Record ToRecord(const Trophy& t) {
    engine::Record r;
    r.Set("species", t.species)
        .Set("size", double(t.size))
        .Set("zone", t.zone)
        .Set("distance", double(t.distance))
        .Set("shots", double(t.shots))
        .Set("score", double(t.score))
        .Set("scene", t.scene);
    return r;
}

// Fields missing from an edited line read as nothing rather than refusing the whole list.
Trophy FromRecord(const engine::Record& r) {
    Trophy t;
    auto text = [&](const char* k) { return r.Text(k) ? *r.Text(k) : std::string(); };
    auto number = [&](const char* k) { return r.Number(k) ? *r.Number(k) : 0.0; };
    t.species = text("species");
    t.zone = text("zone");
    t.scene = text("scene");
    t.size = Finite(float(number("size")));
    t.distance = Finite(float(number("distance")));
    // Clamped while still a double, because converting a double outside int's range is undefined.
    t.shots = int(std::clamp(number("shots"), 0.0, 1e6));
    t.score = int(std::clamp(number("score"), -1e6, 1e6));
    return t;
}

// A strict order: two trophies equal in score and size are neither better than the other. The
// searches below therefore keep the older of two equals, and the stable sorts leave them in the
// order taken.
bool Better(const Trophy& a, const Trophy& b) {
    if (a.score != b.score) return a.score > b.score;
    return a.size > b.size;
}

}  // namespace

void DescribeTrophy(engine::Fields& f, TrophyTraits& traits) {
    f.Designer("species", traits.species);
    f.Designer("sizeMin", traits.sizeMin).Min(0);
    f.Designer("sizeMax", traits.sizeMax).Min(0);
    f.RunTime("size", traits.size);
    f.RunTime("shotsTaken", traits.shotsTaken);
    f.RunTime("hitZone", traits.hitZone);
}

// For size 3 in a range of 2 to 4, a head hit at 150 m and 2 shots: fill is 0.5, the size gives 70
// points, reach is 1.5, and 70 * 0.9 * 1.5 / 2 = 47.25 rounds to 47. An empty or reversed range
// counts as half full, and fewer than one shot counts as one, which avoids a division by zero.
int TrophyScore(float size, float sizeMin, float sizeMax, std::string_view zone, float distance, int shots) {
    const float span = sizeMax - sizeMin;
    const float fill = span > 0 ? std::clamp((size - sizeMin) / span, 0.0f, 1.0f) : 0.5f;
    const float sizePoints = 40 + 60 * fill;
    const float reach = 1 + std::clamp(Finite(distance), 0.0f, kFullDistance) / kFullDistance;
    return int(std::lround(sizePoints * ZoneFactor(zone) * reach / float(std::max(1, shots))));
}

float DrawTrophySize(std::uint32_t worldSeed, std::uint32_t order, float sizeMin, float sizeMax) {
    // The same seed and order give the same size again. Changing any of these three inputs, or
    // their order, changes the sizes that a given world seed produces.
    std::seed_seq seq{worldSeed, order, 0x7a0f1e5u};
    std::mt19937 generator(seq);
    // The divisor is the generator's largest value, so u runs from 0 to 1 with both ends included.
    // A range of 2 to 4 with u = 0.25 gives 2.5. The C++ standard fixes mt19937's output, which it
    // does not do for its distributions.
    const double u = double(generator()) / 4294967295.0;
    const float hi = std::max(sizeMin, sizeMax);
    return float(sizeMin + (hi - sizeMin) * u);
}

void TrophyRoom::SceneChanged() {
    scenePoints = 0;
    // Orders start again at 0, so a scene replayed with the same seed and the same order of
    // creation gets the same sizes.
    sceneCreatures = 0;
}

void TrophyRoom::Load() {
    if (mLoaded) return;
    // The file is read once per TrophyRoom. Edits made to it after that are not seen, and the next
    // Add writes over them.
    mLoaded = true;
    for (const engine::Record& r : ReadRecordFile(mWorld, kTrophiesFile, kList, kMaxTrophies, kWhat))
        mTrophies.push_back(FromRecord(r));
}

const std::vector<Trophy>& TrophyRoom::All() {
    Load();
    return mTrophies;
}

void TrophyRoom::Add(Trophy trophy) {
    // Needed before the write: without it, a first kill would replace the saved list with a single
    // trophy.
    Load();
    // At the limit the oldest trophy gives way to the new one.
    if (mTrophies.size() >= kMaxTrophies) mTrophies.erase(mTrophies.begin());
    mTrophies.push_back(std::move(trophy));
    std::vector<engine::Record> records;
    records.reserve(mTrophies.size());
    for (const Trophy& t : mTrophies) records.push_back(ToRecord(t));
    WriteRecordFile(mWorld, kTrophiesFile, kList, records, kWhat);
}

std::vector<std::string> TrophyRoom::Species() {
    std::vector<const Trophy*> best;
    // Keeps one pointer per species, to its best trophy so far. They stay valid because nothing is
    // added to the list meanwhile. Kills of A with 50, B with 80 and A with 90 leave A at 90 and B
    // at 80, so A comes first.
    for (const Trophy& t : All()) {
        auto same = std::find_if(best.begin(), best.end(), [&](const Trophy* b) { return b->species == t.species; });
        if (same == best.end()) best.push_back(&t);
        else if (Better(t, **same)) *same = &t;
    }
    std::stable_sort(best.begin(), best.end(), [](const Trophy* a, const Trophy* b) { return Better(*a, *b); });
    std::vector<std::string> names;
    for (const Trophy* t : best) names.push_back(t->species);
    return names;
}

// Null when the species has no trophy. The pointer refers into the list, so it must not be kept
// across an Add, which can move the entries.
const Trophy* TrophyRoom::Best(std::string_view species) {
    const Trophy* best = nullptr;
    for (const Trophy& t : All())
        if (t.species == species && (!best || Better(t, *best))) best = &t;
    return best;
}

// Returns copies, which a later Add does not disturb.
std::vector<Trophy> TrophyRoom::OfSpecies(std::string_view species) {
    std::vector<Trophy> out;
    for (const Trophy& t : All())
        if (t.species == species) out.push_back(t);
    std::stable_sort(out.begin(), out.end(), Better);
    return out;
}

void EnterTrophyCreature(engine::World& world, TrophyTraits& traits) {
    if (traits.species.empty()) return;
    TrophyRoom& room = world.Module<TrophyRoom>();
    // The counter is raised after use, so the first creature has order 0. A creature without a
    // species returned above and takes no number.
    traits.size = DrawTrophySize(world.Rand().CurrentSeed(), room.sceneCreatures++, traits.sizeMin, traits.sizeMax);
}

void CountTrophyHit(TrophyTraits& traits) {
    ++traits.shotsTaken;
    traits.hitZone = traits.nextZone.empty() ? kDefaultHitZone : traits.nextZone;
    // A reported zone counts for one hit. After a "head" report, the next hit is "head" and the
    // one after it, if unreported, is "body".
    traits.nextZone.clear();
}

void RecordTrophyKill(engine::World& world, const TrophyTraits& traits, const engine::Object& creature) {
    if (traits.species.empty()) return;
    // Without active hunt rules the trophy is kept.
    if (const HuntRules* rules = ActiveHuntRules(world); rules && !rules->trophies) return;
    Trophy t;
    t.species = traits.species;
    t.size = traits.size;
    t.zone = traits.hitZone.empty() ? kDefaultHitZone : traits.hitZone;
    // Without a player the distance stays 0, which adds nothing to the score.
    if (const engine::Object* player = world.FindWithTag(Tags::PLAYER_TAG))
        t.distance = Finite(engine::Distance(creature.Position(), player->Position()));
    t.shots = std::max(1, traits.shotsTaken);
    t.score = TrophyScore(t.size, traits.sizeMin, traits.sizeMax, t.zone, t.distance, t.shots);
    t.scene = world.SceneName();
    TrophyRoom& room = world.Module<TrophyRoom>();
    // Must come before the move below, which hands the trophy over to the list.
    room.scenePoints += t.score;
    room.Add(std::move(t));
}

}  // namespace game
