# What the package tests share to build a project against the library installed in PREFIX, in a
# fresh BINARY folder, with the compiler and flags of the build that installed it (a sanitized
# library needs a sanitized program).

# Runs a command; stops the test with `what` and the command's output when it fails.
function(run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE output
                  ERROR_VARIABLE output)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${what} failed (${result}):\n${output}")
  endif()
endfunction()

# Configures SOURCE in a fresh BINARY and builds it; `what` names the project in failures.
function(build_outside what)
  file(REMOVE_RECURSE ${BINARY})
  run("configuring ${what}"
    ${CMAKE_COMMAND} -S ${SOURCE} -B ${BINARY} -G Ninja
    -DCMAKE_PREFIX_PATH=${PREFIX}
    -DCMAKE_BUILD_TYPE=${BUILD_TYPE}
    -DCMAKE_CXX_COMPILER=${CXX_COMPILER}
    "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}"
    "-DCMAKE_EXE_LINKER_FLAGS=${EXE_LINKER_FLAGS}")
  run("building ${what}" ${CMAKE_COMMAND} --build ${BINARY} -j2)
endfunction()
