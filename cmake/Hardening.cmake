# SPDX-License-Identifier: MIT
# The hardening flags Debian builds its packages with (fortified functions,
# stack protector, read-only relocations, immediate binding), as
# dpkg-buildflags gives them. The file-path flags are left to
# Reproducible.cmake, which maps both the source and the build folder.
find_program(VELMORA_DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT VELMORA_DPKG_BUILDFLAGS)
  message(FATAL_ERROR "VELMORA_HARDENING needs dpkg-buildflags (Debian package dpkg-dev)")
endif()

function(velmora_dpkg_buildflags variable out)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env
            "DEB_BUILD_MAINT_OPTIONS=hardening=+all reproducible=-fixfilepath,-fixdebugpath"
            ${VELMORA_DPKG_BUILDFLAGS} --get ${variable}
    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "dpkg-buildflags --get ${variable} failed")
  endif()
  separate_arguments(flags UNIX_COMMAND "${flags}")
  set(${out} ${flags} PARENT_SCOPE)
endfunction()

velmora_dpkg_buildflags(CPPFLAGS _cppflags)
velmora_dpkg_buildflags(CXXFLAGS _cxxflags)
velmora_dpkg_buildflags(LDFLAGS _ldflags)
# The build type keeps its own optimisation and debug-information flags.
list(FILTER _cxxflags EXCLUDE REGEX "^-(O[0-9sg]?|g[0-9]?)$")
add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:${_cppflags};${_cxxflags}>")
add_link_options(${_ldflags})
message(STATUS "Hardening: ${_cppflags} ${_cxxflags} ${_ldflags}")
