# `cmake --install` of a build into an empty folder: it ends well (the
# warnings for what the build was not given are warnings, not a broken
# install script), and the folder holds each file of ATTESI.
#
#   cmake -DCOSTRUZIONE=build -DLAVORO=dir "-DATTESI=scenario;README.txt;..." -P prova_installazione.cmake
file(REMOVE_RECURSE "${LAVORO}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${COSTRUZIONE}" --prefix "${LAVORO}"
  RESULT_VARIABLE stato OUTPUT_VARIABLE uscita ERROR_VARIABLE errori)
if(NOT stato EQUAL 0)
  message(FATAL_ERROR "cmake --install è finito con ${stato}:\n${uscita}${errori}")
endif()
foreach(f IN LISTS ATTESI)
  if(NOT EXISTS "${LAVORO}/${f}")
    message(FATAL_ERROR "manca dall'installazione: ${f}")
  endif()
endforeach()
