# cmake -P with LIBRARY and PREFIX: the dynamic symbols of the library hold every JNI entry.
execute_process(COMMAND nm -D --defined-only "${LIBRARY}" OUTPUT_VARIABLE symbols RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "nm -D failed on ${LIBRARY}")
endif()
set(names JNI_OnLoad ${PREFIX}_buyItemOk ${PREFIX}_buyItemFail ${PREFIX}_showGDPR ${PREFIX}_noshowGDPR
          Java_plat_jvm_Glue_start Java_plat_jvm_Glue_frame Java_plat_jvm_Glue_pause Java_plat_jvm_Glue_resume)
foreach(name IN LISTS names)
  if(NOT symbols MATCHES " T ${name}\n")
    message(SEND_ERROR "${LIBRARY} does not export ${name}")
  endif()
endforeach()
