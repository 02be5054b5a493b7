# A family of controls must have nothing to run when a program starts: a static object with a
# constructor (an enumerated type's table at namespace scope, say) runs in every program and pages
# the family's code in, even where no form uses the family. Each family object is checked for a
# static-initialisation function, which the compilers name `_GLOBAL__sub_I_<source>`. The object's
# .init_array alone would not do: a sanitizer adds its own entry to every object it instruments.
#   cmake -DNM=nm -DOBJECTS="a.o;b.o" -P FamiliesStartNothing.cmake
if(NOT OBJECTS)
  message(FATAL_ERROR "no family objects given")
endif()
set(starting)
foreach(object IN LISTS OBJECTS)
  execute_process(COMMAND ${NM} ${object} RESULT_VARIABLE result OUTPUT_VARIABLE symbols
                  ERROR_VARIABLE symbols)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${NM} ${object} failed:\n${symbols}")
  endif()
  if(symbols MATCHES " _GLOBAL__sub_I_")
    get_filename_component(name ${object} NAME)
    list(APPEND starting ${name})
  endif()
endforeach()
if(starting)
  list(JOIN starting ", " starting)
  message(FATAL_ERROR "families with code that runs at start-up: ${starting}\n"
                      "Build such objects with the family (RegisterXxx) instead.")
endif()
list(LENGTH OBJECTS count)
message(STATUS "${count} family objects, none with start-up code")
