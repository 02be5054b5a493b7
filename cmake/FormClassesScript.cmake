# Writes OUTPUT, the main of a program over a target's form classes: it includes the module of
# every form class that the definitions in FORMS ('|'-separated paths) name, and hands the
# classes to ENTRY, declared in ENTRY_HEADER (by default the definition checker's
# RunDefinitionCheck). A module is looked for beside its definition, then in the folders of
# SEARCH ('|'-separated: the target's include folders). A definition whose header cannot be
# read is left to the program, which reports it with its place.
if(NOT ENTRY)
  set(ENTRY RunDefinitionCheck)
  set(ENTRY_HEADER tools/formview/CheckMain.h)
endif()
string(REPLACE "|" ";" forms "${FORMS}")
string(REPLACE "|" ";" search "${SEARCH}")
set(includes "")
set(classes "")
foreach(form IN LISTS forms)
  file(STRINGS ${form} header LIMIT_COUNT 1
       REGEX "^[ \t]*(object|inherited|inline)[ \t]+[A-Za-z_][A-Za-z0-9_]*[ \t]*:")
  if(NOT header MATCHES
     "^[ \t]*(object|inherited|inline)[ \t]+([A-Za-z_][A-Za-z0-9_]*)[ \t]*:[ \t]*([A-Za-z_][A-Za-z0-9_]*)")
    continue()
  endif()
  set(form_name ${CMAKE_MATCH_2})
  set(class_name ${CMAKE_MATCH_3})
  get_filename_component(dir ${form} DIRECTORY)
  string(REGEX REPLACE "^F" "U" module ${form_name})
  set(module_header "")
  if(form_name MATCHES "^F")
    foreach(candidate IN ITEMS ${dir} LISTS search)
      if(EXISTS ${candidate}/${module}.h)
        set(module_header ${candidate}/${module}.h)
        break()
      endif()
    endforeach()
  endif()
  if(NOT module_header)
    message(FATAL_ERROR "${form}:1:1: the form ${form_name} needs its class ${class_name} "
                        "declared in ${module}.h, beside the definition or in an include "
                        "folder of its target")
  endif()
  string(APPEND includes "#include \"${module_header}\"\n")
  string(APPEND classes "&${class_name}::Class(), ")
endforeach()

set(content "// Made at build time by padrao_embed_forms; edit the definitions instead.
${includes}#include \"${ENTRY_HEADER}\"

int main(int argc, char** argv) { return ${ENTRY}(argc, argv, {${classes}}); }
")
file(WRITE ${OUTPUT}.tmp "${content}")
file(COPY_FILE ${OUTPUT}.tmp ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.tmp)
