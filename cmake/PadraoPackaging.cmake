# `cpack` in a build folder makes the Debian packages: padrao (the program, its desktop entry
# and icon) and padrao-dev (what a project building forms on the library needs).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME padrao)
set(CPACK_PACKAGE_VENDOR "padrao developers")
set(CPACK_PACKAGE_CONTACT "padrao developers <padrao@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Standard window forms with a gradient header, on Qt 6")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_COMPONENTS_ALL Runtime Development)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")

# Library dependencies come from dpkg-shlibdeps. Qt loads its platform plug-ins (xcb, offscreen)
# at run time, which dpkg-shlibdeps cannot see, so they are named here: X11's and offscreen, and
# Wayland's, so a Wayland session runs the program natively.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME padrao)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-wayland")
set(CPACK_COMPONENT_RUNTIME_DESCRIPTION
  "Main menu program of the standard window forms\nOpens the main menu window; the desktop entry starts it.")
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME padrao-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS
    "qt6-base-dev (>= 6.4), libfontconfig-dev, libx11-dev, libxcb1-dev, qt6-qpa-plugins, cmake (>= 3.25)")
set(CPACK_COMPONENT_DEVELOPMENT_DESCRIPTION
  "Library of standard window forms: headers, static libraries, CMake package\nBuild your own forms on the standard forms; padrao_embed_forms embeds and checks their definitions.")
include(CPack)
