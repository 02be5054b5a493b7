# Configures and builds the example application in SOURCE against the library installed in
# PREFIX, in a fresh BINARY folder, as an outside project, with the compiler and flags of the
# build that installed it; then runs its unit tests.
file(REMOVE_RECURSE ${BINARY})

function(run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE output
                  ERROR_VARIABLE output)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${what} failed (${result}):\n${output}")
  endif()
endfunction()

run("configuring the example"
  ${CMAKE_COMMAND} -S ${SOURCE} -B ${BINARY} -G Ninja
  -DCMAKE_PREFIX_PATH=${PREFIX}
  -DCMAKE_BUILD_TYPE=${BUILD_TYPE}
  -DCMAKE_CXX_COMPILER=${CXX_COMPILER}
  "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}"
  "-DCMAKE_EXE_LINKER_FLAGS=${EXE_LINKER_FLAGS}")
run("building the example" ${CMAKE_COMMAND} --build ${BINARY} -j2)
run("the example's tests" ${BINARY}/clientes_tests)
if(NOT EXISTS ${BINARY}/clientes)
  message(FATAL_ERROR "the example's program was not built")
endif()
