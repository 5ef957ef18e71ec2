#include "engine/ui/Ui.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace engine {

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
    Rect parent{0, 0, kReferenceResolution.x, kReferenceResolution.y};
    if (Object* p = GetObject().Parent())
        if (auto* pr = p->Get<UiRect>()) parent = pr->ScreenRect();
    if (stretch) {
        return {parent.x + position.x, parent.y + position.y, parent.width - 2 * position.x,
                parent.height - 2 * position.y};
    }
    Vec2 a{parent.x + anchor.x * parent.width, parent.y + anchor.y * parent.height};
    return {a.x + position.x - pivot.x * size.x, a.y + position.y - pivot.y * size.y, size.x, size.y};
}

void Image::Describe(Fields& f) {
    f.Designer("color", color);
    f.Designer("fillAmount", fillAmount);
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
    f.Designer("fontSize", fontSize);
    f.Designer("color", color);
    f.Designer("alignment", alignment, kAlignNames);
    f.Designer("raycastTarget", raycastTarget);
}

void Group::Describe(Fields& f) {
    f.Designer("alpha", alpha);
    f.Operation("Show", [this] { GetObject().SetShown(true); });
    f.Operation("Hide", [this] { GetObject().SetShown(false); });
}

void Button::Describe(Fields& f) {
    f.Designer("interactable", interactable);
    f.Designer("onClick", onClick);
    f.RunTime("pressed", pressed);
    f.Operation("Click", [this] { Click(); });
}

void Button::OnPointerDown(int, Vec2) {
    if (interactable) pressed = true;
}

void Button::OnPointerUp(int, Vec2 position) {
    bool wasPressed = pressed;
    pressed = false;
    if (!wasPressed || !interactable || !Live()) return;
    // Only a release over the button itself counts as a click.
    Object* hit = GetWorld().GetUi().HitTest(position);
    for (Object* o = hit; o; o = o->Parent())
        if (o == &GetObject()) { Click(); return; }
}

void Button::Click() {
    if (!interactable) return;
    for (auto& call : onClick) Invoke(call);
    for (auto& fn : listeners) fn();
}

static ArgKind KindOf(const ArgValue& v) {
    switch (v.index()) {
        case 1: return ArgKind::Bool;
        case 2: return ArgKind::Int;
        case 3: return ArgKind::Float;
        case 4: return ArgKind::Text;
        default: return ArgKind::None;
    }
}

bool Invoke(const CallBinding& call) {
    if (!call.target) return false;
    Component* c = call.target->GetByType(call.type);
    if (!c) return false;
    Fields f;
    c->Describe(f);
    const OperationInfo* op = f.FindOperation(call.operation, KindOf(call.arg));
    if (!op) return false;
    op->call(call.arg);
    return true;
}

bool InvokeOn(Object& object, std::string_view operation, const ArgValue& arg, bool allComponents) {
    bool any = false;
    // Copy the list: an operation may add components.
    std::vector<Component*> comps;
    for (auto& c : object.Components()) comps.push_back(c.get());
    for (Component* c : comps) {
        Fields f;
        c->Describe(f);
        if (const OperationInfo* op = f.FindOperation(operation, KindOf(arg))) {
            op->call(arg);
            any = true;
            if (!allComponents) break;
        }
    }
    return any;
}

std::vector<Object*> Ui::DrawOrder() const {
    std::vector<Object*> canvases;
    for (Object* o : mWorld.AllObjects())
        if (o->Shown() && o->Get<Canvas>() && !(o->Parent() && o->Parent()->GetInParent<Canvas>()))
            canvases.push_back(o);
    std::stable_sort(canvases.begin(), canvases.end(), [](Object* a, Object* b) {
        return a->Get<Canvas>()->sortOrder < b->Get<Canvas>()->sortOrder;
    });
    std::vector<Object*> order;
    auto walk = [&](auto& self, Object* o) -> void {
        if (!o->Shown()) return;
        if (o->Get<UiRect>()) order.push_back(o);
        for (Object* c : o->Children()) self(self, c);
    };
    for (Object* c : canvases) walk(walk, c);
    return order;
}

static bool TakesPointer(const Object& o) {
    if (auto* i = o.Get<Image>(); i && i->raycastTarget) return true;
    if (auto* r = o.Get<RawImage>(); r && r->raycastTarget) return true;
    if (auto* t = o.Get<Text>(); t && t->raycastTarget) return true;
    return false;
}

Object* Ui::HitTest(Vec2 point) const {
    auto order = DrawOrder();
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        Object* o = *it;
        if (TakesPointer(*o) && o->Get<UiRect>()->ScreenRect().Contains(point)) return o;
    }
    return nullptr;
}

void Ui::Route() {
    Input& in = mWorld.GetInput();
    // A press goes where it went down, though the pointer may have moved on within the frame.
    if (in.GetMouseButtonDown(0)) Down(-1, in.MouseDownPosition());
    if (in.GetMouseButtonUp(0)) Up(-1, in.MousePosition());
    for (const Touch& t : in.Touches()) {
        if (t.phase == TouchPhase::Began) Down(t.fingerId, t.downPosition);
        if (t.phase == TouchPhase::Ended) Up(t.fingerId, t.position);
    }
}

void Ui::Down(int pointerId, Vec2 p) {
    std::erase_if(mDowns, [&](const PointerDown& d) { return d.pointerId == pointerId; });
    for (Object* o = HitTest(p); o; o = o->Parent()) {
        for (auto& c : o->Components()) {
            auto* h = dynamic_cast<PointerHandler*>(c.get());
            if (!h || !c->Live()) continue;
            mDowns.push_back({pointerId, o->Id(), o});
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
    mDowns.erase(it);
    // The element may have gone since the press.
    auto objects = mWorld.AllObjects();
    bool alive = std::any_of(objects.begin(), objects.end(),
                             [&](Object* o) { return o->Id() == down.objectId && !o->Removed(); });
    if (!alive) return;
    for (auto& c : down.object->Components())
        if (auto* h = dynamic_cast<PointerHandler*>(c.get())) {
            h->OnPointerUp(pointerId, p);
            return;
        }
}

}  // namespace engine
