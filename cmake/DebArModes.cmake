# SPDX-License-Identifier: MIT
# Run by cpack after it wrote the .deb. CPack gives the three members of the
# .deb's ar archive (debian-binary, control.tar, data.tar) the modes of its
# temporary files, so the builder's umask would show in the package's bytes;
# this sets each member's mode field to 100644, the mode dpkg-deb writes.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(NOT package MATCHES "\\.deb$")
    continue()
  endif()
  file(SIZE "${package}" _size)
  file(READ "${package}" _magic LIMIT 8)
  if(NOT _magic STREQUAL "!<arch>\n")
    message(FATAL_ERROR "${package} is not an ar archive")
  endif()
  set(_offset 8)
  while(_offset LESS _size)
    # The header: name 16, time 12, owner 6, group 6, mode 8, size 10, "`\n".
    file(READ "${package}" _header OFFSET ${_offset} LIMIT 60)
    string(SUBSTRING "${_header}" 48 10 _member_size)
    string(STRIP "${_member_size}" _member_size)
    if(NOT _member_size MATCHES "^[0-9]+$")
      message(FATAL_ERROR "${package}: unreadable ar header at ${_offset}")
    endif()
    math(EXPR _mode_at "${_offset} + 40")
    execute_process(
      COMMAND sh -c "printf '100644  ' | dd of=\"$1\" bs=1 seek=\"$2\" conv=notrunc status=none"
              sh "${package}" ${_mode_at}
      COMMAND_ERROR_IS_FATAL ANY)
    # Members start at even offsets.
    math(EXPR _offset "${_offset} + 60 + ${_member_size} + (${_member_size} % 2)")
  endwhile()
endforeach()
