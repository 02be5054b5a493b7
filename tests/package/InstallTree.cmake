# Installs the build in BUILD_DIR into a fresh PREFIX, as a user would, and checks that the
# program, its desktop entry and icon, and the library's headers, libraries and CMake package
# are where a desktop and find_package look for them.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${result}):\n${output}")
endif()

set(expected
  bin/padrao
  bin/formview
  bin/padrao_formc
  share/applications/padrao.desktop
  share/icons/hicolor/32x32/apps/padrao.png
  include/padrao/platform/widgets/Application.h
  include/padrao/forms/UPadraoOkCancel.h
  include/padrao/tools/formview/CheckMain.h
  include/padrao/tools/formview/Preview.h
  include/padrao/testing/FormTester.h
  ${LIBDIR}/libpadrao_forms.a
  ${LIBDIR}/libpadrao_platform.a
  ${LIBDIR}/libpadrao_platform_families.a
  ${LIBDIR}/libpadrao_formcheck.a
  ${LIBDIR}/libpadrao_testing.a
  ${LIBDIR}/cmake/Padrao/PadraoConfig.cmake
  ${LIBDIR}/cmake/Padrao/PadraoConfigVersion.cmake
  ${LIBDIR}/cmake/Padrao/PadraoTargets.cmake
  ${LIBDIR}/cmake/Padrao/EmbedForm.cmake
  ${LIBDIR}/cmake/Padrao/FormClassesScript.cmake)
set(missing)
foreach(file IN LISTS expected)
  if(NOT EXISTS ${PREFIX}/${file})
    list(APPEND missing ${file})
  endif()
endforeach()
# Headers for the layer's own sources only stay out (cmake/PadraoInstall.cmake).
foreach(file IN ITEMS platform/widgets/ControlWidget.h platform/widgets/QtConvert.h
                      platform/definitions/Lexer.h)
  if(EXISTS ${PREFIX}/include/padrao/${file})
    message(FATAL_ERROR "internal header installed: ${PREFIX}/include/padrao/${file}")
  endif()
endforeach()
if(missing)
  list(JOIN missing "\n  " missing)
  message(FATAL_ERROR "not installed under ${PREFIX}:\n  ${missing}")
endif()
