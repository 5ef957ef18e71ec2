/*
 * Reduces the world to one 64-bit hash and a 32-bit hash per object, so that two runs can be
 * compared frame by frame. Compute walks the objects, their components and the process-wide
 * values, and Field mixes in each described value by its kind, calling itself for records and
 * lists. Pointers and ids are never mixed in, only names, paths and creation orders, because
 * addresses change between runs. The result depends on the order of the walk, so both runs must
 * visit things in the same order.
 */
#include "engine/tools/replay/StateHash.h"

#include <cstring>

#include "engine/anim/AnimController.h"
#include "engine/audio/Audio.h"
#include "engine/core/Object.h"
#include "engine/core/Statics.h"
#include "engine/core/World.h"
#include "engine/physics/RigidBody.h"
#include "engine/storage/Preferences.h"

namespace engine {

namespace {

std::uint64_t Mix(std::uint64_t h, std::string_view s) { return HashBytes(h, s.data(), s.size()); }
std::uint64_t Mix(std::uint64_t h, float f) { return HashMix(h, FloatBits(f)); }
// Takes the exact bits, not the rounded value: the smallest drift counts, and 0.0 and -0.0 go in
// as different numbers.
std::uint64_t Mix(std::uint64_t h, double d) {
    std::uint64_t u;
    std::memcpy(&u, &d, 8);
    return HashMix(h, u);
}
std::uint64_t Mix(std::uint64_t h, Vec3 v) { return Mix(Mix(Mix(h, v.x), v.y), v.z); }

// An object named by what stays the same from run to run (ids count from the process's start).
std::uint64_t MixObjectRef(std::uint64_t h, const Object* o) {
    // The leading 0 or 1 keeps a missing object apart from one with an empty name. Objects that
    // share a name can still differ by their first component's creation order or their parent's
    // name.
    if (!o) return HashMix(h, 0);
    h = Mix(HashMix(h, 1), std::string_view(o->name));
    if (!o->Components().empty()) h = HashMix(h, o->Components().front()->CreationOrder());
    return o->Parent() ? Mix(h, std::string_view(o->Parent()->name)) : h;
}

}  // namespace

// Room for 64 record types before the vector grows; a nested record may add its table while the
// outer one's fields are being walked.
StateHasher::StateHasher() { mRecords.reserve(64); }

// Finds a record type by its describe function, so describing runs once per type and later calls
// only search the list.
const StateHasher::RecordTable& StateHasher::TableOf(const FieldInfo& record) {
    for (const RecordTable& t : mRecords)
        if (t.describe == record.describe) return t;
    // Once per record type: its fields as distances from the record's start.
    RecordTable t;
    t.describe = record.describe;
    Fields fs;
    record.describe(record.ptr, fs);
    for (FieldInfo f : fs.items) {
        // A field 16 bytes into this record gets offset 16, and Field later reads it 16 bytes into
        // whichever record it is given. The stored `ptr` still points into the record described
        // here, so it must be replaced before use.
        f.offset = static_cast<char*>(f.ptr) - static_cast<char*>(record.ptr);
        t.fields.push_back(f);
    }
    mRecords.push_back(std::move(t));
    return mRecords.back();
}

void StateHasher::Field(std::uint64_t& h, const FieldInfo& f, int depth) {
    // The kind goes in first, so an int 0 and a float 0 do not feed the same sequence.
    h = HashMix(h, std::uint64_t(f.kind));
    switch (f.kind) {
        case FieldKind::Bool:
        case FieldKind::BoolEntry: h = HashMix(h, GetBool(f)); break;
        case FieldKind::Int:
        // An enum is read as an int, so a described enum must have that size. The cast to 32 bits
        // keeps -1 from being widened to 64 bits by its sign.
        case FieldKind::Enum: h = HashMix(h, std::uint32_t(*static_cast<const int*>(f.ptr))); break;
        case FieldKind::Float: h = Mix(h, *static_cast<const float*>(f.ptr)); break;
        case FieldKind::Text: h = Mix(h, std::string_view(*static_cast<const std::string*>(f.ptr))); break;
        // The vectors and the colour go in as raw bytes, which works only while these types have
        // no padding.
        case FieldKind::Vec2: h = HashBytes(h, f.ptr, sizeof(Vec2)); break;
        case FieldKind::Vec3: h = HashBytes(h, f.ptr, sizeof(Vec3)); break;
        case FieldKind::Color: h = HashBytes(h, f.ptr, sizeof(Color)); break;
        case FieldKind::Object: h = MixObjectRef(h, static_cast<const Ref<Object>*>(f.ptr)->get()); break;
        case FieldKind::Component: {
            const Component* c = f.getRef(f.ptr);
            h = c ? HashMix(HashMix(h, 1), c->CreationOrder()) : HashMix(h, 0);
            break;
        }
        case FieldKind::Template: h = Mix(h, std::string_view(static_cast<const TemplateRef*>(f.ptr)->path)); break;
        case FieldKind::Controller: h = Mix(h, std::string_view(static_cast<const ControllerRef*>(f.ptr)->path)); break;
        case FieldKind::Clip: {
            const AudioClip* clip = *static_cast<const AudioClip* const*>(f.ptr);
            h = clip ? Mix(HashMix(h, 1), std::string_view(clip->name)) : HashMix(h, 0);
            break;
        }
        case FieldKind::Call: {
            const auto& call = *static_cast<const CallBinding*>(f.ptr);
            h = MixObjectRef(h, call.target.get());
            h = Mix(Mix(h, std::string_view(call.type)), std::string_view(call.operation));
            // The index of the held type comes first, telling `true` from the int 1; at most one
            // of the four tests below then matches.
            h = HashMix(h, call.arg.index());
            if (auto* b = std::get_if<bool>(&call.arg)) h = HashMix(h, *b);
            if (auto* i = std::get_if<int>(&call.arg)) h = HashMix(h, std::uint32_t(*i));
            if (auto* x = std::get_if<float>(&call.arg)) h = Mix(h, *x);
            if (auto* s = std::get_if<std::string>(&call.arg)) h = Mix(h, std::string_view(*s));
            break;
        }
        case FieldKind::Record: {
            // Ends the descent into records that contain themselves through lists. Past this depth
            // a list still adds its length, but not its elements.
            if (depth > 32) break;
            const RecordTable& t = TableOf(f);
            for (const FieldInfo& inner : t.fields) {
                FieldInfo bound = inner;
                bound.ptr = static_cast<char*>(f.ptr) + inner.offset;
                Field(h, bound, depth + 1);
            }
            break;
        }
        case FieldKind::List: {
            const std::size_t n = f.listSize(f.ptr);
            // The length marks where a list ends: {1, 2} followed by {} differs from {1} followed
            // by {2}.
            h = HashMix(h, n);
            if (depth > 32) break;
            for (std::size_t i = 0; i < n; ++i) Field(h, f.Element(i), depth + 1);
            break;
        }
    }
}

void StateHasher::Compute(World& w, StateHashes& out) {
    out.objects.clear();
    std::uint64_t all = HashMix(0, std::uint64_t(w.FrameCount()));
    w.EachObject([&](Object& o) {
        std::uint64_t h = Mix(0, std::string_view(o.name));
        h = Mix(h, std::string_view(o.tag));
        h = HashMix(h, std::uint32_t(o.layer));
        // Bit 0 is the object's own flag and bit 1 the effective one, so an object switched on
        // under a hidden parent gives 1, and a visible one 3.
        h = HashMix(h, (o.ShownSelf() ? 1 : 0) | (o.Shown() ? 2 : 0));
        h = MixObjectRef(h, o.Parent());
        h = HashBytes(h, &o.localPosition, sizeof o.localPosition);
        h = HashBytes(h, &o.localRotation, sizeof o.localRotation);
        h = HashBytes(h, &o.localScale, sizeof o.localScale);
        for (auto& c : o.Components()) {
            h = Mix(h, c->TypeName());
            h = HashMix(h, c->Enabled());
            for (const FieldInfo& f : TypeInfo::Of(*c).fields) {
                if (f.shared) continue;  // process-wide values are hashed once, below
                Field(h, TypeInfo::At(f, *c), 0);
            }
            // Velocities are read from the body itself: two runs may agree on every position in
            // this frame and still part in the next.
            if (auto* body = dynamic_cast<RigidBody*>(c.get())) {
                h = Mix(h, body->Velocity());
                h = Mix(h, body->AngularVelocity());
            }
        }
        // The object list keeps both halves folded into 32 bits, while the total takes all 64.
        out.objects.push_back(std::uint32_t(h ^ (h >> 32)));
        all = HashMix(all, h);
    });
    all = HashMix(all, out.objects.size());
    all = Mix(Mix(Mix(all, w.Time()), w.RealTime()), w.FrameTime());
    all = Mix(HashMix(all, std::uint64_t(w.StepCount())), w.TimeScale());
    all = Mix(all, std::string_view(w.SceneName()));
    all = HashMix(HashMix(all, w.Rand().CurrentSeed()), w.Rand().Draws());
    // A world without the preferences module adds nothing here, so both runs need the same
    // modules.
    if (w.FindModule<engine::Preferences>())
        for (auto& [key, value] : w.Module<engine::Preferences>().Values())
            all = HashMix(Mix(all, std::string_view(key)), std::uint32_t(value));
    for (auto& e : Statics::Get().Entries()) {
        all = Mix(all, e.name);
        Field(all, e.field, 0);
    }
    out.state = all;
}

}  // namespace engine
