#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <unordered_map>

namespace engine {

std::uint32_t PackColor(Color c) {
    auto b = [](float v) { return std::uint32_t(std::lround(Clamp01(v) * 255.0f)); };
    return b(c.r) | b(c.g) << 8 | b(c.b) << 16 | b(c.a) << 24;
}

Color UnpackColor(std::uint32_t v) {
    return {float(v & 255) / 255.0f, float(v >> 8 & 255) / 255.0f, float(v >> 16 & 255) / 255.0f,
            float(v >> 24 & 255) / 255.0f};
}

void Mesh::ComputeBounds() {
    if (vertices.empty()) {
        boundsMin = boundsMax = {};
        return;
    }
    constexpr float kBig = std::numeric_limits<float>::max();
    boundsMin = {kBig, kBig, kBig};
    boundsMax = {-kBig, -kBig, -kBig};
    for (auto& v : vertices) {
        boundsMin = {std::min(boundsMin.x, v.position.x), std::min(boundsMin.y, v.position.y),
                     std::min(boundsMin.z, v.position.z)};
        boundsMax = {std::max(boundsMax.x, v.position.x), std::max(boundsMax.y, v.position.y),
                     std::max(boundsMax.z, v.position.z)};
    }
}

std::uint64_t Mesh::Hash() const {
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&](const void* data, std::size_t n) {
        auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < n; ++i) {
            h ^= p[i];
            h *= 1099511628211ull;
        }
    };
    for (auto& v : vertices) {
        mix(&v.position, sizeof v.position);
        mix(&v.normal, sizeof v.normal);
        mix(&v.color, sizeof v.color);
    }
    mix(indices.data(), indices.size() * sizeof(std::uint32_t));
    return h;
}

namespace {

struct Tri {
    Vec3 a, b, c;
};

// The unit shapes, centred on the origin, each convex; faces are turned outward afterwards.
void UnitShape(const MeshPart& part, std::vector<Tri>& out) {
    auto quad = [&](Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3) {
        out.push_back({p0, p1, p2});
        out.push_back({p0, p2, p3});
    };
    const int seg = std::clamp(part.segments, 3, 48);
    switch (part.shape) {
        case Shape::Box: {
            const Vec3 axes[3] = {Vec3::Right(), Vec3::Up(), Vec3::Forward()};
            for (int a = 0; a < 3; ++a)
                for (float sign : {-1.0f, 1.0f}) {
                    Vec3 n = axes[a] * sign, u = axes[(a + 1) % 3], v = axes[(a + 2) % 3];
                    Vec3 c = n * 0.5f;
                    u *= 0.5f;
                    v *= 0.5f;
                    quad(c - u - v, c + u - v, c + u + v, c - u + v);
                }
            break;
        }
        case Shape::Plane: quad({-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}); break;
        case Shape::Sphere: {
            const int rings = std::max(2, seg / 2);
            auto at = [&](int i, int j) {
                float theta = kPi * float(i) / float(rings), phi = 2 * kPi * float(j % seg) / float(seg);
                return Vec3{std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)} * 0.5f;
            };
            for (int i = 0; i < rings; ++i)
                for (int j = 0; j < seg; ++j) quad(at(i, j), at(i, j + 1), at(i + 1, j + 1), at(i + 1, j));
            break;
        }
        case Shape::Cylinder:
        case Shape::Cone: {
            const float top = part.shape == Shape::Cone ? 0.0f : std::clamp(part.taper, 0.0f, 4.0f);
            auto ring = [&](int j, float y, float r) {
                float phi = 2 * kPi * float(j % seg) / float(seg);
                return Vec3{std::cos(phi) * 0.5f * r, y, std::sin(phi) * 0.5f * r};
            };
            for (int j = 0; j < seg; ++j) {
                quad(ring(j, -0.5f, 1), ring(j + 1, -0.5f, 1), ring(j + 1, 0.5f, top), ring(j, 0.5f, top));
                out.push_back({{0, -0.5f, 0}, ring(j, -0.5f, 1), ring(j + 1, -0.5f, 1)});
                if (top > 0) out.push_back({{0, 0.5f, 0}, ring(j, 0.5f, top), ring(j + 1, 0.5f, top)});
            }
            break;
        }
    }
}

