# Form definitions are stored in the program at build time, and checked as part of the build.
#
#   padrao_embed_forms(<target> <file.form>...)
#
# 1. Embeds: each definition is compiled (padrao_formc, Padrao::formc) to the stream the loader
#    reads (platform/definitions/Stream.h) and becomes <name>.form.h (namespace forms_embedded,
#    constants k<name>, the stream, and k<name>File) in the target's build folder, so the
#    program reads no files and parses no text at run time. A definition the reader refuses
#    stops the build there, at its line and column.
# 2. Checks: builds <target>_definition_check, a checker with the target's form classes compiled
#    in, and runs it on the definitions: the real reader, merge and builder build every class,
#    so a misspelt property, an unknown handler or a field of the wrong class fails the build
#    with the definition's path, line and column. Its stamp target, <target>_definitions, is
#    part of the default build, and (with Ninja) every program that links the target is linked
#    only after the check passed.
# 3. Previews: builds <target>_preview, `formview --preview` over the target's form classes:
#    `<target>_preview FILE.form` shows the form FILE stands for in a window that follows each
#    save of the file (tools/formview/Preview.h).
#
# The form classes are found by the project's naming rule: a definition whose header reads
# `inherited FCliente: TFCliente` has its class TFCliente declared in UCliente.h, beside the
# definition or in one of the target's include folders.
#
# This file serves the library's own build and, installed with the CMake package, every project
# built on the library: both link the checker library as Padrao::formcheck.
set(_padrao_forms_dir ${CMAKE_CURRENT_LIST_DIR})

# A program whose main, written at build time by FormClassesScript.cmake, names every form class
# of `target` and hands them to `entry` (declared in `entry_header`; empty: the checker's).
function(_padrao_form_classes_program target program entry entry_header comment)
  set(all_forms $<TARGET_PROPERTY:${target},PADRAO_FORM_FILES>)
  set(source ${CMAKE_CURRENT_BINARY_DIR}/${program}.cpp)
  set(entry_options)
  if(entry)
    set(entry_options -DENTRY=${entry} -DENTRY_HEADER=${entry_header})
  endif()
  add_custom_command(
    OUTPUT ${source}
    COMMAND ${CMAKE_COMMAND} "-DFORMS=$<JOIN:${all_forms},|>" -DOUTPUT=${source}
            "-DSEARCH=$<JOIN:$<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>,|>"
            ${entry_options}
            -P ${_padrao_forms_dir}/FormClassesScript.cmake
    DEPENDS ${all_forms} ${_padrao_forms_dir}/FormClassesScript.cmake
    COMMENT "${comment}"
    VERBATIM)
  add_executable(${program} ${source})
  target_link_libraries(${program} PRIVATE ${target} Padrao::formcheck)
endfunction()

function(padrao_embed_forms target)
  if(NOT ARGN)
    message(FATAL_ERROR "padrao_embed_forms(${target}): no definition files given")
  endif()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    message(FATAL_ERROR "padrao_embed_forms(${target}): put the forms in a library that the "
                        "program links; the definition check links it too")
  endif()
  set(outdir ${CMAKE_CURRENT_BINARY_DIR}/embedded)
  set(forms)
  foreach(form IN LISTS ARGN)
    get_filename_component(abs ${form} ABSOLUTE)
    get_filename_component(name ${form} NAME_WE)
    set(out ${outdir}/${name}.form.h)
    # Shown in the compiler's messages as the checker shows it: relative to the top folder.
    set(shown ${abs})
    cmake_path(IS_PREFIX PROJECT_SOURCE_DIR ${abs} NORMALIZE inside)
    if(inside)
      file(RELATIVE_PATH shown ${PROJECT_SOURCE_DIR} ${abs})
    endif()
    add_custom_command(
      OUTPUT ${out}
      COMMAND $<TARGET_FILE:Padrao::formc> ${abs} ${out} ${name} ${shown}
      DEPENDS ${abs} Padrao::formc
      COMMENT "Compiling form definition ${name}"
      VERBATIM)
    target_sources(${target} PRIVATE ${out})
    set_property(TARGET ${target} APPEND PROPERTY PADRAO_FORM_FILES ${abs})
    list(APPEND forms ${abs})
  endforeach()
  target_include_directories(${target} PRIVATE ${outdir})

  # Paths inside the project are given to the checker relative to its top folder, as people
  # read them.
  foreach(form IN LISTS forms)
    cmake_path(IS_PREFIX PROJECT_SOURCE_DIR ${form} NORMALIZE inside)
    if(inside)
      file(RELATIVE_PATH form ${PROJECT_SOURCE_DIR} ${form})
    endif()
    set_property(TARGET ${target} APPEND PROPERTY PADRAO_FORM_PATHS_SHOWN ${form})
  endforeach()

  # One checker per target, over every definition the target embeds, however many calls
  # name them: the lists are read from the target when the build is generated.
  get_target_property(checked ${target} PADRAO_FORMS_CHECKED)
  if(checked)
    return()
  endif()
  set_property(TARGET ${target} PROPERTY PADRAO_FORMS_CHECKED ON)
  set(all_forms $<TARGET_PROPERTY:${target},PADRAO_FORM_FILES>)

  # The checker's main names every form class of the target; made at build time from the
  # definitions' headers, so renaming a class needs no new configure.
  set(checker ${target}_definition_check)
  _padrao_form_classes_program(${target} ${checker} "" "" "Listing the form classes of ${target}")
  # The live preview, over the same classes.
  set(preview ${target}_preview)
  _padrao_form_classes_program(${target} ${preview} RunPreview tools/formview/Preview.h
                               "Listing the form classes of ${target} for its preview")

  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${target}.definitions.checked)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${checker} $<TARGET_PROPERTY:${target},PADRAO_FORM_PATHS_SHOWN>
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${checker} ${all_forms}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    COMMENT "Checking the form definitions of ${target}"
    COMMAND_EXPAND_LISTS
    VERBATIM)
  add_custom_target(${target}_definitions ALL DEPENDS ${stamp})

  # Whatever links the target waits for the check, so no program or test is linked with a
  # definition that failed it; the checker itself, which links the target, is the exception.
  # Only Ninja resolves a file made in another directory; with other generators the check still
  # runs as part of the default build but does not hold the linking back.
  if(CMAKE_GENERATOR MATCHES "Ninja")
    set_property(TARGET ${target} APPEND PROPERTY INTERFACE_LINK_DEPENDS
      "$<BUILD_INTERFACE:$<$<NOT:$<STREQUAL:$<TARGET_PROPERTY:NAME>,${checker}>>:${stamp}>>")
  endif()
endfunction()
