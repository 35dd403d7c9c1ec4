# FLTK for the restore program. Every archive begins with that program and
# must run on a computer with nothing installed, so FLTK, the X client
# libraries and what they need (fonts, images, compression) are linked in
# statically; only the C library, libm and the dynamic loader stay shared.
#
# The sanitizer build links them dynamically instead: the sanitizer runtime
# must come first among the shared libraries, and the static archives are
# not instrumented either way.
add_library(zq_fltk_static INTERFACE)
if(ZQ_SANITIZE)
  target_link_libraries(zq_fltk_static INTERFACE
    fltk Xft fontconfig Xcursor Xrender Xfixes Xinerama Xext X11 pthread dl m)
else()
  # In link order: each library before the ones it needs.
  foreach(name fltk Xft fontconfig freetype png16 z brotlidec brotlicommon bz2 expat
               Xcursor Xrender Xfixes Xinerama Xext X11 xcb Xau Xdmcp)
    find_library(ZQ_STATIC_${name} NAMES lib${name}.a REQUIRED)
    target_link_libraries(zq_fltk_static INTERFACE ${ZQ_STATIC_${name}})
  endforeach()
  target_link_libraries(zq_fltk_static INTERFACE pthread dl m)
endif()
