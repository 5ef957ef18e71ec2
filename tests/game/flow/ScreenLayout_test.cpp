// Every screen of every scene of the build, laid out at several window shapes with the real UI
// layout and the font's own measurement: no two texts shown at once may overlap, and no text may
// reach outside its own rectangle or the window.
//
// The screens are found by playing: a scene's start (sampled while its banner and first prompts
// come and go), every button that can be clicked there and on each screen that opens (a button
// that changes only what a screen says is pressed again, up to kRepeats times), and the screens
// that the game's flow shows: the clear, death and time-out screens, each first-run prompt, and
// the narration points and security desks as the player reaches them.
#include <algorithm>
#include <cstdio>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "SceneFixture.h"
#include "engine/physics/Collider.h"
#include "engine/render/UiBatch.h"
#include "game/aids/Monitoring.h"
#include "game/aids/NarrationPoint.h"
#include "game/aids/FirstRunPrompts.h"
#include "game/flow/FrameTimeOverlay.h"
#include "game/flow/GameTimer.h"
#include "game/flow/LevelClearCondition.h"
#include "game/common/Names.h"
#include "game/player/HealthScript.h"

namespace {

using engine::Object;
using engine::Rect;

struct Window {
    const char* name;
    int width, height;
};
constexpr Window kWindows[] = {
    {"16:9 1280x720", 1280, 720}, {"4:3 1024x768", 1024, 768}, {"21:9 2520x1080", 2520, 1080}, {"1280x800", 1280, 800}};
constexpr float kSlack = 0.5f;     // window pixels a text may reach into another
constexpr float kOverhang = 1.5f;  // reference pixels a glyph may pass its box by (J's tail at the left)
constexpr int kRepeats = 8;        // presses of a button that only changes what a screen says
constexpr int kSettleFrames = 12;  // frames after a click before the screen is looked at
constexpr double kWarmUp = 1.5;    // seconds of a scene before its buttons are tried
constexpr double kPastBanner = 2;  // seconds more before an end screen: the banner has gone by then

std::string ContentFile(const std::string& name) { return std::string(SAURIA_CONTENT_DIR) + "/" + name; }

std::string FontFile() {
    // As the game chooses it: the content's own font, else DejaVu Sans Bold.
    const std::string own = ContentFile("fonts/ui.ttf");
    return std::filesystem::exists(own) ? own : "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
}

std::vector<std::string> BuildList() {
    engine::Content content(SAURIA_CONTENT_DIR);
    std::string error;
    if (!content.Open(error)) return {};
    return content.BuildList();
}

class NoTextures : public engine::UiTextureSource {
public:
    engine::UiTexture Picture(std::string_view) override { return {1, false}; }
    engine::UiTexture Target(std::string_view) override { return {2, false}; }
    engine::UiTexture FontAtlas() override { return {3, false}; }
};

std::string PathOf(const Object& o) {
    std::string path = o.name;
    for (const Object* p = o.Parent(); p; p = p->Parent()) path = p->name + "/" + path;
    return path;
}

std::string Quoted(const std::string& text) {
    std::string t = text.size() > 48 ? text.substr(0, 45) + "..." : text;
    std::replace(t.begin(), t.end(), '\n', '|');
    return "\"" + t + "\"";
}

bool Overlap(const Rect& a, const Rect& b) {
    return std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x) > kSlack &&
           std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y) > kSlack;
}

// How far `inner` reaches past `outer` on its worst side, window pixels (0 when inside).
float Beyond(const Rect& inner, const Rect& outer) {
    return std::max({outer.x - inner.x, outer.y - inner.y, inner.x + inner.width - (outer.x + outer.width),
                     inner.y + inner.height - (outer.y + outer.height), 0.0f});
}

// Lays a world's shown UI out at every window size and notes what is wrong, once per scene.
class LayoutCheck {
public:
    LayoutCheck() {
        std::string error;
        loaded = font.Load(FontFile(), error);
        batch.RecordTexts(true);
    }

