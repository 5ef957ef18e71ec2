#pragma once
// FNV-1a, 64 bits: the caches' keys and checksums (a change detector, not for security).
#include <cstddef>
#include <cstdint>

namespace engine {

constexpr std::uint64_t kFnv1aStart = 0xcbf29ce484222325ull;

// The hash of `size` bytes, continued from `hash`.
inline std::uint64_t Fnv1a(const void* data, std::size_t size, std::uint64_t hash = kFnv1aStart) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) hash = (hash ^ p[i]) * 0x100000001b3ull;
    return hash;
}

}  // namespace engine
