# Takes the example projects out of the documentation (TOOL extract) into OUT/src, then
# configures and builds each, or only those in PROJECTS (separated by |), in OUT/build against
# the Padrao package found in PREFIX_PATH, with the compiler and flags of the library's build (a
# sanitized library needs a sanitized program). Every project that does not build is reported
# with the places in the documents its errors come from. OUT is kept between runs: the tool
# rewrites only the files whose blocks changed, so a run rebuilds only what they touch.
file(MAKE_DIRECTORY ${OUT}/src)

execute_process(COMMAND ${TOOL} extract ${SOURCE_DIR} ${OUT}/src
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message("${output}")
  message(FATAL_ERROR "a block of the documentation is no whole file of an example project")
endif()

if(PROJECTS)
  string(REPLACE "|" ";" projects "${PROJECTS}")
else()
  file(STRINGS ${OUT}/src/projects.txt projects)
endif()
if(NOT projects)
  message(FATAL_ERROR "the documentation shows no example project")
endif()

set(launcher)
if(CXX_COMPILER_LAUNCHER)
  set(launcher -DCMAKE_CXX_COMPILER_LAUNCHER=${CXX_COMPILER_LAUNCHER})
endif()

# Runs one step of a project; on failure adds to `failures` what went wrong, with the places in
# the documents the log names, and sets `failed`.
macro(step what project)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE output
                  ERROR_VARIABLE output)
  if(NOT result EQUAL 0)
    file(WRITE ${OUT}/${project}.log "${output}")
    execute_process(COMMAND ${TOOL} locate ${OUT}/src ${project} ${OUT}/${project}.log
                    OUTPUT_VARIABLE places)
    string(APPEND failures
      "${what} the example project ${project} failed (${result}):\n${places}"
      "the whole log: ${OUT}/${project}.log\n\n")
    set(failed TRUE)
  endif()
endmacro()

set(failures "")
foreach(project IN LISTS projects)
  if(NOT IS_DIRECTORY ${OUT}/src/${project})
    string(APPEND failures "the documentation shows no project ${project}\n")
    continue()
  endif()
  set(binary ${OUT}/build/${project})
  set(failed FALSE)
  step(configuring ${project}
    ${CMAKE_COMMAND} -S ${OUT}/src/${project} -B ${binary} -G Ninja
    -DCMAKE_PREFIX_PATH=${PREFIX_PATH}
    -DCMAKE_BUILD_TYPE=${BUILD_TYPE}
    -DCMAKE_CXX_COMPILER=${CXX_COMPILER}
    ${launcher}
    "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}"
    "-DCMAKE_EXE_LINKER_FLAGS=${EXE_LINKER_FLAGS}")
  if(NOT failed)
    step(building ${project} ${CMAKE_COMMAND} --build ${binary} -j2 -- -k 0)  # every error
  endif()
  if(NOT failed)
    message(STATUS "example project ${project} built")
  endif()
endforeach()
if(failures)
  message("${failures}")
  message(FATAL_ERROR "an example project of the documentation does not build")
endif()
