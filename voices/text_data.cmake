# The voices' text data we write, copied as it stands (Windows-1252 bytes)
# into the data root, the same for the Linux and the Windows build: the
# diphone voice's rules and exceptions and the shipped ZELBAR.INI
# (voice_text_outputs, part of voice_data), and the engine's language data
# (the target engine_data).
set(voice_text_outputs ${ZELBAR_DIPHONES_DIR}/regras.rgr ${ZELBAR_DIPHONES_DIR}/portug.exc
  ${ZELBAR_WINDOWS_DIR}/ZELBAR.INI)
add_custom_command(OUTPUT ${voice_text_outputs}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${ZELBAR_DIPHONES_DIR} ${ZELBAR_WINDOWS_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_SOURCE_DIR}/diphone/regras.rgr
    ${CMAKE_CURRENT_SOURCE_DIR}/diphone/portug.exc ${ZELBAR_DIPHONES_DIR}/
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_SOURCE_DIR}/windows/ZELBAR.INI ${ZELBAR_WINDOWS_DIR}/
  DEPENDS diphone/regras.rgr diphone/portug.exc windows/ZELBAR.INI
  VERBATIM)

# The engine's rules, exceptions, abbreviations and prosody, beside its
# database and diphone list.
set(engine_data_dir ${ZELBAR_DATA_ROOT}/qelmar/zuvratts)
set(engine_data_files portug.nrl portug.exc portug.abr portug.pro)
# Named from this folder: DEPENDS does not take the command's working folder.
list(TRANSFORM engine_data_files PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/engine/ OUTPUT_VARIABLE
  engine_data_sources)
list(TRANSFORM engine_data_files PREPEND ${engine_data_dir}/ OUTPUT_VARIABLE engine_data_outputs)
add_custom_command(OUTPUT ${engine_data_outputs}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${engine_data_dir}
  COMMAND ${CMAKE_COMMAND} -E copy ${engine_data_files} ${engine_data_dir}/
  WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/engine
  DEPENDS ${engine_data_sources}
  VERBATIM)
add_custom_target(engine_data ALL DEPENDS ${engine_data_outputs})