    void Check(engine::World& world, const std::string& scene, const std::string& screen) {
        for (const Window& w : kWindows) {
            batch.Build(world, w.width, w.height, engine::Vec2{}, textures, &font);
            const float scale = engine::ScreenFit::For(float(w.width), float(w.height)).scale;
            const auto& texts = batch.Texts();
            const Rect window{0, 0, float(w.width), float(w.height)};
            for (std::size_t i = 0; i < texts.size(); ++i) {
                const auto& a = texts[i];
                float outBox = 0, outWindow = 0;
                Rect worst;
                for (const Rect& line : a.ink) {
                    if (Beyond(line, a.box) > outBox) {
                        outBox = Beyond(line, a.box);
                        worst = line;
                    }
                    outWindow = std::max(outWindow, Beyond(line, window));
                }
                if (outBox > kOverhang * scale)
                    Note(scene, screen, w,
                         Describe(a) + " reaches " + Pixels(outBox / scale) + " outside its box (a line " +
                             Size(worst, scale) + " in a box " + Size(a.box, scale) + ")");
                else if (outWindow > kSlack)
                    Note(scene, screen, w,
                         Describe(a) + " reaches " + Pixels(outWindow / scale) + " outside the window");
                for (std::size_t j = i + 1; j < texts.size(); ++j) {
                    const auto& b = texts[j];
                    if (Measuring(a) || Measuring(b)) continue;
                    bool hit = false;
                    for (const Rect& la : a.ink)
                        for (const Rect& lb : b.ink) hit = hit || Overlap(la, lb);
                    if (hit) Note(scene, screen, w, Describe(a) + " overlaps " + Describe(b));
                }
            }
        }
    }

    engine::Font font;
    bool loaded = false;

private:
    static std::string Describe(const engine::UiTextBox& t) {
        const auto* text = t.object->Get<engine::Text>();
        return PathOf(*t.object) + " " + Quoted(text ? text->text : "");
    }
    // The frame-time overlay (F3) is read over whatever the screen shows, on its own dark backing:
    // no screen keeps a corner free for it.
    static bool Measuring(const engine::UiTextBox& t) {
        for (const Object* o = t.object; o; o = o->Parent())
            if (o->Get<game::FrameTimeOverlay>()) return true;
        return false;
    }
    // A rectangle's size in reference pixels.
    static std::string Size(const Rect& r, float scale) {
        char s[48];
        std::snprintf(s, sizeof s, "%.0f x %.0f", double(r.width / scale), double(r.height / scale));
        return s;
    }
    static std::string Pixels(float d) {
        char s[32];
        std::snprintf(s, sizeof s, "%.0f px", double(std::ceil(d)));
        return s;
    }
    void Note(const std::string& scene, const std::string& screen, const Window& w, const std::string& what) {
        // The same fault shows on many screens of a scene: the first one names it, with every
        // window size it shows at.
        auto [it, added] = mFaults.try_emplace(what, mOrder.size());
        if (added) mOrder.push_back({scene + ", screen \"" + screen + "\", window ", {}, what});
        Fault& f = mOrder[it->second];
        if (std::find(f.windows.begin(), f.windows.end(), w.name) == f.windows.end()) f.windows.push_back(w.name);
    }

public:
    std::vector<std::string> Failures() const {
        std::vector<std::string> out;
        for (const Fault& f : mOrder) {
            std::string windows;
            for (const std::string& w : f.windows) windows += (windows.empty() ? "" : ", ") + w;
            out.push_back(f.where + windows + ": " + f.what);
        }
        return out;
    }

private:
    struct Fault {
        std::string where;
        std::vector<std::string> windows;
        std::string what;
    };
    std::map<std::string, std::size_t> mFaults;
    std::vector<Fault> mOrder;
    engine::UiBatch batch;
    NoTextures textures;
};

// What is done to a freshly loaded scene before its buttons are tried.
struct Setup {
    std::string name;
    std::function<void(SceneFixture&)> beforeLoad;   // may be empty
    std::function<bool(SceneFixture&)> afterWarmUp;  // false: this scene has no such screen
};

class Explorer {
public:
    Explorer(std::string scene, LayoutCheck& check) : mScene(std::move(scene)), mCheck(check) {}

    void Run() {
        Timeline();
        for (const Setup& setup : Setups()) Explore(setup);
    }

private:
    bool Load(const Setup* setup) {
        mFixture = std::make_unique<SceneFixture>();
        mFixture->world.Module<engine::NavWorld>().SetCacheFolder(
            mNavCache.Path());  // one bake a scene, not one a load
        if (setup && setup->beforeLoad) setup->beforeLoad(*mFixture);
        std::string error;
        if (!mFixture->world.LoadSceneNow(mScene, &error)) {
            ADD_FAILURE() << mScene << " was refused: " << error;
            return false;
        }
        auto all = mFixture->world.AllObjects();
        mMarker = all.empty() ? nullptr : all.front();
        return true;
    }
    // Whether the scene is still the one loaded: a scene change removes every object.
    bool Stayed() const { return mMarker.get() && !mFixture->world.QuitRequested(); }

