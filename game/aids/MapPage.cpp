/*
 * Draws a map of the land with the player's walk, the discovered zones, his marks and himself.
 * OnBegin builds the hidden page and starts the track; OnFrame handles the key and button, drops
 * crumbs whether or not the page is open, and recomposes the picture on a timer while it is.
 * Compose starts from a relief drawn once, paints everything that changes over it and hands the
 * result to RuntimePictures under the name the page's RawImage refers to.
 */
#include "game/aids/MapPage.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/RuntimePictures.h"
#include "engine/terrain/Terrain.h"
#include "game/common/Names.h"
#include "game/common/NeedZones.h"

namespace game {

namespace {

constexpr engine::Color kTrack{1.0f, 0.78f, 0.2f, 1};
constexpr engine::Color kPlayer{0.95f, 0.15f, 0.12f, 1};
constexpr engine::Color kMark{1, 1, 1, 1};
constexpr engine::Color kMarkEdge{0.1f, 0.1f, 0.1f, 0.9f};

engine::Color ZoneColour(NeedKind kind) {
    switch (kind) {
        case NeedKind::FEED: return {0.35f, 0.85f, 0.3f, 1};
        case NeedKind::DRINK: return {0.3f, 0.7f, 1.0f, 1};
        case NeedKind::REST: return {0.85f, 0.6f, 0.95f, 1};
    }
    return {1, 1, 1, 1};
}

engine::Object& Element(engine::World& world, std::string name, engine::Object& parent, engine::Vec2 anchor,
                        engine::Vec2 position, engine::Vec2 size) {
    engine::Object& o = world.Create(std::move(name), &parent);
    auto& rect = o.Add<engine::UiRect>();
    // Anchor and pivot are one value, so the position is an offset from the same point of parent
    // and element: {1, 0.5} holds the legend to the right edge.
    rect.anchor = rect.pivot = anchor;
    rect.position = position;
    rect.size = size;
    return o;
}

}  // namespace

void MapPage::Describe(engine::Fields& f) {
    f.Designer("button", button);
    f.Designer("player", player);
    f.Designer("pictureSize", pictureSize).Range(16, 2048);
    f.Designer("crumbMetres", crumbMetres).Above(0);
    // At least 2, so that thinning a full track leaves a crumb and room for the new one.
    f.Designer("maxCrumbs", maxCrumbs).Range(2, 1 << 20);
    f.Designer("maxMarks", maxMarks).Range(1, 1024);
    f.Designer("refreshSeconds", refreshSeconds).Above(0);
    f.RunTime("open", open);
    f.RunTime("trackPoints", trackPoints);
    f.RunTime("marks", marks);
    f.RunTime("zonesShown", zonesShown);
    f.Operation("Toggle", &MapPage::Toggle);
    f.Operation("Mark", &MapPage::Mark);
}

void MapPage::OnCreate() {
    // Reserved to the cap, which OnFrame keeps the track within, so walking need not grow the
    // buffer.
    mTrack.reserve(std::size_t(maxCrumbs));
    marks.reserve(std::size_t(maxMarks));
}

void MapPage::OnBegin() {
    if (!player) player = GetWorld().FindWithTag(Tags::PLAYER_TAG);
    BuildPage();
    if (player) mTrack.push_back(PlayerPosition());
    trackPoints = int(mTrack.size());
}

void MapPage::OnDisabled() {
    if (open) Open(false);
}

engine::Vec3 MapPage::PlayerPosition() const {
    engine::Vec3 p = player ? player->Position() : engine::Vec3{};
    // Flat, so height adds nothing to the distance between crumbs.
    p.y = 0;
    return p;
}

void MapPage::OnFrame() {
    engine::Input& input = GetWorld().Module<engine::Input>();
    bool toggle = input.GetActionDown(engine::Action::Map);
    if (button && button->Pressed) {
        // The flag is cleared by its reader; left set, it would toggle the page again next frame.
        button->Pressed = false;
        toggle = true;
    }
    if (toggle) Toggle();
    // The page open, interact marks where he stands (and does nothing else meanwhile).
    if (open && input.GetActionDown(engine::Action::Interact)) {
        input.Consume(engine::Action::Interact);
        Mark();
    }
    if (player) {
        const engine::Vec3 here = PlayerPosition();
        if (mTrack.empty() || (here - mTrack.back()).SqrLength() >= crumbMetres * crumbMetres) {
            // Full: the whole walk is kept at half the detail, in the same buffer.
            if (mTrack.size() >= std::size_t(maxCrumbs)) {
                // Every second crumb stays, from the oldest: 0 1 2 3 4 becomes 0 2 4. Writing in
                // place works because kept never passes i.
                std::size_t kept = 0;
                for (std::size_t i = 0; i < mTrack.size(); i += 2) mTrack[kept++] = mTrack[i];
                mTrack.resize(kept);
            }
            mTrack.push_back(here);
            trackPoints = int(mTrack.size());
        }
    }
    if (!open) return;
    mRefreshTimer += float(GetWorld().FrameTime());
    // Compose resets the timer, so opening the page or setting a mark restarts the wait too.
    if (mRefreshTimer >= refreshSeconds) Compose();
}

void MapPage::Toggle() { Open(!open); }

void MapPage::Mark() {
    if (!player) return;
    // At the cap the oldest mark gives way to the new one.
    if (marks.size() >= std::size_t(maxMarks)) marks.erase(marks.begin());
    marks.push_back(PlayerPosition());
    if (open) Compose();
}

void MapPage::Open(bool show) {
    open = show;
    if (mPage) mPage->SetShown(show);
    if (show) Compose();
}

void MapPage::BuildPage() {
    engine::World& world = GetWorld();
    engine::Object& page = world.Create("MapPage");
    page.Add<engine::Canvas>().sortOrder = 40;
    auto& back = Element(world, "Back", page, {0.5f, 0.5f}, {}, engine::kReferenceResolution).Add<engine::Image>();
    back.GetObject().Get<engine::UiRect>()->stretch = true;
    back.GetObject().Get<engine::UiRect>()->position = {};
    back.color = {0.06f, 0.07f, 0.08f, 0.92f};
    auto& map = Element(world, "Picture", page, {0.5f, 0.5f}, {-110, 10}, {640, 640}).Add<engine::RawImage>();
    // The blank below and Compose store their pictures under this same name, which is what ties
    // them to the page.
    map.texture = std::string(kPicture);
    map.raycastTarget = false;
    auto& title = Element(world, "Title", page, {0.5f, 0}, {-110, 6}, {400, 34}).Add<engine::Text>();
    title.text = "MAP";
    title.fontSize = 26;
    title.color = {0.95f, 0.9f, 0.75f, 1};
    auto& legend = Element(world, "Legend", page, {1, 0.5f}, {-30, 0}, {330, 600}).Add<engine::Text>();
    legend.fontSize = 17;
    legend.color = {0.92f, 0.9f, 0.82f, 1};
    legend.alignment = engine::TextAlign::Left;
    mLegend = &legend;
    page.SetShown(false);
    mPage = &page;
    // Something to show until the page first opens and draws the land.
    engine::Picture blank;
    blank.width = blank.height = 1;
    blank.rgba = {16, 18, 20, 255};
    world.Module<engine::RuntimePictures>().Set(kPicture, blank);
}

void MapPage::Compose() {
    mRefreshTimer = 0;
    engine::World& world = GetWorld();
    if (!mHaveRelief) {
        // Frame and relief are made once, when the page first opens, so terrain that changes later
        // is not picked up.
        std::vector<const engine::Terrain*> terrains;
        if (const auto* set = world.FindModule<engine::TerrainSet>())
            for (const engine::Terrain* t : set->On()) terrains.push_back(t);
        mFrame = FrameAround(terrains, pictureSize);
        mRelief = MakeRelief(terrains, mFrame);
        // Gives mComposed the relief's dimensions as well as its pixels; later passes copy the
        // pixels alone.
        mComposed = mRelief;
        mHaveRelief = true;
    }
    mComposed.rgba = mRelief.rgba;  // the same size: no new buffer
    // Line widths and symbols are sized for 512 pixels: at 1024 they double, and below 512 they
    // shrink no further.
    const float scale = std::max(1.0f, float(mFrame.pixels) / 512.0f);
    for (std::size_t i = 1; i < mTrack.size(); ++i)
        DrawLine(mComposed, mFrame.ToPixel(mTrack[i - 1]), mFrame.ToPixel(mTrack[i]), 2.5f * scale, kTrack);
    zonesShown = 0;
    mLegendText = "E  mark this place\nM  close\n\n";
    if (const auto* zones = world.FindModule<NeedZones>())
        for (const NeedZone& z : zones->zones) {
            if (!z.discovered) continue;
            ++zonesShown;
            const engine::Vec2 at = mFrame.ToPixel(z.position);
            // A radius of 50 in a span of 1000 on 512 pixels gives 25.6; small zones are held at 3
            // so they can be seen.
            const float r = std::max(3.0f, z.radius / mFrame.span * float(mFrame.pixels));
            FillDisc(mComposed, at, r, {ZoneColour(z.kind).r, ZoneColour(z.kind).g, ZoneColour(z.kind).b, 0.35f});
            FillSquare(mComposed, at, 4 * scale, ZoneColour(z.kind));
            // Indexed by the enum's value, so the names must keep its order.
            mLegendText += kNeedKindNames[int(z.kind)];
            mLegendText += "  ";
            mLegendText += z.name;
            mLegendText += '\n';
        }
    for (const engine::Vec3& m : marks) {
        const engine::Vec2 at = mFrame.ToPixel(m);
        // The wider dark cross goes under the white one and is left showing as its outline.
        DrawCross(mComposed, at, 7 * scale, 5 * scale, kMarkEdge);
        DrawCross(mComposed, at, 6 * scale, 2.5f * scale, kMark);
    }
    if (player) {
        const engine::Vec2 at = mFrame.ToPixel(PlayerPosition());
        engine::Vec3 ahead = player->Forward();
        ahead.y = 0;
        // Picture rows run down while z runs up the map, hence the minus.
        const engine::Vec2 dir = engine::Vec2{ahead.x, -ahead.z}.Normalized();
        DrawLine(mComposed, at, at + dir * (12 * scale), 3 * scale, kPlayer);
        // Painted after the heading line, so the discs cover its near end.
        FillDisc(mComposed, at, 6 * scale, kMarkEdge);
        FillDisc(mComposed, at, 4.5f * scale, kPlayer);
    }
    if (mLegend) mLegend->text = mLegendText;
    // The UI draws the new picture from the next frame.
    world.Module<engine::RuntimePictures>().Set(kPicture, mComposed);
}

}  // namespace game
