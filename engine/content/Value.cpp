/*
 * Turns a Value into text and back, and compares two of them with a tolerance for numbers.
 */
#include "engine/content/Value.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "engine/core/ParseDouble.h"

namespace engine {

// The case numbers follow the order of the variant in Value. Numbers keep six significant digits,
// so 0.1234567 prints as 0.123457 and does not parse back to the same value.
std::string Value::ToString() const {
    switch (v.index()) {
        case 1: return std::get<bool>(v) ? "true" : "false";
        case 2: {
            char buf[64];
            std::snprintf(buf, sizeof buf, "%.6g", std::get<double>(v));
            return buf;
        }
        case 3: return "\"" + std::get<std::string>(v) + "\"";
        case 4: {
            const Vec3& p = std::get<Vec3>(v);
            char buf[96];
            std::snprintf(buf, sizeof buf, "%.6g %.6g %.6g", p.x, p.y, p.z);
            return buf;
        }
        default: return "null";
    }
}

bool ParseValue(std::string_view t, Value& out) {
    if (t == "true") {
        out.v = true;
        return true;
    }
    if (t == "false") {
        out.v = false;
        return true;
    }
    if (t == "null") {
        out.v = std::monostate{};
        return true;
    }
    // The length test keeps a lone quote from counting as both ends. Inner quotes and backslashes
    // are kept as they are.
    if (t.size() >= 2 && t.front() == '"' && t.back() == '"') {
        out.v = std::string(t.substr(1, t.size() - 2));
        return true;
    }
    double d = 0;
    auto [p, ec] = engine::ParseDouble(t.data(), t.data() + t.size(), d);
    // The whole text must be used up, so "12abc" fails, as do infinity and NaN.
    if (ec != std::errc() || p != t.data() + t.size() || !std::isfinite(d)) return false;
    out.v = d;
    return true;
}

bool Matches(const Value& a, const Value& e) {
    // Values of different types never match, which also makes std::get on e valid below.
    if (a.v.index() != e.v.index()) return false;
    if (auto* d = std::get_if<double>(&a.v)) return std::abs(*d - std::get<double>(e.v)) <= 1e-4;
    if (auto* p = std::get_if<Vec3>(&a.v)) {
        const Vec3& q = std::get<Vec3>(e.v);
        return std::abs(p->x - q.x) <= 1e-4 && std::abs(p->y - q.y) <= 1e-4 && std::abs(p->z - q.z) <= 1e-4;
    }
    return a.v == e.v;
}

}  // namespace engine
