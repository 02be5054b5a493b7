# The headers a project built on the library receives: every *.h of platform/ and forms/ but the
# internal ones (PADRAO_INTERNAL_HEADERS in cmake/PadraoInstall.cmake), and formview's. None may
# include an internal header, which would not be installed, or a header of Qt Widgets, so that
# forms built on the library compile against the layer's vocabulary alone.
#   SOURCE_DIR   the source tree
#   INTERNAL     the internal headers, relative to SOURCE_DIR, separated by |
#   WIDGETS_DIR  Qt Widgets' own include folder (QWidget, QMessageBox ... stand there)
cmake_minimum_required(VERSION 3.25)
string(REPLACE "|" ";" internal "${INTERNAL}")
file(GLOB_RECURSE headers RELATIVE ${SOURCE_DIR}
  ${SOURCE_DIR}/platform/*.h ${SOURCE_DIR}/forms/*.h)
list(APPEND headers tools/formview/CheckMain.h tools/formview/Preview.h)
foreach(header IN LISTS internal)
  if(NOT EXISTS ${SOURCE_DIR}/${header})
    list(APPEND faults "${header}: listed as internal, but there is no such header")
  endif()
endforeach()
list(REMOVE_ITEM headers ${internal})
foreach(header IN LISTS headers)
  file(STRINGS ${SOURCE_DIR}/${header} includes REGEX "^#include [<\"]")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^#include [<\"]([^>\"]+)[>\"].*" "\\1" included "${line}")
    if(included IN_LIST internal)
      list(APPEND faults "${header} includes the internal ${included}")
    elseif(EXISTS ${WIDGETS_DIR}/${included})
      list(APPEND faults "${header} includes ${included}, a header of Qt Widgets")
    endif()
  endforeach()
endforeach()
list(LENGTH headers count)
if(count LESS 20)
  list(APPEND faults "only ${count} public headers found under ${SOURCE_DIR}")
endif()
if(faults)
  list(JOIN faults "\n  " faults)
  message(FATAL_ERROR "public headers:\n  ${faults}")
endif()
message(STATUS "${count} public headers, none including Qt Widgets or an internal header")
