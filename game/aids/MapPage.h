#pragma once
// The map page: the "map" action (M, the pad's Back, or its on-screen MAP button) opens and
// closes a page of the whole land seen from above, with the way the player has walked, the
// places he marked (the "interact" action, E, while the page shows) and the need zones he has
// discovered. The
// relief is made once, the first time the page opens; what lies over it is drawn again while the
// page shows. The page builds its own canvas.
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/Image.h"
#include "engine/ui/Ui.h"
#include "game/aids/MapPicture.h"
#include "game/player/FixedButton.h"

namespace game {

class MapPage : public engine::Component {
public:
    static constexpr const char* kType = "MapPage";
    static constexpr std::string_view kPicture = "map_page";  // the RawImage texture it shows
    std::string_view TypeName() const override { return kType; }
    void Describe(engine::Fields& f) override;
    void OnCreate() override;
    void OnBegin() override;
    void OnFrame() override;
    void OnDisabled() override;

    void Toggle();
    // Marks where the player stands.
    void Mark();

    engine::Ref<FixedButton> button;     // the on-screen MAP button; empty: none
    engine::Ref<engine::Object> player;  // empty: the object tagged "Player"
    int pictureSize = 512;               // pixels of a side of the map's picture
    float crumbMetres = 4;               // the track keeps a point each time he is this far from the last
    int maxCrumbs = 2048;                // past this the track keeps every second point
    int maxMarks = 32;                   // the oldest mark goes for a new one past this
    float refreshSeconds = 0.5f;         // the open page draws the player and his track again this often

    // Run time.
    bool open = false;
    int trackPoints = 0;
    std::vector<engine::Vec3> marks;  // world places marked, oldest first
    int zonesShown = 0;               // discovered need zones on the page

    const std::vector<engine::Vec3>& Track() const { return mTrack; }
    const MapFrame& Frame() const { return mFrame; }
    // The page's canvas, shown while open.
    const engine::Object* Page() const { return mPage.get(); }
    // The picture as last drawn (empty before the page first opens).
    const engine::Picture& Composed() const { return mComposed; }

private:
    void Open(bool show);
    void BuildPage();
    void Compose();
    engine::Vec3 PlayerPosition() const;

    std::vector<engine::Vec3> mTrack;
    MapFrame mFrame;
    engine::Picture mRelief, mComposed;
    bool mHaveRelief = false;
    float mRefreshTimer = 0;
    engine::Ref<engine::Object> mPage;
    engine::Ref<engine::Text> mLegend;
    std::string mLegendText;
};

}  // namespace game
