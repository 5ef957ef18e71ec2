/*
 * Lays out nested rectangles, finds the element under a point by walking the draw order backwards,
 * and turns presses, releases and menu actions into calls on it. Rectangles and draw order are
 * worked out anew at each call, so a moved or hidden parent counts at the next hit test. Route
 * pairs each press with its release through mDowns, while Navigate moves mFocus among the buttons
 * that a press at their centre would reach. For a button both paths end in Button::Click.
 */
#include "engine/ui/Ui.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace engine {


void UiRect::OnCreate() { GetWorld().Module<engine::Ui>(); }

namespace {
constexpr const char* kAlignNames[] = {"Left", "Center", "Right"};
}

void UiRect::Describe(Fields& f) {
    f.Designer("anchor", anchor);
    f.Designer("pivot", pivot);
    f.Designer("position", position);
    f.Designer("size", size);
    f.Designer("stretch", stretch);
}

Rect UiRect::ScreenRect() const {
    // Only the direct parent is asked: without one, or when it has no UiRect, the element is laid
    // out against the whole reference screen.
    Rect parent{0, 0, kReferenceResolution.x, kReferenceResolution.y};
    if (Object* p = GetObject().Parent())
        if (auto* pr = p->Get<UiRect>()) parent = pr->ScreenRect();
    // Anchor, pivot and size play no part here. A position of (10, 20) in a 1280x720 parent gives
    // a rectangle at (10, 20) of 1260x680.
    if (stretch) {
        return {parent.x + position.x, parent.y + position.y, parent.width - 2 * position.x,
                parent.height - 2 * position.y};
    }
    // With the default anchor, pivot and size on the bare screen, the anchor point is (640, 360)
    // and the rectangle starts at (590, 310).
    Vec2 a{parent.x + anchor.x * parent.width, parent.y + anchor.y * parent.height};
    return {a.x + position.x - pivot.x * size.x, a.y + position.y - pivot.y * size.y, size.x, size.y};
}

void Image::Describe(Fields& f) {
    f.Designer("color", color);
    f.Designer("fillAmount", fillAmount).Range(0, 1);
    f.Designer("sprite", sprite);
    f.Designer("raycastTarget", raycastTarget);
}

void RawImage::Describe(Fields& f) {
    f.Designer("color", color);
    f.Designer("texture", texture);
    f.Designer("uvPosition", uvPosition);
    f.Designer("uvSize", uvSize);
    f.Designer("raycastTarget", raycastTarget);
}

void Text::Describe(Fields& f) {
    f.Designer("text", text);
    f.Designer("fontSize", fontSize).Above(0);
    f.Designer("color", color);
    f.Designer("alignment", alignment, kAlignNames);
    f.Designer("raycastTarget", raycastTarget);
}

void Group::Describe(Fields& f) {
    f.Designer("alpha", alpha).Range(0, 1);
    f.Operation("Show", &Group::Show);
    f.Operation("Hide", &Group::Hide);
}

void Group::Show() { GetObject().SetShown(true); }
void Group::Hide() { GetObject().SetShown(false); }

void Button::Describe(Fields& f) {
    f.Designer("interactable", interactable);
    f.Designer("onClick", onClick);
    f.Designer("back", back);
    f.RunTime("pressed", pressed);
    f.RunTime("focused", focused);
    f.Operation("Click", &Button::Click);
}

void Button::OnPointerDown(int, Vec2) {
    if (interactable) pressed = true;
}

void Button::OnPointerUp(int, Vec2 position) {
    // The flag is cleared before the tests, so a button locked or switched off while held does not
    // stay pressed.
    bool wasPressed = pressed;
    pressed = false;
    if (!wasPressed || !interactable || !Live()) return;
    // Only a release over the button itself counts as a click.
    Object* hit = GetWorld().Module<engine::Ui>().HitTest(position);
    // The hit may be a child such as the label, so the climb through the parents looks for this
    // button.
    for (Object* o = hit; o; o = o->Parent())
        if (o == &GetObject()) {
            Click();
            return;
        }
}

void Button::Click() {
    // Navigate and the Click operation come here without a pointer, so the lock is tested again.
    if (!interactable) return;
    for (auto& call : onClick) Invoke(call);
    for (auto& fn : listeners) fn();
}

