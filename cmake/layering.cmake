# Writes the project's targets, their sources and the project libraries each
# links into ${CMAKE_BINARY_DIR}/layering/targets.txt, for the layering test
# (scripts/check_layering.py): no cycle among the libraries, and no file
# including a header of a library its target does not link.
#
# One line per target, fields separated by tabs:
#   name  type  source folder  linked project targets (;)  sources (;)
# Folders and sources are relative to the top of the tree; sources outside
# it (generated ones) are left out.

function(verstak_collect_targets directory out_var)
  get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
  foreach(subdirectory IN LISTS subdirectories)
    verstak_collect_targets(${subdirectory} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out_var} ${targets} PARENT_SCOPE)
endfunction()

function(verstak_write_layering)
  verstak_collect_targets(${CMAKE_SOURCE_DIR} targets)
  set(lines "")
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
      continue()
    endif()
    get_target_property(source_dir ${target} SOURCE_DIR)
    cmake_path(IS_PREFIX CMAKE_SOURCE_DIR "${source_dir}" inside)
    if(NOT inside)
      continue()
    endif()
    file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR} ${source_dir})
    if(folder STREQUAL "")
      set(folder ".")
    endif()

    get_target_property(linked ${target} LINK_LIBRARIES)
    set(deps "")
    foreach(item IN LISTS linked)
      if(TARGET ${item})
        get_target_property(imported ${item} IMPORTED)
        if(NOT imported)
          list(APPEND deps ${item})
        endif()
      endif()
    endforeach()

    get_target_property(sources ${target} SOURCES)
    set(files "")
    foreach(source IN LISTS sources)
      if(source MATCHES "^\\$<")
        continue()
      endif()
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${source_dir} NORMALIZE OUTPUT_VARIABLE path)
      cmake_path(IS_PREFIX CMAKE_SOURCE_DIR "${path}" source_inside)
      cmake_path(IS_PREFIX CMAKE_BINARY_DIR "${path}" in_build)
      if(source_inside AND NOT in_build)
        file(RELATIVE_PATH relative ${CMAKE_SOURCE_DIR} ${path})
        list(APPEND files ${relative})
      endif()
    endforeach()
    string(APPEND lines "${target}\t${type}\t${folder}\t${deps}\t${files}\n")
  endforeach()
  file(WRITE ${CMAKE_BINARY_DIR}/layering/targets.txt "${lines}")
endfunction()

verstak_write_layering()
