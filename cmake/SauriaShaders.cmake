# sauria_shaders(TARGET): the shaders of engine/render/gl/shaders/ embedded in a header made at
# build time, <build>/generated/engine/render/gl/Shaders.inc, which is remade whenever a shader
# changes; TARGET depends on it and finds it on its include path.
set(SAURIA_EMBED_SHADERS ${CMAKE_CURRENT_LIST_DIR}/EmbedShaders.cmake)

function(sauria_shaders target)
  set(folder ${CMAKE_SOURCE_DIR}/engine/render/gl/shaders)
  file(GLOB shaders CONFIGURE_DEPENDS ${folder}/*.vert ${folder}/*.frag)
  set(generated ${CMAKE_BINARY_DIR}/generated)
  set(header ${generated}/engine/render/gl/Shaders.inc)
  add_custom_command(OUTPUT ${header}
    COMMAND ${CMAKE_COMMAND} -DOUTPUT=${header} "-DSHADERS=${shaders}" -P ${SAURIA_EMBED_SHADERS}
    DEPENDS ${SAURIA_EMBED_SHADERS} ${shaders}
    COMMENT "Embedding the shaders in ${header}"
    VERBATIM)
  target_sources(${target} PRIVATE ${header})
  target_include_directories(${target} PRIVATE ${generated})
endfunction()
