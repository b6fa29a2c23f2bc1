# Writes the Debian package into OUT with cpack and unpacks it into ROOT.
# Usage: cmake -DOUT=dir -DDEB=file -DROOT=dir -DCONFIG=CPackConfig.cmake -P BuildPackage.cmake
file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}")
execute_process(COMMAND cpack --config "${CONFIG}" -B "${OUT}" COMMAND_ERROR_IS_FATAL ANY)
if(NOT EXISTS "${DEB}")
  message(FATAL_ERROR "cpack wrote no ${DEB}")
endif()
execute_process(COMMAND dpkg-deb -x "${DEB}" "${ROOT}" COMMAND_ERROR_IS_FATAL ANY)
