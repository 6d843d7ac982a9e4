# Exports come from .def files written with the 32-bit stdcall names ("name@bytes"),
# so the i686 import library matches what callers reference while --kill-at exports
# the plain names. On x86_64 there is no decoration, so it is stripped.
function(target_def_file target def)
  if(CMAKE_SYSTEM_PROCESSOR STREQUAL "i686")
    set(out ${def})
    # The linker's own import library would name the plain symbols; callers link
    # against the decorated ones, which dlltool maps to the plain export names.
    add_custom_command(TARGET ${target} POST_BUILD
      COMMAND ${CMAKE_DLLTOOL} -k -d ${def} -D $<TARGET_FILE_NAME:${target}> -l $<TARGET_LINKER_FILE:${target}>
      VERBATIM)
  else()
    file(READ ${def} text)
    string(REGEX REPLACE "([A-Za-z_][A-Za-z0-9_]*)@[0-9]+" "\\1" text "${text}")
    get_filename_component(name ${def} NAME)
    set(out ${CMAKE_CURRENT_BINARY_DIR}/${name})
    file(WRITE ${out}.tmp "${text}")
    configure_file(${out}.tmp ${out} COPYONLY)
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${def})
  target_sources(${target} PRIVATE ${out})
  target_link_options(${target} PRIVATE ${DEF_LINK_OPTIONS})
  set_target_properties(${target} PROPERTIES PREFIX "")
endfunction()