    // The start of the scene, every half second for a few seconds.
    void Timeline() {
        if (!Load(nullptr)) return;
        for (int half = 0; half <= 9 && Stayed(); ++half) {
            mFixture->Frames(half == 0 ? 1 : 30);
            if (!Stayed()) break;
            char name[48];
            std::snprintf(name, sizeof name, "start, %.1f s", half * 0.5);
            mCheck.Check(mFixture->world, mScene, name);
        }
    }

    std::vector<Setup> Setups() {
        std::vector<Setup> setups{{"start", {}, {}}};
        if (!Load(nullptr)) return setups;
        engine::World& w = mFixture->world;
        if (w.FindComponent<game::LevelClearCondition>(true))
            setups.push_back({"the clear screen", {}, [](SceneFixture& s) {
                                  s.Seconds(kPastBanner);
                                  auto* c = s.world.FindComponent<game::LevelClearCondition>(true);
                                  game::LevelClearCondition::capturedDino = c->dinoToCapture;
                                  s.Seconds(3);
                                  return true;
                              }});
        if (Object* player = w.FindWithTag(game::Tags::PLAYER_TAG); player && player->Get<game::HealthScript>())
            setups.push_back({"the death screen", {}, [](SceneFixture& s) {
                                  s.Seconds(kPastBanner);
                                  Object* p = s.world.FindWithTag(game::Tags::PLAYER_TAG);
                                  p->Get<game::HealthScript>()->ApplyDamage(100000);
                                  s.Seconds(3);
                                  return true;
                              }});
        if (w.FindComponent<game::GameTimer>(true))
            setups.push_back({"the time-out screen", {}, [](SceneFixture& s) {
                                  s.Seconds(kPastBanner);
                                  s.world.FindComponent<game::GameTimer>(true)->secondsLeft = 1;
                                  s.Seconds(2.5);
                                  return true;
                              }});
        if (auto* prompts = w.FindComponent<game::FirstRunPrompts>(true)) {
            static const char* kLessons[] = {"move", "look", "shoot", "marker"};
            const double wait = prompts->firstDelay + 0.2;
            for (int lesson = 0; lesson < game::FirstRunPrompts::kDone; ++lesson)
                setups.push_back({std::string("the first-run prompt: ") + kLessons[lesson],
                                  [lesson](SceneFixture& s) {
                                      for (int done = 0; done < lesson; ++done)
                                          s.prefs->SetInt(game::FirstRunPrompts::PrefKey(done), 1);
                                  },
                                  [wait](SceneFixture& s) {
                                      s.Seconds(wait - kWarmUp);
                                      return true;
                                  }});
        }
        // The interaction points, as the player reaches each.
        int index = 0;
        w.EachComponent([&](engine::Component& c) {
            const int at = index++;
            std::string where = PathOf(c.GetObject());
            if (dynamic_cast<game::NarrationPoint*>(&c))
                setups.push_back({"beside " + where, {}, [at](SceneFixture& s) {
                                      auto* point = dynamic_cast<game::NarrationPoint*>(NthComponent(s.world, at));
                                      Object* eyes = s.world.FindWithTag(game::kEyesTag);
                                      auto* collider = eyes ? eyes->Get<engine::Collider>() : nullptr;
                                      if (!point || !collider) return false;
                                      point->OnVolumeEnter(*collider);
                                      return true;
                                  }});
            if (dynamic_cast<game::Monitoring*>(&c))
                setups.push_back({"at " + where, {}, [at](SceneFixture& s) {
                                      auto* desk = dynamic_cast<game::Monitoring*>(NthComponent(s.world, at));
                                      if (!desk || !desk->interactionButton) return false;
                                      desk->interactionButton->SetShown(true);
                                      if (desk->interactionText) desk->interactionText->text = desk->interactTXT;
                                      return true;
                                  }});
        });
        return setups;
    }

    static engine::Component* NthComponent(engine::World& w, int n) {
        engine::Component* found = nullptr;
        int index = 0;
        w.EachComponent([&](engine::Component& c) {
            if (index++ == n) found = &c;
        });
        return found;
    }

