# The Windows build's voices: the voice builder runs on Linux (it renders from
# espeak-ng), so the rendered recordings, inventories and the engine's
# database come from a Linux build's data root, ZELBAR_HOST_DATA
# (scripts/windows.sh builds it first). The text data is copied from the
# sources as on Linux. The targets keep the Linux build's names.
if(NOT ZELBAR_HOST_DATA OR NOT EXISTS ${ZELBAR_HOST_DATA}/qelmar/zuvratts/br4)
  message(FATAL_ERROR "ZELBAR_HOST_DATA must name the data root of a Linux build with its voices "
    "rendered (build/data after cmake --build build --target voice_data zb_phoneme_voice); "
    "scripts/windows.sh does this")
endif()

set(ZELBAR_LETTERS_DIR ${ZELBAR_DATA_ROOT}/qelmar/som/letras)
set(ZELBAR_DIPHONES_DIR ${ZELBAR_DATA_ROOT}/qelmar/som/difones)
set(ZELBAR_WINDOWS_DIR ${ZELBAR_DATA_ROOT}/windows)
set(engine_voice_dir ${ZELBAR_DATA_ROOT}/qelmar/zuvratts)

# The recordings and inventories, copied again when the Linux build renders them anew.
file(GLOB host_rendered CONFIGURE_DEPENDS ${ZELBAR_HOST_DATA}/qelmar/som/letras/*
  ${ZELBAR_HOST_DATA}/qelmar/som/difones/*.IND ${ZELBAR_HOST_DATA}/qelmar/som/difones/*.DIF)
set(voice_stamp ${CMAKE_CURRENT_BINARY_DIR}/voice.stamp)
add_custom_command(OUTPUT ${voice_stamp}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${ZELBAR_LETTERS_DIR} ${ZELBAR_DIPHONES_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${ZELBAR_HOST_DATA}/qelmar/som/letras ${ZELBAR_LETTERS_DIR}
  COMMAND ${CMAKE_COMMAND} -DFROM=${ZELBAR_HOST_DATA}/qelmar/som/difones -DTO=${ZELBAR_DIPHONES_DIR}
          -P ${CMAKE_CURRENT_SOURCE_DIR}/copy_inventories.cmake
  COMMAND ${CMAKE_COMMAND} -E touch ${voice_stamp}
  DEPENDS ${host_rendered}
  COMMENT "Copying the rendered diphone voice from the Linux build"
  VERBATIM)

include(text_data.cmake)
add_custom_target(voice_data ALL DEPENDS ${voice_stamp} ${voice_text_outputs})

add_custom_command(OUTPUT ${engine_voice_dir}/br4 ${engine_voice_dir}/portug.dfn
  COMMAND ${CMAKE_COMMAND} -E make_directory ${engine_voice_dir}
  COMMAND ${CMAKE_COMMAND} -E copy ${ZELBAR_HOST_DATA}/qelmar/zuvratts/br4
    ${ZELBAR_HOST_DATA}/qelmar/zuvratts/portug.dfn ${engine_voice_dir}/
  DEPENDS ${ZELBAR_HOST_DATA}/qelmar/zuvratts/br4 ${ZELBAR_HOST_DATA}/qelmar/zuvratts/portug.dfn
  COMMENT "Copying the engine's voice from the Linux build"
  VERBATIM)
add_custom_target(zb_phoneme_voice ALL DEPENDS ${engine_voice_dir}/br4 ${engine_voice_dir}/portug.dfn)

zelbar_library(zb_voice_check SOURCES check/unit_reach.cpp DEPS zb_diphone zb_base)

# The shipped data spoken through zelbar wav with the build's own library and
# the database copied from the Linux build.
zelbar_test(engine_sound_test SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/engine/engine_sound_test.cpp
  DEPS zb_program_runner NEEDS engine_data zb_phoneme_voice zelbar mbrola)
