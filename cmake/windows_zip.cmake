# The Windows zip, build-windows/vozaviv-VERSION-windows-x64.zip: one folder a
# user unpacks anywhere and runs vozaviv.exe from. The programs find their
# data in the data folder beside them (platform/system/folders.cpp).
#   vozaviv.exe, zelbar.exe, mbrola.dll   the programs and the synthesizer library
#   data\qelmar\...                       the voices (drive C:'s qelmar tree)
#   data\windows\ZELBAR.INI, registry.txt the shipped settings
#   LEIAME.txt                            the README, in Portuguese and English
set(zip_name vozaviv-${PROJECT_VERSION}-windows-x64)
set(zip_root ${CMAKE_BINARY_DIR}/zip)
set(zip_stage ${zip_root}/${zip_name})
set(zip_file ${CMAKE_BINARY_DIR}/${zip_name}.zip)

add_custom_target(windows_zip
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${zip_root}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${zip_stage}/data/windows
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:vozaviv> $<TARGET_FILE:zelbar>
          $<TARGET_FILE:mbrola> ${zip_stage}/
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${ZELBAR_DATA_ROOT}/qelmar ${zip_stage}/data/qelmar
  COMMAND ${CMAKE_COMMAND} -E copy ${ZELBAR_DATA_ROOT}/windows/ZELBAR.INI
          ${ZELBAR_DATA_ROOT}/windows/registry.txt ${zip_stage}/data/windows/
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/docs/windows/LEIAME.txt ${zip_stage}/
  COMMAND ${CMAKE_COMMAND} -E rm -f ${zip_file}
  COMMAND ${CMAKE_COMMAND} -E chdir ${zip_root}
          ${CMAKE_COMMAND} -E tar cf ${zip_file} --format=zip ${zip_name}
  DEPENDS vozaviv zelbar mbrola voice_data zb_phoneme_voice engine_data zb_engine_registry
          reading_lists ${PROJECT_SOURCE_DIR}/docs/windows/LEIAME.txt
  COMMENT "Making ${zip_name}.zip"
  VERBATIM)
