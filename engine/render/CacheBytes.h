#pragma once
// Values in and out of the render caches' files. A cache is read on the machine kind that wrote
// it: values are stored in the host's order.
#include <cstddef>
#include <cstring>
#include <vector>

namespace engine::cache_bytes {

inline void Put(std::vector<std::byte>& out, const void* data, std::size_t n) {
    if (n == 0) return;
    const std::size_t at = out.size();
    out.resize(at + n);
    std::memcpy(out.data() + at, data, n);
}
template <class T>
void Put(std::vector<std::byte>& out, const T& v) {
    Put(out, &v, sizeof(T));
}

// Reads a T at p and moves p past it; the caller has checked that the bytes are there.
template <class T>
T Get(const std::byte*& p) {
    T v;
    std::memcpy(&v, p, sizeof(T));
    p += sizeof(T);
    return v;
}

}  // namespace engine::cache_bytes
