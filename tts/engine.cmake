# The engine front: the synthesizer binding, the registry reader, the engine
# operations and the speech service's adapter for EngineType 3.
zelbar_library(zb_tts_engine
  SOURCES mbrola_library.cpp registry_reader.cpp sentence_lines.cpp engine.cpp engine_adapter.cpp
  DEPS zb_tts_text zb_tts_phonetics zb_speech zb_sound zb_console_link zb_platform zb_base)

if(ZELBAR_TESTS)
  # Stand-in synthesizers, each libmbrola.so (on Windows mbrola.dll) in a
  # folder of its own: one with the 23 entry points, one that lacks one of
  # them.
  foreach(fake fake_mbrola fake_mbrola22)
    add_library(${fake} SHARED testing/fake_mbrola.cpp)
    zelbar_target(${fake})
    set_target_properties(${fake} PROPERTIES OUTPUT_NAME mbrola
      LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/${fake}
      RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/${fake}
      ARCHIVE_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/${fake}
      CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
    if(WIN32)
      set_target_properties(${fake} PROPERTIES PREFIX "" IMPORT_PREFIX "")
      target_link_options(${fake} PRIVATE -Wl,--kill-at)
    endif()
  endforeach()
  target_compile_definitions(fake_mbrola22 PRIVATE FAKE_MBR_OMIT_ONE)

  zelbar_test(tts_engine_test
    SOURCES mbrola_library_test.cpp registry_reader_test.cpp engine_test.cpp
            engine_adapter_test.cpp sentence_lines_test.cpp engine_stop_test.cpp
            ${PROJECT_SOURCE_DIR}/phosynth/testing/loaded_library.cpp
    DEPS zb_tts_engine zb_console_fake ${CMAKE_DL_LIBS})
  # The shipped settings and the rendered database (voices/) are checked too.
  add_dependencies(tts_engine_test fake_mbrola fake_mbrola22 mbrola zb_engine_registry
    voice_data engine_data zb_phoneme_voice)
  target_compile_definitions(tts_engine_test PRIVATE
    ZB_FAKE_MBROLA_DIR="${ZELBAR_TEST_BUILD_DIR}/tests/fake_mbrola"
    ZB_FAKE_MBROLA22_DIR="${ZELBAR_TEST_BUILD_DIR}/tests/fake_mbrola22")
  # Without ZELBAR_LIBPATH the built mbrola.dll, in bin/, is found by the
  # system's search: under Wine the loader looks there too.
  if(WIN32 AND CMAKE_CROSSCOMPILING)
    set_tests_properties(tts_engine_test PROPERTIES ENVIRONMENT "WINEPATH=${ZELBAR_TEST_BUILD_DIR}/bin")
  endif()
endif()

# The shipped registry file names the engine's voice database in the
# installation's Windows folder.
set(zb_shipped_registry ${ZELBAR_DATA_ROOT}/windows/registry.txt)
add_custom_command(OUTPUT ${zb_shipped_registry}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${ZELBAR_DATA_ROOT}/windows
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/voices/windows/registry.txt
    ${zb_shipped_registry}
  DEPENDS ${PROJECT_SOURCE_DIR}/voices/windows/registry.txt
  VERBATIM)
add_custom_target(zb_engine_registry ALL DEPENDS ${zb_shipped_registry})
