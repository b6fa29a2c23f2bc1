# SPDX-License-Identifier: MIT
# Builds of the same sources in different folders give the same bytes: no
# folder names in the objects (debug information, __FILE__), and no link
# time stamp in Windows programs. Time stamps in the packages come from
# SOURCE_DATE_EPOCH (see CPackOptions.cmake).
#
# GCC tries the last prefix map first, so the build folder, which may lie
# inside the source folder, is named last.
add_compile_options(
  "$<$<COMPILE_LANGUAGE:CXX>:-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.>"
  "$<$<COMPILE_LANGUAGE:CXX>:-ffile-prefix-map=${PROJECT_BINARY_DIR}=build>")
if(WIN32)
  add_link_options(-Wl,--no-insert-timestamp)
endif()