// A canvas below another is no root of its own: the walk from the outer one reaches it, and
// starting there too would list its elements twice. Its sortOrder therefore has no effect.
std::vector<Object*> Ui::DrawOrder() const {
    std::vector<Object*> canvases;
    for (Object* o : mWorld.AllObjects())
        if (o->Shown() && o->Get<Canvas>() && !(o->Parent() && o->Parent()->GetInParent<Canvas>()))
            canvases.push_back(o);
    // The sort is stable, so canvases of equal sortOrder keep the order of AllObjects.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](Object* a, Object* b) { return a->Get<Canvas>()->sortOrder < b->Get<Canvas>()->sortOrder; });
    std::vector<Object*> order;
    auto walk = [&](auto& self, Object* o) -> void {
        // A hidden object cuts off its whole subtree. One without a UiRect is just not listed, and
        // its children still are.
        if (!o->Shown()) return;
        if (o->Get<UiRect>()) order.push_back(o);
        for (Object* c : o->Children()) self(self, c);
    };
    for (Object* c : canvases) walk(walk, c);
    return order;
}

// One graphic with its flag set is enough. An element with none lets the pointer through to what
// lies behind.
static bool TakesPointer(const Object& o) {
    if (auto* i = o.Get<Image>(); i && i->raycastTarget) return true;
    if (auto* r = o.Get<RawImage>(); r && r->raycastTarget) return true;
    if (auto* t = o.Get<Text>(); t && t->raycastTarget) return true;
    return false;
}

Object* Ui::HitTest(Vec2 point) const {
    auto order = DrawOrder();
    // Parents precede their children in the drawing order, so going backwards meets the topmost
    // element first. Each listed object has a UiRect, hence no null test.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        Object* o = *it;
        if (TakesPointer(*o) && o->Get<UiRect>()->ScreenRect().Contains(point)) return o;
    }
    return nullptr;
}

// A locked button counts too: only Live() is asked, not `interactable`, so in play a press on it
// is still kept from the game.
Button* Ui::ButtonAt(Vec2 point) const {
    for (Object* o = HitTest(point); o; o = o->Parent())
        if (auto* b = o->Get<Button>(); b && b->Live()) return b;
    return nullptr;
}

void Ui::Route() {
    Input& in = mWorld.Module<engine::Input>();
    // A press goes where it went down, though the pointer may have moved on within the frame.
    // In play the mouse is held in the window, unseen: its buttons are the player's (fire, aim),
    // not presses on whatever element the hidden pointer rests over; but a press that lands on
    // an on-screen button (the mini map's) is that button's alone: no shot, no turn.
    if (in.GetMouseButtonDown(0)) {
        if (!in.Playing()) {
            Down(-1, in.MouseDownPosition());
        } else if (ButtonAt(in.MouseDownPosition())) {
            in.ConsumeMousePress();
            Down(-1, in.MouseDownPosition());
        }
    }
    // Releases are routed in play as well, so a press begun in a menu gets its end. Coming after
    // the press, this also completes a click that starts and ends within one frame.
    if (in.GetMouseButtonUp(0)) Up(-1, in.MousePosition());
    for (const Touch& t : in.Touches()) {
        if (t.phase == TouchPhase::Began) Down(t.fingerId, t.downPosition);
        if (t.phase == TouchPhase::Ended) Up(t.fingerId, t.position);
    }
}

Button* Ui::Focused() const { return mFocus.get(); }

void Ui::Focus(Button* b) {
    if (Button* old = mFocus.get()) old->focused = false;
    mFocus = b;
    if (b) b->focused = true;
}

namespace {

bool NamedBack(const Object& o) {
    std::string name = o.name;
    // The cast matters: std::tolower is undefined for negative char values, which bytes outside
    // ASCII can be.
    for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
    return name.find("back") != std::string::npos;
}

}  // namespace

