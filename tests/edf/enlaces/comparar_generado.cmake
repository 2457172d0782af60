# Runs the generator of the form definition into SALIDA and fails when the
# result differs from the shipped file INSTALADO.
execute_process(COMMAND ${PYTHON} ${GENERADOR} ${SALIDA} RESULT_VARIABLE codigo)
if(NOT codigo EQUAL 0)
  message(FATAL_ERROR "El generador del formulario falló (${codigo}).")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${SALIDA} ${INSTALADO} RESULT_VARIABLE distintos)
if(NOT distintos EQUAL 0)
  message(FATAL_ERROR "installation/Quillane.edf no es la salida de su generador: vuelva a generarlo.")
endif()
