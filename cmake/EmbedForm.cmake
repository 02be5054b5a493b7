# Form definitions are stored in the program at build time: each .form file becomes a header
# holding its text as a constant, so the program reads no files at run time.
#
#   padrao_embed_forms(<target> <file.form>...)
#
# makes <name>.form.h (namespace forms_embedded, constant k<name>) in the target's build folder.
set(_padrao_embed_script ${CMAKE_CURRENT_LIST_DIR}/EmbedFormScript.cmake)

function(padrao_embed_forms target)
  set(outdir ${CMAKE_CURRENT_BINARY_DIR}/embedded)
  foreach(form IN LISTS ARGN)
    get_filename_component(abs ${form} ABSOLUTE)
    get_filename_component(name ${form} NAME_WE)
    set(out ${outdir}/${name}.form.h)
    add_custom_command(
      OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -DINPUT=${abs} -DOUTPUT=${out} -DNAME=${name}
              -P ${_padrao_embed_script}
      DEPENDS ${abs} ${_padrao_embed_script}
      COMMENT "Embedding form definition ${name}"
      VERBATIM)
    target_sources(${target} PRIVATE ${out})
    set_property(TARGET ${target} APPEND PROPERTY PADRAO_FORM_FILES ${abs})
  endforeach()
  target_include_directories(${target} PRIVATE ${outdir})
endfunction()
