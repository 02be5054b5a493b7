# Configures and builds the project in SOURCE against the library installed in PREFIX, in a
# fresh BINARY folder, with the compiler and flags of the build that installed it (a sanitized
# library needs a sanitized program), then runs its tests. Then it gives the same project a
# broken definition and expects the build to stop at the definition's line and column, with no
# program linked again.
include(${CMAKE_CURRENT_LIST_DIR}/OutsideBuild.cmake)
build_outside("the outside project")
run("the outside project's tests" ${BINARY}/meu_dialogo_tests)
run("the outside project's tests with the testing kit" ${BINARY}/nome_tests)

# The preview padrao_embed_forms built knows the project's own classes: a file naming one
# almost right is refused, before any window, with the project's class as the nearest name.
file(WRITE ${BINARY}/quase.form "object FMeuDialog: TFMeuDialog\nend\n")
execute_process(COMMAND ${BINARY}/meu_forms_preview ${BINARY}/quase.form
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 2 OR NOT output MATCHES
   "TFMeuDialog, which is no form class known here \\(did you mean TFMeuDialogo\\?\\)")
  message(FATAL_ERROR
    "meu_forms_preview did not refuse a file of an unknown class (${result}):\n${output}")
endif()

if(BROKEN_FORM)
  run("configuring with a broken definition"
    ${CMAKE_COMMAND} -DMEU_DIALOGO_FORM=${BROKEN_FORM} ${BINARY})
  # Every program linked before; none may be linked again with the broken definition. The
  # build keeps going past the failure (-k 0), so anything not held back by the check is built.
  set(programs ${BINARY}/meu_dialogo_tests ${BINARY}/nome_tests ${BINARY}/meu_fim)
  function(hashes out)
    set(list)
    foreach(program IN LISTS programs)
      file(SHA256 ${program} hash)
      list(APPEND list ${hash})
    endforeach()
    set(${out} "${list}" PARENT_SCOPE)
  endfunction()
  hashes(before)
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${BINARY} -j2 -- -k 0
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(result EQUAL 0)
    message(FATAL_ERROR "the build took a broken definition:\n${output}")
  endif()
  hashes(after)
  if(NOT "${after}" STREQUAL "${before}")
    message(FATAL_ERROR "a program was linked with a definition that failed its check:\n"
                        "${output}")
  endif()
  string(FIND "${output}" "${BROKEN_MESSAGE}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the failed build did not say\n  ${BROKEN_MESSAGE}\nbut:\n${output}")
  endif()
  # Back to the good definition: the programs built here are run by other tests.
  run("configuring with the good definition again"
    ${CMAKE_COMMAND} -DMEU_DIALOGO_FORM=${SOURCE}/FMeuDialogo.form ${BINARY})
  run("building with the good definition again" ${CMAKE_COMMAND} --build ${BINARY} -j2)
endif()
