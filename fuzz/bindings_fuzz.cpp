// Bindings files from outside: any bytes are read or refused with a reason, never a crash; what
// was read lists back into names that bind again to the same sources.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/input/Bindings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Bindings bindings;
    std::string error;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (!engine::Bindings::Parse(text, "input.json", bindings, error)) {
        if (error.rfind("input.json:", 0) != 0) std::abort();  // a refusal names the file and line
        return 0;
    }
    for (const auto& entry : bindings.List())
        for (const std::string& name : entry.sources) {
            engine::Source s;
            if (!engine::ParseSource(name, s) || !engine::Accepts(entry.action, s)) std::abort();
        }
    return 0;
}