// A repeatable offset for a corner, so that corners shared by faces move together.
Vec3 Jitter(Vec3 p, std::uint32_t seed, float amount) {
    auto q = [](float v) { return std::uint32_t(std::int32_t(std::lround(v * 4096.0f))); };
    std::uint32_t h = seed * 0x9E3779B9u ^ q(p.x) * 0x85EBCA6Bu ^ q(p.y) * 0xC2B2AE35u ^ q(p.z) * 0x27D4EB2Fu;
    auto next = [&] {
        h ^= h >> 16;
        h *= 0x7FEB352Du;
        h ^= h >> 15;
        h *= 0x846CA68Bu;
        h ^= h >> 16;
        return float(h) / 4294967295.0f * 2 - 1;
    };
    float x = next(), y = next(), z = next();
    return Vec3{x, y, z} * amount;
}

void AddTriangle(Mesh& m, Vec3 a, Vec3 b, Vec3 c, std::uint32_t color) {
    Vec3 n = Cross(b - a, c - a);
    if (n.SqrLength() < 1e-12f) return;
    n = n.Normalized();
    auto base = std::uint32_t(m.vertices.size());
    for (Vec3 p : {a, b, c}) m.vertices.push_back({p, n, color});
    for (std::uint32_t i = 0; i < 3; ++i) m.indices.push_back(base + i);
}

// A shape as few triangles as keep its outline, for far away: a sphere as an octahedron, a
// cylinder as a three-sided tube without ends, a cone as a three-sided pyramid.
void FarShape(const MeshPart& part, std::vector<Tri>& out) {
    auto corner = [](int j, float y, float r) {
        const float phi = 2 * kPi * float(j % 3) / 3.0f;
        return Vec3{std::cos(phi) * r, y, std::sin(phi) * r};
    };
    switch (part.shape) {
        case Shape::Box:
        case Shape::Plane: UnitShape(part, out); break;
        case Shape::Sphere: {
            MeshPart octahedron = part;
            octahedron.segments = 4;
            UnitShape(octahedron, out);
            break;
        }
        case Shape::Cylinder: {
            const float top = std::clamp(part.taper, 0.0f, 4.0f) * 0.5f;
            for (int j = 0; j < 3; ++j) {
                out.push_back({corner(j, -0.5f, 0.5f), corner(j + 1, -0.5f, 0.5f), corner(j + 1, 0.5f, top)});
                out.push_back({corner(j, -0.5f, 0.5f), corner(j + 1, 0.5f, top), corner(j, 0.5f, top)});
            }
            break;
        }
        case Shape::Cone: {
            out.push_back({corner(0, -0.5f, 0.5f), corner(1, -0.5f, 0.5f), corner(2, -0.5f, 0.5f)});
            for (int j = 0; j < 3; ++j)
                out.push_back({{0, 0.5f, 0}, corner(j, -0.5f, 0.5f), corner(j + 1, -0.5f, 0.5f)});
            break;
        }
    }
}

// Where the ray from the shape's centre through `p` leaves the closed `surface` (p if it misses).
Vec3 OnSurface(Vec3 p, const std::vector<Tri>& surface) {
    const float length = p.Length();
    if (length < 1e-6f) return p;
    const Vec3 d = p / length;
    float out = -1;
    for (const Tri& t : surface) {
        const Vec3 e1 = t.b - t.a, e2 = t.c - t.a, q = Cross(d, e2);
        const float det = Dot(e1, q);
        if (std::abs(det) < 1e-12f) continue;
        const Vec3 s = Vec3{} - t.a;
        const float u = Dot(s, q) / det;
        const Vec3 r = Cross(s, e1);
        const float v = Dot(d, r) / det;
        if (u < -1e-5f || v < -1e-5f || u + v > 1 + 1e-5f) continue;
        out = std::max(out, Dot(e2, r) / det);
    }
    return out > 0 ? d * out : p;
}

