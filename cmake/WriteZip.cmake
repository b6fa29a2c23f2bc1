# SPDX-License-Identifier: MIT
# cpack's package script for the Windows release (the External generator):
# writes velmora-<version>-windows-x64.zip from the staged files and
# SHA256SUMS beside it, both the same bytes on every machine. zip -X stores
# no owner and no extra time fields; the files' times are set to
# SOURCE_DATE_EPOCH and read in UTC; the members are added in sorted order.
find_program(_zip zip)
if(NOT _zip)
  message(FATAL_ERROR "cpack: the Windows archive needs zip (Debian package zip)")
endif()
set(_staging "${CPACK_TEMPORARY_DIRECTORY}")
set(_top "${CPACK_PACKAGE_FILE_NAME}")
set(_archive "${CPACK_TOPLEVEL_DIRECTORY}/${CPACK_PACKAGE_FILE_NAME}.zip")
set(_sums "${CPACK_TOPLEVEL_DIRECTORY}/SHA256SUMS")

if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(_epoch "$ENV{SOURCE_DATE_EPOCH}")
else()
  string(TIMESTAMP _epoch "%s" UTC)
endif()
file(REMOVE_RECURSE "${CPACK_TOPLEVEL_DIRECTORY}/zip")
file(MAKE_DIRECTORY "${CPACK_TOPLEVEL_DIRECTORY}/zip")
file(COPY "${_staging}/" DESTINATION "${CPACK_TOPLEVEL_DIRECTORY}/zip/${_top}"
     FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
     DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
file(GLOB_RECURSE _members LIST_DIRECTORIES true RELATIVE "${CPACK_TOPLEVEL_DIRECTORY}/zip"
     "${CPACK_TOPLEVEL_DIRECTORY}/zip/*")
list(SORT _members)
foreach(member IN LISTS _members)
  execute_process(COMMAND touch -h -d "@${_epoch}" "${member}"
                  WORKING_DIRECTORY "${CPACK_TOPLEVEL_DIRECTORY}/zip" COMMAND_ERROR_IS_FATAL ANY)
endforeach()
file(REMOVE "${_archive}")
execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC ${_zip} -X -q "${_archive}" ${_members}
                WORKING_DIRECTORY "${CPACK_TOPLEVEL_DIRECTORY}/zip" COMMAND_ERROR_IS_FATAL ANY)

get_filename_component(_archive_name "${_archive}" NAME)
file(SHA256 "${_archive}" _archive_sum)
file(SHA256 "${_staging}/Velmora.exe" _exe_sum)
file(WRITE "${_sums}" "${_archive_sum}  ${_archive_name}\n${_exe_sum}  Velmora.exe\n")
set(CPACK_EXTERNAL_BUILT_PACKAGES "${_archive}" "${_sums}")