void Ui::Navigate() {
    Input& in = mWorld.Module<engine::Input>();
    Button* focus = mFocus.get();
    // Play has the devices: no ring over the game.
    if (in.Playing()) {
        if (focus) Focus(nullptr);
        return;
    }
    // The mouse back in hand: the pointer shows where it is, the ring goes.
    const bool mouseUsed = in.MouseMotion().SqrLength() > 0 || in.GetMouseButtonDown(0);
    // There is no return here, so a key pressed in this same frame can still set a new focus
    // below.
    if (focus && (!focus->Live() || !focus->interactable || mouseUsed)) {
        Focus(nullptr);
        focus = nullptr;
    }
    const bool up = in.GetActionDown(Action::Up), down = in.GetActionDown(Action::Down);
    const bool left = in.GetActionDown(Action::Left), right = in.GetActionDown(Action::Right);
    const bool press = in.GetActionDown(Action::Press);
    const bool back = in.GetActionDown(Action::Back) &&
                      !(backYieldsTo != Action::Count && in.GetActionDown(backYieldsTo));
    if (!up && !down && !left && !right && !press && !back) return;

    // The buttons a key can reach: shown, switched on, unlocked and not covered by another panel.
    mCandidates.clear();
    for (Object* o : DrawOrder()) {
        auto* b = o->Get<Button>();
        if (!b || !b->Live() || !b->interactable) continue;
        // The centre stands for the whole button: if something else takes the pointer there, the
        // button is left out even when its edges show.
        Object* hit = HitTest(o->Get<UiRect>()->ScreenRect().Center());
        bool onTop = false;
        for (Object* h = hit; h && !onTop; h = h->Parent()) onTop = h == o;
        if (onTop) mCandidates.push_back(b);
    }
    if (back) {
        Button* target = nullptr;
        for (Button* b : mCandidates)
            if (b->back) {
                target = b;
                break;
            }
        // Names count only when no reachable button is marked `back`. With several matches the
        // first in drawing order wins.
        if (!target)
            for (Button* b : mCandidates)
                if (NamedBack(b->GetObject())) {
                    target = b;
                    break;
                }
        // The action is left unconsumed when no button takes it.
        if (!target) return;
        in.Consume(Action::Back);
        Focus(nullptr);
        target->Click();
        return;
    }
    if (focus && std::find(mCandidates.begin(), mCandidates.end(), focus) == mCandidates.end()) focus = nullptr;
    if (!focus) {
        // The first key shows where the focus is: the top-left button, reading order.
        Button* first = nullptr;
        Vec2 best;
        for (Button* b : mCandidates) {
            Vec2 c = b->GetObject().Get<UiRect>()->ScreenRect().Center();
            // Centres at most 1 pixel apart in height count as one row: (100, 100.5) beats (300,
            // 100) by being further left, though slightly lower.
            if (!first || c.y < best.y - 1 || (std::abs(c.y - best.y) <= 1 && c.x < best.x)) {
                first = b;
                best = c;
            }
        }
        // With no candidates `first` is null and this clears the focus. A press here only shows
        // the ring and clicks nothing.
        Focus(first);
        if (press && first) in.Consume(Action::Press);
        return;
    }
    if (press) {
        in.Consume(Action::Press);
        focus->Click();
        return;
    }
    const Vec2 dir = up ? Vec2{0, -1} : down ? Vec2{0, 1} : left ? Vec2{-1, 0} : Vec2{1, 0};
    const Vec2 from = focus->GetObject().Get<UiRect>()->ScreenRect().Center();
    Button* next = nullptr;
    float bestScore = 0;
    for (Button* b : mCandidates) {
        if (b == focus) continue;
        const Vec2 d = b->GetObject().Get<UiRect>()->ScreenRect().Center() - from;
        // `dir` has length 1, so the dot product is the distance ahead and the cross product below
        // the distance sideways. Buttons 1 pixel ahead or less are skipped, which leaves out those
        // level with the focus or behind it.
        const float along = d.x * dir.x + d.y * dir.y;
        if (along <= 1) continue;
        const float across = std::abs(d.x * dir.y - d.y * dir.x);
        // Straight ahead wins over nearer but far off to the side.
        const float score = along + 2 * across;
        if (!next || score < bestScore) {
            next = b;
            bestScore = score;
        }
    }
    // With nothing that way the focus stays put; it does not wrap round.
    if (next) Focus(next);
}

void Ui::Down(int pointerId, Vec2 p) {
    // A pointer has at most one entry, so a new press replaces one whose release never came.
    std::erase_if(mDowns, [&](const PointerDown& d) { return d.pointerId == pointerId; });
    for (Object* o = HitTest(p); o; o = o->Parent()) {
        for (auto& c : o->Components()) {
            auto* h = dynamic_cast<PointerHandler*>(c.get());
            // A handler that is not live is passed over, and the search goes on to the parents.
            if (!h || !c->Live()) continue;
            mDowns.push_back({pointerId, o});
            h->OnPointerDown(pointerId, p);
            return;
        }
    }
}

void Ui::Up(int pointerId, Vec2 p) {
    auto it = std::find_if(mDowns.begin(), mDowns.end(),
                           [&](const PointerDown& d) { return d.pointerId == pointerId; });
    if (it == mDowns.end()) return;
    PointerDown down = *it;
    // Copied and erased first, so the entry goes even when its element is gone.
    mDowns.erase(it);
    // The element may have gone since the press.
    Object* pressed = down.object.get();
    if (!pressed || pressed->Removed()) return;
    for (auto& c : pressed->Components())
        if (auto* h = dynamic_cast<PointerHandler*>(c.get())) {
            h->OnPointerUp(pointerId, p);
            return;
        }
}

}  // namespace engine