// The mesh at `level`: 0 as the recipe says, 1 with curved parts of eight segments or more at
// three quarters of them (six at least), 2 at four segments at most, 3 of far shapes.
Mesh BuildLevel(const MeshRecipe& recipe, int level) {
    Mesh m;
    m.name = recipe.name;
    std::vector<Tri> tris, surface;
    // Each part's faces where they stand in the mesh, and whether the part is a closed solid.
    struct Placed {
        std::vector<Tri> faces;
        std::uint32_t color;
        bool solid;
    };
    std::vector<Placed> placed;
    // How much wider a polygon of `sides` must be to cover the area of its circle.
    auto fill = [](int sides) { return std::sqrt(kPi / (0.5f * float(sides) * std::sin(2 * kPi / float(sides)))); };
    for (MeshPart part : recipe.parts) {
        tris.clear();
        const bool curved = part.shape != Shape::Box && part.shape != Shape::Plane;
        const int round = std::clamp(part.segments, 3, 48);
        // Level 1: three quarters of the segments, six at least (a sphere's faces go as the
        // square of its segments); four keep a sphere an octahedron and a trunk square.
        if (level == 1 && round >= 8) part.segments = std::max(6, round * 3 / 4);
        if (level == 2) part.segments = std::min(round, 4);
        if (level >= 3) FarShape(part, tris);
        else UnitShape(part, tris);
        // Fewer sides cover less: grow the coarse part so that it looks as big from afar.
        const int sides = level >= 3 ? (part.shape == Shape::Sphere ? 4 : 3) : std::clamp(part.segments, 3, 48);
        const float grow = curved && sides < round ? fill(sides) / fill(round) : 1.0f;
        const float growY = part.shape == Shape::Sphere ? grow : 1.0f;
        const Quat rot = Quat::Euler(part.rotation);
        const Vec3 s{part.size.x * grow, part.size.y * growY, part.size.z * grow};
        const float jitter = std::clamp(part.jitter, 0.0f, 0.5f);
        const std::uint32_t color = PackColor(part.color);
        // A rough part's simpler shapes put their corners on its full shape's surface, so that
        // they keep its outline instead of being roughened anew.
        surface.clear();
        if (jitter > 0 && level > 0) {
            MeshPart full = part;
            full.segments = round;
            UnitShape(full, surface);
            for (Tri& t : surface)
                for (Vec3* c : {&t.a, &t.b, &t.c}) *c += Jitter(*c, part.seed, jitter);
        }
        auto place = [&](Vec3 p) {
            if (!surface.empty()) p = OnSurface(p, surface);
            else if (jitter > 0) p += Jitter(p, part.seed, jitter);
            return rot * Vec3{p.x * s.x, p.y * s.y, p.z * s.z} + part.position;
        };
        // A plane has no inside, nor has the far cylinder, an open tube.
        const bool solid = part.shape != Shape::Plane && !(level >= 3 && part.shape == Shape::Cylinder);
        Placed& shape = placed.emplace_back(Placed{{}, color, solid});
        for (Tri t : tris) {
            if (Cross(t.b - t.a, t.c - t.a).SqrLength() < 1e-12f) continue;
            // Turn each face outward from the shape's centre (planes face up).
            Vec3 centre = (t.a + t.b + t.c) / 3.0f;
            Vec3 outward = part.shape == Shape::Plane ? Vec3::Up() : centre;
            if (Dot(Cross(t.b - t.a, t.c - t.a), outward) < 0) std::swap(t.b, t.c);
            shape.faces.push_back({place(t.a), place(t.b), place(t.c)});
        }
    }
    // A face inside another part is never seen, but a software rasteriser pays for it like any
    // other: a tree's crowns overlap, its trunk's top is in its crown. Inside means behind all of
    // the other part's faces, which for a part that jitter left not quite convex is still inside.
    auto inside = [](Vec3 point, const Placed& solid) {
        for (const Tri& f : solid.faces) {
            const Vec3 n = Cross(f.b - f.a, f.c - f.a);
            const float length = n.Length();
            if (length < 1e-12f) continue;
            if (Dot(n, point - f.a) > -1e-4f * length) return false;
        }
        return true;
    };
    for (const Placed& p : placed) {
        for (const Tri& t : p.faces) {
            bool hidden = false;
            for (const Placed& other : placed)
                if (&other != &p && other.solid && !other.faces.empty() && inside(t.a, other) && inside(t.b, other) &&
                    inside(t.c, other)) {
                    hidden = true;
                    break;
                }
            if (!hidden) AddTriangle(m, t.a, t.b, t.c, p.color);
        }
    }
    m.ComputeBounds();
    return m;
}

}  // namespace

