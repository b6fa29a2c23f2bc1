# SPDX-License-Identifier: MIT
# Writes the packages of a build into OUT with cpack; a Debian package DEB
# is then unpacked into ROOT.
# Usage: cmake -DOUT=dir -DCONFIG=CPackConfig.cmake [-DDEB=file -DROOT=dir] -P BuildPackage.cmake
file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}")
execute_process(COMMAND cpack --config "${CONFIG}" -B "${OUT}" COMMAND_ERROR_IS_FATAL ANY)
if(DEFINED DEB)
  if(NOT EXISTS "${DEB}")
    message(FATAL_ERROR "cpack wrote no ${DEB}")
  endif()
  execute_process(COMMAND dpkg-deb -x "${DEB}" "${ROOT}" COMMAND_ERROR_IS_FATAL ANY)
endif()
