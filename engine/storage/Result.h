#pragma once
#include <string>
#include <utility>

namespace engine {

// Outcome of an operation that produces nothing: ok, or why it failed.
struct Status {
    bool ok = true;
    std::string error;

    // A successful status.
    static Status Ok() { return {}; }
    // A failed status carrying a human-readable reason.
    static Status Error(std::string message) { return {false, std::move(message)}; }
};

// Outcome of an operation that produces a value: the value when ok, else why it failed.
template <typename T>
struct Result {
    bool ok = false;
    T value{};
    std::string error;

    // A successful result holding the value.
    static Result Success(T v) { return {true, std::move(v), {}}; }
    // A failed result carrying a human-readable reason.
    static Result Failure(std::string message) { return {false, T{}, std::move(message)}; }
};

}  // namespace engine
