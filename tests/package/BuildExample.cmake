# Configures and builds the example application in SOURCE against the library installed in
# PREFIX, in a fresh BINARY folder, as an outside project, with the compiler and flags of the
# build that installed it; then runs its unit tests.
include(${CMAKE_CURRENT_LIST_DIR}/OutsideBuild.cmake)
build_outside("the example")
run("the example's tests" ${BINARY}/clientes_tests)
if(NOT EXISTS ${BINARY}/clientes)
  message(FATAL_ERROR "the example's program was not built")
endif()