void ShareCorners(Mesh& m) {
    // Vertices by place: the rasteriser shades each vertex of a draw once, so corners shared
    // between faces cost once. A face's own vertex is claimed from those at its corners that no
    // face owns yet; only when all three are owned is a new one made.
    struct Key {
        float x, y, z;
        bool operator==(const Key& o) const { return std::memcmp(this, &o, sizeof(Key)) == 0; }
    };
    struct Hash {
        std::size_t operator()(const Key& k) const {
            std::uint32_t b[3];
            std::memcpy(b, &k, sizeof b);
            return std::size_t(b[0] * 73856093u ^ b[1] * 19349663u ^ b[2] * 83492791u);
        }
    };
    const std::vector<MeshVertex> corners = std::move(m.vertices);
    const std::vector<std::uint32_t> faces = std::move(m.indices);
    m.vertices.clear();
    m.indices.clear();
    m.indices.reserve(faces.size());
    std::unordered_map<Key, std::vector<std::uint32_t>, Hash> byPlace;
    std::vector<bool> owned;
    auto place = [&](const MeshVertex& v) -> std::vector<std::uint32_t>& {
        return byPlace[Key{v.position.x, v.position.y, v.position.z}];
    };
    auto make = [&](const MeshVertex& v, bool own) {
        const auto at = std::uint32_t(m.vertices.size());
        m.vertices.push_back(v);
        owned.push_back(own);
        place(v).push_back(at);
        return at;
    };
    for (std::size_t t = 0; t + 2 < faces.size(); t += 3) {
        const MeshVertex* c[3] = {&corners[faces[t]], &corners[faces[t + 1]], &corners[faces[t + 2]]};
        int first = -1;
        std::uint32_t own = 0;
        for (int k = 0; k < 3 && first < 0; ++k)
            for (std::uint32_t v : place(*c[k]))
                if (!owned[v]) {
                    first = k;
                    own = v;
                    break;
                }
        if (first < 0) {
            first = 0;
            own = make(*c[0], true);
        }
        // The face's normal and colour go on its own vertex, which leads: turning the corners
        // round keeps the winding.
        owned[own] = true;
        m.vertices[own].normal = c[first]->normal;
        m.vertices[own].color = c[first]->color;
        m.indices.push_back(own);
        for (int k = 1; k < 3; ++k) {
            const MeshVertex& corner = *c[(first + k) % 3];
            const std::vector<std::uint32_t>& there = place(corner);
            m.indices.push_back(there.empty() ? make(corner, false) : there.front());
        }
    }
    m.flat = true;
}

