# SPDX-License-Identifier: MIT
# What the Linux package and the Windows archive share. The version is the
# project's (project(... VERSION) in the top CMakeLists.txt), written nowhere
# else.
set(CPACK_PACKAGE_NAME velmora)
set(CPACK_PACKAGE_VENDOR "Velmora developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Velmora developers <velmora@velmora.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Shuts down, logs off or restarts the computer when a countdown runs out")
# The programs are stripped when they are built (see the platforms).
set(CPACK_STRIP_FILES OFF)
# Fixed modes, whatever the umask of the one who builds.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# Time stamps from SOURCE_DATE_EPOCH.
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/CPackOptions.cmake)
set(CPACK_VELMORA_SOURCE_DIR ${PROJECT_SOURCE_DIR})
