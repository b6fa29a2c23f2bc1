# SPDX-License-Identifier: MIT
# Renders the program's icon at one size from its vector drawings: the small
# sizes from the simplified drawing, which stays legible, the others from the
# full one. Needs rsvg-convert (librsvg2-bin).
find_program(VELMORA_RSVG_CONVERT rsvg-convert)

function(velmora_render_icon size png)
  if(size LESS_EQUAL 32)
    set(svg ${PROJECT_SOURCE_DIR}/res/icon/velmora-small.svg)
  else()
    set(svg ${PROJECT_SOURCE_DIR}/res/icon/velmora.svg)
  endif()
  if(VELMORA_RSVG_CONVERT)
    set(render ${VELMORA_RSVG_CONVERT} --width ${size} --height ${size} --format png ${svg} -o ${png})
  else()
    set(render ${CMAKE_COMMAND} -E echo "rsvg-convert not found: the program's icons need librsvg2-bin"
        COMMAND ${CMAKE_COMMAND} -E false)
  endif()
  get_filename_component(folder ${png} DIRECTORY)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
    COMMAND ${render}
    DEPENDS ${svg} VERBATIM)
endfunction()