Mesh BuildMesh(const MeshRecipe& recipe) {
    Mesh m = BuildLevel(recipe, 0);
    for (int level = 1; level < kMeshLevels; ++level) {
        Mesh lod = BuildLevel(recipe, level);
        const std::size_t fewest = m.lods.empty() ? m.indices.size() : m.lods.back().indices.size();
        if (lod.indices.size() >= fewest) continue;
        // The variants keep the full mesh's bounds, so that culling and the level picked agree.
        lod.boundsMin = m.boundsMin;
        lod.boundsMax = m.boundsMax;
        lod.level = level;
        ShareCorners(lod);
        m.lods.push_back(std::move(lod));
    }
    ShareCorners(m);
    m.prop = recipe.prop;
    return m;
}

MeshVertex TerrainVertex(const HeightField& field, int i, int j, Color grass, Color rock, float waterHeight) {
    const float cell = field.CellSize(), half = field.Size() / 2;
    const float span = std::max(field.MaxHeight() - field.MinHeight(), 1e-3f);
    const Color sand{0.76f, 0.70f, 0.50f, 1};
    auto mix = [](Color a, Color b, float t) {
        return Color{Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), 1};
    };
    float x = -half + float(i) * cell, z = -half + float(j) * cell, h = field.Sample(i, j);
    Vec3 normal = field.NormalAt(x, z);
    float t = Clamp01((normal.y - 0.72f) / 0.16f);
    Color c = mix(rock, grass, t * t * (3 - 2 * t));
    // Higher ground a little lighter, and a faint speckle so that flat ground reads.
    float lift = 0.88f + 0.2f * (h - field.MinHeight()) / span;
    std::uint32_t hash = std::uint32_t(i) * 73856093u ^ std::uint32_t(j) * 19349663u;
    hash ^= hash >> 13;
    hash *= 0x5bd1e995u;
    hash ^= hash >> 15;
    lift *= 0.94f + 0.12f * float(hash & 1023) / 1023.0f;
    c = {c.r * lift, c.g * lift, c.b * lift, 1};
    if (h < waterHeight + 0.8f) c = mix(c, sand, Clamp01((waterHeight + 0.8f - h) / 0.6f));
    return {{x, h, z}, normal, PackColor(c)};
}

Mesh BuildTerrainMesh(const HeightField& field, Color grass, Color rock, float waterHeight) {
    Mesh m;
    m.name = "terrain";
    const int n = field.Resolution();
    m.vertices.reserve(std::size_t(n) * std::size_t(n));
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) m.vertices.push_back(TerrainVertex(field, i, j, grass, rock, waterHeight));
    m.indices.reserve(std::size_t(n - 1) * std::size_t(n - 1) * 6);
    for (int j = 0; j + 1 < n; ++j)
        for (int i = 0; i + 1 < n; ++i) {
            auto at = [&](int di, int dj) { return std::uint32_t((j + dj) * n + i + di); };
            for (std::uint32_t v : {at(0, 0), at(0, 1), at(1, 0), at(1, 0), at(0, 1), at(1, 1)}) m.indices.push_back(v);
        }
    m.ComputeBounds();
    return m;
}

MeshLibrary& MeshLibrary::Get() {
    static MeshLibrary library;
    return library;
}

const Mesh* MeshLibrary::Find(std::string_view name) const {
    auto it = mMeshes.find(name);
    return it == mMeshes.end() ? nullptr : it->second.get();
}

const Mesh& MeshLibrary::Add(Mesh mesh) {
    // Revisions unique in the run: a replaced mesh's variants may reuse the memory of older ones,
    // and the GPU's copies are found by address and told apart by revision.
    static int stamps = 0;
    const int revision = ++stamps;
    mesh.revision = revision;
    for (Mesh& lod : mesh.lods) lod.revision = revision;
    auto& slot = mMeshes[mesh.name];
    if (slot) *slot = std::move(mesh);
    else slot = std::make_unique<Mesh>(std::move(mesh));
    return *slot;
}

std::vector<std::string> MeshLibrary::Names() const {
    std::vector<std::string> names;
    for (auto& [name, mesh] : mMeshes) names.push_back(name);
    return names;
}

}  // namespace engine