    // The buttons a player can click now: shown, switched on, unlocked and on top.
    std::vector<engine::Button*> Clickable() {
        std::vector<engine::Button*> out;
        engine::Ui& ui = mFixture->world.Module<engine::Ui>();
        for (Object* o : ui.DrawOrder()) {
            auto* b = o->Get<engine::Button>();
            if (!b || !b->Live() || !b->interactable) continue;
            Object* hit = ui.HitTest(o->Get<engine::UiRect>()->ScreenRect().Center());
            for (Object* h = hit; h; h = h->Parent())
                if (h == o) {
                    out.push_back(b);
                    break;
                }
        }
        return out;
    }

    // What is on show: the shown UI elements, and (for `withTexts`) what their texts say.
    std::string Key(bool withTexts) {
        std::string key;
        for (Object* o : mFixture->world.Module<engine::Ui>().DrawOrder()) {
            key += PathOf(*o) + ";";
            if (auto* t = o->Get<engine::Text>(); t && withTexts) key += t->text + ";";
        }
        return key;
    }

    // Loads the scene, applies the setup and clicks `clicks` in turn; false when the scene was left
    // or a button could not be clicked.
    bool Replay(const Setup& setup, const std::vector<std::string>& clicks) {
        if (!Load(&setup)) return false;
        mFixture->Seconds(kWarmUp);
        if (setup.afterWarmUp && !setup.afterWarmUp(*mFixture)) return false;
        if (!Stayed()) return false;
        for (const std::string& path : clicks) {
            engine::Button* button = nullptr;
            for (engine::Button* b : Clickable())
                if (PathOf(b->GetObject()) == path) {
                    button = b;
                    break;
                }
            if (!button) return false;
            button->Click();
            for (int f = 0; f < kSettleFrames && Stayed(); ++f) mFixture->Frames(1);
            if (!Stayed()) return false;
        }
        return true;
    }

    static std::string ScreenName(const Setup& setup, const std::vector<std::string>& clicks) {
        std::string name = setup.name;
        // A button by its own name and its parent's: "Settings/WindowSize/More" reads "WindowSize/More".
        for (const std::string& c : clicks) {
            const auto last = c.rfind('/');
            const auto before = last == std::string::npos || last == 0 ? std::string::npos : c.rfind('/', last - 1);
            name += " > " + (before == std::string::npos ? c : c.substr(before + 1));
        }
        return name;
    }

    void Explore(const Setup& setup) {
        struct Todo {
            std::vector<std::string> clicks;
            int repeats;
        };
        std::deque<Todo> todo{{{}, 0}};
        std::set<std::string> shownSets, screens;
        while (!todo.empty()) {
            Todo t = std::move(todo.front());
            todo.pop_front();
            if (!Replay(setup, t.clicks)) continue;
            if (!screens.insert(Key(true)).second) continue;
            mCheck.Check(mFixture->world, mScene, ScreenName(setup, t.clicks));
            const bool newScreen = shownSets.insert(Key(false)).second;
            if (!newScreen) {
                // The same screen saying something else: press that button again.
                if (t.clicks.empty() || t.repeats >= kRepeats) continue;
                Todo again = t;
                again.clicks.push_back(t.clicks.back());
                ++again.repeats;
                todo.push_back(std::move(again));
                continue;
            }
            for (engine::Button* b : Clickable()) {
                Todo next{t.clicks, 0};
                next.clicks.push_back(PathOf(b->GetObject()));
                todo.push_back(std::move(next));
            }
        }
    }

    std::string mScene;
    LayoutCheck& mCheck;
    TempDir mNavCache;
    std::unique_ptr<SceneFixture> mFixture;
    engine::Ref<Object> mMarker;
};

class ScreenLayout : public ::testing::TestWithParam<std::string> {};

}  // namespace

TEST_P(ScreenLayout, NoTextsOverlapOrLeaveTheirBoxesOnAnyScreen) {
    LayoutCheck check;
    if (!check.loaded) GTEST_SKIP() << FontFile() << " is missing (fonts-dejavu-core)";
    Explorer(GetParam(), check).Run();
    const auto failures = check.Failures();
    std::ostringstream report;
    for (const std::string& f : failures) report << "\n  " << f;
    EXPECT_TRUE(failures.empty()) << failures.size() << " layout faults:" << report.str();
}

INSTANTIATE_TEST_SUITE_P(EveryScene, ScreenLayout, ::testing::ValuesIn(BuildList()),
                         [](const ::testing::TestParamInfo<std::string>& param) { return param.param; });
