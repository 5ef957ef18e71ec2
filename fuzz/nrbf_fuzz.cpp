// Feeds arbitrary bytes to the player data decoder; whatever it accepts must survive
// re-encoding unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "game/common/Nrbf.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto input = std::as_bytes(std::span<const uint8_t>(data, size));
    game::DecodeResult decoded = game::DecodePlayerData(input);
    if (!decoded.ok) {
        if (decoded.error.empty()) std::abort();
        return 0;
    }
    const auto encoded = game::EncodePlayerData(decoded.value, "Assembly-CSharp");
    game::DecodeResult again = game::DecodePlayerData(encoded);
    if (!again.ok || !(again.value == decoded.value)) std::abort();
    // Our own output is canonical: encoding it again gives the same bytes.
    if (game::EncodePlayerData(again.value, "Assembly-CSharp") != encoded) std::abort();
    return 0;
}
