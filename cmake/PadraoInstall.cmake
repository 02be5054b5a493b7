# What `cmake --install` puts where, in two parts:
#   Runtime      the program, its desktop entry and its icon, for people who run it
#   Development  headers, static libraries, the definition compiler and checker, the kit for
#                testing forms and the CMake package (find_package(Padrao)), for people who
#                build their own forms on the library
# and, through CPack, one Debian package for each (padrao, padrao-dev).
include(CMakePackageConfigHelpers)

set(PADRAO_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/Padrao)

# The names a project built on the library links, the same inside this tree.
set(_padrao_exported
  padrao_definitions definitions
  padrao_graphics graphics
  padrao_platform platform
  padrao_platform_families platform_families
  padrao_forms forms
  padrao_resources icon
  padrao_formcheck formcheck
  padrao_testing testing)
set(_padrao_exported_targets)
while(_padrao_exported)
  list(POP_FRONT _padrao_exported _target _name)
  set_target_properties(${_target} PROPERTIES EXPORT_NAME ${_name})
  add_library(Padrao::${_name} ALIAS ${_target})
  list(APPEND _padrao_exported_targets ${_target})
endwhile()

# --- Runtime ---
install(TARGETS padrao RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT Runtime)
install(FILES resources/padrao.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT Runtime)
install(FILES resources/padrao.png
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps COMPONENT Runtime)

# --- Development ---
# Static libraries: a program built on them carries the forms, the font and the icon in itself,
# as padrao does, and runs wherever Qt is installed. The icon is an object library, whose
# resource registers itself in whichever program links it.
install(TARGETS ${_padrao_exported_targets}
  EXPORT PadraoTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Development
  OBJECTS DESTINATION ${CMAKE_INSTALL_LIBDIR}/padrao COMPONENT Development
  INCLUDES DESTINATION ${PADRAO_INSTALL_INCLUDEDIR})
# Headers only the layer's own sources include (Qt Widgets behind the controls, the reader's
# parts, what registration and start-up share) stay out: no installed header includes them or a
# header of Qt Widgets (package.public_headers checks both).
set(PADRAO_INTERNAL_HEADERS
  platform/definitions/Lexer.h
  platform/definitions/Parser.h
  platform/definitions/Utf8.h
  platform/widgets/Accessibility.h
  platform/widgets/ControlWidget.h
  platform/widgets/QtConvert.h
  platform/widgets/RegistrationSupport.h
  platform/widgets/SessionBus.h
  platform/widgets/WidgetSupport.h
  platform/widgets/WindowFrame.h
  platform/widgets/WindowSystemStart.h)
set(_padrao_internal_patterns)
foreach(_header IN LISTS PADRAO_INTERNAL_HEADERS)
  get_filename_component(_name ${_header} NAME)  # the names are unique in both folders
  list(APPEND _padrao_internal_patterns PATTERN ${_name} EXCLUDE)
endforeach()
install(DIRECTORY platform forms testing
  DESTINATION ${PADRAO_INSTALL_INCLUDEDIR} COMPONENT Development
  FILES_MATCHING PATTERN "*.h" ${_padrao_internal_patterns})
install(FILES tools/formview/CheckMain.h tools/formview/Preview.h
  DESTINATION ${PADRAO_INSTALL_INCLUDEDIR}/tools/formview COMPONENT Development)
# formview renders and checks the library's own form classes; like the checker library, it
# serves people who build forms, not those who run padrao.
set_target_properties(formview PROPERTIES EXPORT_NAME formview)
add_executable(Padrao::formview ALIAS formview)
install(TARGETS formview EXPORT PadraoTargets
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT Development)
# The definition compiler padrao_embed_forms runs for every definition of a project.
set_target_properties(padrao_formc PROPERTIES EXPORT_NAME formc)
add_executable(Padrao::formc ALIAS padrao_formc)
install(TARGETS padrao_formc EXPORT PadraoTargets
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT Development)
install(EXPORT PadraoTargets
  NAMESPACE Padrao::
  DESTINATION ${PADRAO_INSTALL_CMAKEDIR} COMPONENT Development)

configure_package_config_file(cmake/PadraoConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/PadraoConfig.cmake
  INSTALL_DESTINATION ${PADRAO_INSTALL_CMAKEDIR})
# Before 1.0 a minor version may change the interface.
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/PadraoConfigVersion.cmake
  COMPATIBILITY SameMinorVersion)
install(FILES
  ${CMAKE_CURRENT_BINARY_DIR}/PadraoConfig.cmake
  ${CMAKE_CURRENT_BINARY_DIR}/PadraoConfigVersion.cmake
  cmake/EmbedForm.cmake
  cmake/FormClassesScript.cmake
  DESTINATION ${PADRAO_INSTALL_CMAKEDIR} COMPONENT Development)

include(PadraoPackaging)

# The same package over this build tree, for projects built against a build that is not
# installed (the documentation's example projects are tested so): find_package(Padrao) with
# CMAKE_PREFIX_PATH set to PADRAO_BUILD_PACKAGE_DIR.
set(PADRAO_BUILD_PACKAGE_DIR ${CMAKE_CURRENT_BINARY_DIR}/build-tree-package)
export(EXPORT PadraoTargets NAMESPACE Padrao::
  FILE ${PADRAO_BUILD_PACKAGE_DIR}/PadraoTargets.cmake)
configure_package_config_file(cmake/PadraoConfig.cmake.in
  ${PADRAO_BUILD_PACKAGE_DIR}/PadraoConfig.cmake
  INSTALL_DESTINATION ${PADRAO_BUILD_PACKAGE_DIR}
  INSTALL_PREFIX ${CMAKE_CURRENT_BINARY_DIR})
write_basic_package_version_file(${PADRAO_BUILD_PACKAGE_DIR}/PadraoConfigVersion.cmake
  COMPATIBILITY SameMinorVersion)
foreach(_file EmbedForm.cmake FormClassesScript.cmake)
  configure_file(cmake/${_file} ${PADRAO_BUILD_PACKAGE_DIR}/${_file} COPYONLY)
endforeach()
