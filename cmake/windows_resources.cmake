# The Windows resources of an executable: an application manifest (long paths
# without the \\?\ prefix, Windows 10 and 11, run as the invoking user; no
# activeCodePage, since the program converts every name from code page 932
# itself) and a version resource whose version is the project's.
function(vergla_windows_resources target description)
  set(resource_name ${target})
  set(resource_description ${description})
  # Four numbers, as Windows gives a version: the ones the project's version
  # leaves out are 0.
  set(version_numbers)
  foreach(part MAJOR MINOR PATCH TWEAK)
    if("${PROJECT_VERSION_${part}}" STREQUAL "")
      list(APPEND version_numbers 0)
    else()
      list(APPEND version_numbers ${PROJECT_VERSION_${part}})
    endif()
  endforeach()
  list(JOIN version_numbers "," resource_numbers)
  list(JOIN version_numbers "." resource_version)
  set(folder ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources)
  set(resource_manifest ${folder}/${target}.manifest)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/windows.manifest.in ${resource_manifest} @ONLY)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/windows_resources.rc.in ${folder}/${target}.rc @ONLY)
  target_sources(${target} PRIVATE ${folder}/${target}.rc)
  set_property(SOURCE ${folder}/${target}.rc APPEND PROPERTY OBJECT_DEPENDS ${resource_manifest})
endfunction()
