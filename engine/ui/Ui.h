#pragma once
// Screen-space UI laid out in a reference resolution (1280x720 pixels, y down) that the
// renderer scales to the window. Pointer-down goes to the element under the pointer, pointer-up
// to the element that had the down; in play (Input::Playing) the mouse's presses go to no element.
// Outside play the menu actions walk the buttons (Navigate).
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Calls.h"
#include "engine/core/Component.h"
#include "engine/core/WorldModule.h"
#include "engine/input/Bindings.h"
#include "engine/math/Math.h"

namespace engine {

class Object;
class World;

constexpr Vec2 kReferenceResolution{1280, 720};

// The root of a UI tree: its rectangle is the whole screen.
class Canvas : public Component {
public:
    static constexpr const char* kType = "Canvas";
    std::string_view TypeName() const override { return kType; }
    void Describe(Fields& f) override { f.Designer("sortOrder", sortOrder); }
    int sortOrder = 0;  // higher draws on top and takes the pointer first
};

// Where an element sits: its pivot is placed at the parent's anchor point moved by `position`.
class UiRect : public Component {
public:
    static constexpr const char* kType = "UiRect";
    std::string_view TypeName() const override { return kType; }
    void Describe(Fields& f) override;
    // Makes sure the world routes pointers to the elements.
    void OnCreate() override;

    Vec2 anchor{0.5f, 0.5f};  // point of the parent's rectangle, 0..1 from its top-left
    Vec2 pivot{0.5f, 0.5f};   // point of this rectangle placed there, 0..1
    Vec2 position;            // offset of the pivot from the anchor point, pixels
    Vec2 size{100, 100};      // pixels
    bool stretch = false;     // fill the parent's rectangle, inset by `position` on every side

    // The element's rectangle in reference pixels.
    Rect ScreenRect() const;
};

// A flat coloured (or textured) rectangle, filled left to right by `fillAmount`.
class Image : public Component {
public:
    static constexpr const char* kType = "Image";
    std::string_view TypeName() const override { return kType; }
    void Describe(Fields& f) override;
    Color color;
    float fillAmount = 1;       // 0..1
    std::string sprite;         // name of a procedural picture; empty: plain colour
    bool raycastTarget = true;  // takes the pointer
};

// A picture of a texture window (a camera's render target or a named texture).
class RawImage : public Component {
public:
    static constexpr const char* kType = "RawImage";
    std::string_view TypeName() const override { return kType; }
    void Describe(Fields& f) override;
    Color color;
    std::string texture;
    Vec2 uvPosition{0, 0};  // texture window, 0..1
    Vec2 uvSize{1, 1};
    bool raycastTarget = true;
};

enum class TextAlign { Left, Center, Right };

class Text : public Component {
public:
    static constexpr const char* kType = "Text";
    std::string_view TypeName() const override { return kType; }
    void Describe(Fields& f) override;
    std::string text;
    float fontSize = 24;  // pixels
    Color color{0, 0, 0, 1};
    TextAlign alignment = TextAlign::Center;
    bool raycastTarget = false;
};

// Fades a whole subtree; Show and Hide are there for animation events.
class Group : public Component {
public:
    static constexpr const char* kType = "Group";
    std::string_view TypeName() const override { return kType; }
    void Describe(Fields& f) override;
    void Show();
    void Hide();
    float alpha = 1;
};

// Receives the pointer (mouse or finger) that went down on it or its children.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerDown(int pointerId, Vec2 position) = 0;
    virtual void OnPointerUp(int pointerId, Vec2 position) = 0;
};

class Button : public Component, public PointerHandler {
public:
    static constexpr const char* kType = "Button";
    std::string_view TypeName() const override { return kType; }
    void Describe(Fields& f) override;
    void OnPointerDown(int pointerId, Vec2 position) override;
    void OnPointerUp(int pointerId, Vec2 position) override;
    // Runs the bound calls and the code listeners, as a click does.
    void Click();

    bool interactable = true;
    std::vector<CallBinding> onClick;
    std::vector<std::function<void()>> listeners;
    bool back = false;     // Escape or the pad's B presses it (a panel's way back)
    bool pressed = false;  // run time: a pointer is down on it
    bool focused = false;  // run time: the keys and the pad have it (a ring shows)
};

class Ui : public WorldModule {
public:
    explicit Ui(World& world) : mWorld(world) {}
    void BeginFrame() override {
        Route();
        Navigate();
    }
    // Presses of the old scene do not carry over.
    void SceneChanged() override { Reset(); }
    // Routes this frame's pointer presses and releases (mouse button 0 and touches).
    void Route();
    // The topmost shown element under a point that takes the pointer, or nullptr.
    Object* HitTest(Vec2 point) const;
    // The switched-on button under a point (the element hit or one of its parents), or nullptr.
    Button* ButtonAt(Vec2 point) const;
    // Shown UI elements in drawing order (back to front).
    std::vector<Object*> DrawOrder() const;
    // Forgets the elements that had a pointer down (the scene is going away).
    void Reset() {
        mDowns.clear();
        mFocus = nullptr;
        backYieldsTo = Action::Count;
    }
    // Menus by keys and pad, outside play: up/down/left/right move the focus to the nearest
    // button that way, press clicks it, back clicks the shown button marked `back` (or named
    // "...Back..."). The first key of a menu focuses its first button; the mouse moved or
    // pressed takes the ring away.
    void Navigate();
    // A press that is also this action's is no panel's way back (a level's pause menu: Escape
    // resumes play from every page of it). Count: none; cleared when the scene changes.
    Action backYieldsTo = Action::Count;
    // The focused button, or nullptr.
    Button* Focused() const;
    void Focus(Button* b);

private:
    void Down(int pointerId, Vec2 p);
    void Up(int pointerId, Vec2 p);
    World& mWorld;
    struct PointerDown {
        int pointerId;
        Ref<Object> object;
    };
    std::vector<PointerDown> mDowns;
    Ref<Button> mFocus;
    std::vector<Button*> mCandidates;  // reused: the buttons a key can reach
};

}  // namespace engine
