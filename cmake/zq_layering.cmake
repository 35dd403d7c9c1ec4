# The folders form layers (README, "Layout"): each may include and link only
# the folders below it. The restore program in particular must carry no
# collector, selection or wizard code. Two checks keep it so:
#  - zq_forbid_links(TARGET lib... ) fails the configuration when TARGET links
#    any of the libraries, directly or through another library;
#  - the CTest case "Layering.Includes" runs check_layering.cmake, which fails
#    when a source file includes a header of a folder its layer may not use.

function(zq_collect_links target out)
  set(seen ${${out}})
  get_target_property(links ${target} LINK_LIBRARIES)
  if(NOT links)
    get_target_property(links ${target} INTERFACE_LINK_LIBRARIES)
  endif()
  foreach(lib IN LISTS links)
    if(TARGET ${lib} AND NOT lib IN_LIST seen)
      list(APPEND seen ${lib})
      zq_collect_links(${lib} seen)
    endif()
  endforeach()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

function(zq_forbid_links target)
  set(linked "")
  zq_collect_links(${target} linked)
  foreach(lib IN LISTS ARGN)
    if(lib IN_LIST linked)
      message(FATAL_ERROR "${target} must not link ${lib} (see README, Layout)")
    endif()
  endforeach()
endfunction()
