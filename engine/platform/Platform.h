#pragma once
// Where the game runs: a desktop program, or a page in a web browser (Emscripten), which has no
// way to quit, sets the canvas's size itself and paces frames by its own display refresh.
namespace engine::platform {

#ifdef __EMSCRIPTEN__
inline constexpr bool kBrowser = true;
#else
inline constexpr bool kBrowser = false;
#endif

}  // namespace engine::platform
