# Runs cpack on the build in BUILD_DIR into a fresh OUT folder and checks both Debian packages:
# what each holds, and that the program's package names the Qt libraries and the platform
# plug-ins it needs at run time.
file(REMOVE_RECURSE ${OUT})
execute_process(COMMAND ${CMAKE_CPACK_COMMAND} --config ${BUILD_DIR}/CPackConfig.cmake -B ${OUT}
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cpack failed (${result}):\n${output}")
endif()

# check_package(<file name pattern> HOLDS <path>... FIELDS <regex>...)
function(check_package pattern)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "HOLDS;FIELDS")
  file(GLOB found ${OUT}/${pattern})
  list(LENGTH found count)
  if(NOT count EQUAL 1)
    message(FATAL_ERROR "expected one ${pattern} in ${OUT}, found ${count}:\n${output}")
  endif()
  execute_process(COMMAND dpkg-deb --contents ${found} OUTPUT_VARIABLE contents
    COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND dpkg-deb --field ${found} OUTPUT_VARIABLE control
    COMMAND_ERROR_IS_FATAL ANY)
  foreach(path IN LISTS arg_HOLDS)
    string(FIND "${contents}" " ${path}\n" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "${found} lacks ${path}; it holds:\n${contents}")
    endif()
  endforeach()
  foreach(field IN LISTS arg_FIELDS)
    if(NOT control MATCHES "${field}")
      message(FATAL_ERROR "${found} has no field matching ${field}:\n${control}")
    endif()
  endforeach()
endfunction()

check_package(padrao_*.deb
  HOLDS ./usr/bin/padrao
        ./usr/share/applications/padrao.desktop
        ./usr/share/icons/hicolor/32x32/apps/padrao.png
  FIELDS "Depends: [^\n]*libqt6widgets6" "Depends: [^\n]*qt6-qpa-plugins"
         "Depends: [^\n]*qt6-wayland")
check_package(padrao-dev_*.deb
  HOLDS ./usr/include/padrao/forms/UPadrao.h
        ./usr/lib/libpadrao_forms.a
        ./usr/lib/cmake/Padrao/PadraoConfig.cmake
  FIELDS "Depends: [^\n]*qt6-base-dev")
