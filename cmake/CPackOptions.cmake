# SPDX-License-Identifier: MIT
# Read by cpack before it writes a package. The packages' time stamps (of
# their files and of the archives themselves) are clamped to
# SOURCE_DATE_EPOCH: the time of the last commit unless the caller sets it.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  find_program(_git git)
  if(_git)
    execute_process(
      COMMAND ${_git} -c "safe.directory=${CPACK_VELMORA_SOURCE_DIR}" -C "${CPACK_VELMORA_SOURCE_DIR}"
              log -1 --format=%ct
      OUTPUT_VARIABLE _epoch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET
      RESULT_VARIABLE _result)
    if(_result EQUAL 0 AND _epoch MATCHES "^[0-9]+$")
      set(ENV{SOURCE_DATE_EPOCH} "${_epoch}")
    endif()
  endif()
endif()
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  message(WARNING "No SOURCE_DATE_EPOCH and no git history: the package carries today's time stamps")
endif()
