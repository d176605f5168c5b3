# Runs the Linux build's programs to give the Windows tests what the same
# runs write there: cmake -DHOST_BIN=... -DHOST_DATA=... -DOUT=... -P this.
file(MAKE_DIRECTORY ${OUT})
set(env ZELBAR_VIDEO=headless ZELBAR_DATA=${HOST_DATA} ZELBAR_WINDIR=${HOST_DATA}/windows
  XDG_CONFIG_HOME=/nonexistent/zelbar-tests-have-no-settings-folder)

function(run out_file)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env ${env} ${ARGN}
    OUTPUT_FILE ${out_file} ERROR_VARIABLE errors RESULT_VARIABLE code)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "${ARGN}: exit ${code}: ${errors}")
  endif()
endfunction()

run(${OUT}/numbers.txt ${HOST_BIN}/zelbar numbers 999999999999999)
file(REMOVE ${OUT}/frase.wav)
run(${OUT}/wav.txt ${HOST_BIN}/zelbar wav ${OUT}/frase.wav
  "Bom dia, Amanda. A feira de São Paulo abre às 8h30, e custa R$ 12,50!")
file(REMOVE ${OUT}/vozaviv.clip ${OUT}/vozaviv.wav ${OUT}/vozaviv.wav.log)
list(APPEND env ZELBAR_TIME=10:30:15.250 ZELBAR_CLIPBOARD=${OUT}/vozaviv.clip
  ZELBAR_AUDIO=record:${OUT}/vozaviv.wav)
run(${OUT}/vozaviv.out ${HOST_BIN}/vozaviv 2)
