# Writes OUTPUT, a C++ header that holds the text of each file of SHADERS (a list) as a raw string
# literal named after the file (Lit.frag: kLitFrag) and a table of them by file name. Run by the
# build (SauriaShaders.cmake) whenever a shader changes:
#   cmake -DOUTPUT=<header> -DSHADERS=<file;file...> -P EmbedShaders.cmake
# The header is rewritten only when its text changes, so that an untouched shader rebuilds nothing.
if(NOT OUTPUT OR NOT SHADERS)
  message(FATAL_ERROR "EmbedShaders: needs -DOUTPUT=<header> and -DSHADERS=<files>")
endif()

# The raw strings' delimiter: a shader holding it would end its literal early.
set(delimiter "glsl")
set(constants "")
set(table "")
foreach(file IN LISTS SHADERS)
  get_filename_component(name ${file} NAME)
  if(NOT name MATCHES "^([A-Z][A-Za-z0-9]*)\\.(vert|frag)$")
    message(FATAL_ERROR "${file}: a shader's name is a capitalised word and .vert or .frag (Lit.frag)")
  endif()
  string(SUBSTRING ${CMAKE_MATCH_2} 0 1 first)
  string(TOUPPER ${first} first)
  string(SUBSTRING ${CMAKE_MATCH_2} 1 -1 rest)
  set(constant "k${CMAKE_MATCH_1}${first}${rest}")
  file(READ ${file} text)
  string(FIND "${text}" ")${delimiter}\"" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "${file}: holds )${delimiter}\" , which would end the raw string literal it is embedded in")
  endif()
  string(APPEND constants "inline constexpr char ${constant}[] = R\"${delimiter}(${text})${delimiter}\";\n\n")
  string(APPEND table "    {\"${name}\", ${constant}},\n")
endforeach()

set(header "// Made by cmake/EmbedShaders.cmake from engine/render/gl/shaders/: edit those files.
#pragma once

#include <string_view>

namespace engine::gl::shaders {

${constants}struct File {
    std::string_view name;  // the file's name, \"Lit.frag\"
    const char* text;       // its text, byte for byte
};

inline constexpr File kFiles[] = {
${table}};

}  // namespace engine::gl::shaders
")

file(WRITE ${OUTPUT}.new "${header}")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
