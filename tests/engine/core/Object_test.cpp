/*
 * Checks how components are found by type, with As on a component and with Get, GetInChildren and
 * GetInParent on objects. The small family has a chain of three, a side branch and an interface
 * that is no component, so that a query meets exact, derived and unrelated types. Components are
 * made by Add, by the registry and by hand, since all three must be found alike.
 */
#include <memory>

#include "SceneFixture.h"
#include "engine/core/Registry.h"

namespace {

// A small family: Shape <- Box <- Crate, Shape <- Ball, and Tag beside it with an interface.
class Shape : public engine::Component {
public:
    static constexpr const char* kType = "TypeIndexShape";
    std::string_view TypeName() const override { return kType; }
};
class Box : public Shape {
public:
    static constexpr const char* kType = "TypeIndexBox";
    std::string_view TypeName() const override { return kType; }
};
class Crate final : public Box {
public:
    // The registry creates the class by this string in the second test.
    static constexpr const char* kType = "TypeIndexCrate";
    std::string_view TypeName() const override { return kType; }
};
class Ball final : public Shape {
public:
    static constexpr const char* kType = "TypeIndexBall";
    std::string_view TypeName() const override { return kType; }
};
struct Touchable {
    virtual ~Touchable() = default;
};
class Tag final : public engine::Component, public Touchable {
public:
    static constexpr const char* kType = "TypeIndexTag";
    std::string_view TypeName() const override { return kType; }
};

// Which of the family each kind of component answers to, asked twice: the second answer comes
// from what the first one kept.
template <class Made>
void ExpectFamily(engine::Component& c, bool shape, bool box, bool crate, bool ball, bool touchable) {
    for (int pass = 0; pass < 2; ++pass) {
        // Names the type and the pass in a failure, which tells a wrong first lookup from a wrong
        // kept answer.
        SCOPED_TRACE(std::string(c.TypeName()) + " pass " + std::to_string(pass));
        EXPECT_EQ(c.As<Shape>() != nullptr, shape);
        EXPECT_EQ(c.As<Box>() != nullptr, box);
        EXPECT_EQ(c.As<Crate>() != nullptr, crate);
        EXPECT_EQ(c.As<Ball>() != nullptr, ball);
        EXPECT_EQ(c.As<Touchable>() != nullptr, touchable);
        // Compares the pointer itself, so an answer that is not null but points to the wrong place
        // fails too.
        EXPECT_EQ(c.As<Made>(), dynamic_cast<Made*>(&c));
    }
}

}  // namespace

TEST(Object, ComponentsAnswerToTheirTypeAndEveryBase) {
    SceneFixture s;
    engine::Object& o = s.Object("o");
    ExpectFamily<Shape>(o.Add<Shape>(), true, false, false, false, false);
    ExpectFamily<Box>(o.Add<Box>(), true, true, false, false, false);
    ExpectFamily<Crate>(o.Add<Crate>(), true, true, true, false, false);
    ExpectFamily<Ball>(o.Add<Ball>(), true, false, false, true, false);
    Tag& tag = o.Add<Tag>();
    ExpectFamily<Tag>(tag, false, false, false, false, true);
    // Touchable is Tag's second base and lies at another address than its Component part, so As
    // has to adjust the pointer.
    EXPECT_EQ(tag.As<Touchable>(), static_cast<Touchable*>(&tag));
}

TEST(Object, GetFindsTheFirstComponentOfATypeOrOfOneDerivedFromIt) {
    // Has to come before Create, which looks the class up by name.
    engine::Registry::Get().Add<Crate>();
    SceneFixture s;
    engine::Object& o = s.Object("o");
    Ball& ball = o.Add<Ball>();
    // Made by name, as scene files and copies make them.
    auto made = engine::Registry::Get().Create(Crate::kType);
    ASSERT_NE(made, nullptr);
    // The plain pointer is taken before the move, because made is no longer usable after it.
    engine::Component* crate = made.get();
    o.Attach(std::move(made));
    // Made outside Object::Add and the registry: no type id, still found.
    auto plain = std::make_unique<Box>();
    Box* box = plain.get();
    o.Attach(std::move(plain));

    // The order on the object is Ball, Crate, Box. Shape therefore gives the Ball, and Box gives
    // the Crate, which derives from it and stands before the plain Box.
    EXPECT_EQ(o.Get<Shape>(), &ball);
    EXPECT_EQ(o.Get<Box>(), crate);
    EXPECT_EQ(o.Get<Crate>(), crate);
    EXPECT_EQ(o.Get<Ball>(), &ball);
    EXPECT_EQ(o.Get<Tag>(), nullptr);
    EXPECT_EQ(o.Get<Touchable>(), nullptr);
    EXPECT_EQ(box->As<Box>(), box);
    EXPECT_EQ(box->As<Crate>(), nullptr);
    EXPECT_EQ(box->As<Shape>(), box);

    engine::Object& child = s.Object("child", &o);
    Tag& tag = child.Add<Tag>();
    EXPECT_EQ(o.GetInChildren<Touchable>(), static_cast<Touchable*>(&tag));
    // The child has only a Tag, so the search climbs to o, where again the Crate comes before the
    // Box.
    EXPECT_EQ(child.GetInParent<Box>(), crate);
    EXPECT_EQ(child.GetInParent<Crate>(), crate);
}
