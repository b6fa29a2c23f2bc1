# SPDX-License-Identifier: MIT
# Runs velmora-script on a scenario's input and compares what it printed
# (standard output, then "status N" and any standard error) with the
# expected file, byte for byte.
separate_arguments(_emulator NATIVE_COMMAND "${EMULATOR}")
execute_process(
  COMMAND ${_emulator} ${SCRIPT}
  INPUT_FILE ${INPUT}
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err
  RESULT_VARIABLE status)
string(REPLACE "\r\n" "\n" out "${out}")
string(REPLACE "\r\n" "\n" err "${err}")
set(actual "${out}status ${status}\n${err}")
file(READ ${EXPECTED} expected)
if(NOT actual STREQUAL expected)
  get_filename_component(name ${EXPECTED} NAME_WE)
  set(actual_file ${CMAKE_CURRENT_BINARY_DIR}/${name}.actual)
  file(WRITE ${actual_file} "${actual}")
  message(FATAL_ERROR "velmora-script printed something else for ${INPUT}\n--- expected\n${expected}--- actual\n${actual}(kept in ${actual_file})")
endif()
