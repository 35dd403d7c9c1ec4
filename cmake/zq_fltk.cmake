# FLTK 1.3 and the X client libraries it needs, in one place.
#
#   zq_fltk_headers  the include path only (libraries that use FLTK link this)
#   zq_fltk          FLTK and X as shared libraries (the wizard, tests)
#   zq_fltk_static   FLTK and every X client library linked in statically, for
#                    a program that must run on a computer with nothing
#                    installed (the restore program)
#
# A program links exactly one of zq_fltk and zq_fltk_static, and libraries
# built on FLTK link only zq_fltk_headers, so each program chooses for itself.

find_path(ZQ_FLTK_INCLUDE_DIR FL/Fl.H REQUIRED)

add_library(zq_fltk_headers INTERFACE)
target_include_directories(zq_fltk_headers SYSTEM INTERFACE ${ZQ_FLTK_INCLUDE_DIR})

# Libraries in link order (users before what they use).
set(ZQ_FLTK_LIBRARIES
  fltk Xcursor Xft Xrender Xfixes Xinerama Xext fontconfig freetype X11)
# What the static archives of those need in turn.
set(ZQ_FLTK_STATIC_EXTRA
  xcb Xau Xdmcp expat png16 brotlidec brotlicommon bz2 z)

function(zq_find_libraries out kind)
  set(found)
  foreach(name IN LISTS ARGN)
    if(kind STREQUAL "STATIC")
      set(file lib${name}.a)
      set(var ZQ_LIB_STATIC_${name})
    else()
      set(file ${name})
      set(var ZQ_LIB_${name})
    endif()
    find_library(${var} NAMES ${file})
    if(NOT ${var})
      message(FATAL_ERROR "FLTK build: library ${file} not found (scripts/install-deps.sh installs it)")
    endif()
    list(APPEND found ${${var}})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

zq_find_libraries(zq_fltk_shared_libs SHARED ${ZQ_FLTK_LIBRARIES})
add_library(zq_fltk INTERFACE)
target_link_libraries(zq_fltk INTERFACE zq_fltk_headers ${zq_fltk_shared_libs} pthread dl m)

zq_find_libraries(zq_fltk_static_libs STATIC ${ZQ_FLTK_LIBRARIES} ${ZQ_FLTK_STATIC_EXTRA})
add_library(zq_fltk_static INTERFACE)
target_link_libraries(zq_fltk_static INTERFACE
  zq_fltk_headers ${zq_fltk_static_libs} pthread dl m)

# libpng for our own PNG reading: the static archive in a program that sets
# the target property ZQ_STATIC_LINK (the restore program, which must need
# no shared library but the C library's), the shared library elsewhere.
add_library(zq_png INTERFACE)
target_link_libraries(zq_png INTERFACE
  $<IF:$<BOOL:$<TARGET_PROPERTY:ZQ_STATIC_LINK>>,${ZQ_LIB_STATIC_png16};${ZQ_LIB_STATIC_z},png>)
