# Installs the build into a DESTDIR and runs the installed programs as a user
# of a desktop would: the program files come from share/quillane/, the
# user's system record is made in the user's data folder on first use and
# used afterwards, and the desktop files pass their validators when those
# are installed.
#
# cmake -DBUILD_DIR=... -DWORK_DIR=... -P instalacion_test.cmake

function(fallar)
  string(JOIN "" mensaje ${ARGN})
  message(FATAL_ERROR "${mensaje}")
endfunction()

function(comprobar_existe ruta)
  if(NOT EXISTS "${ruta}")
    fallar("Falta ${ruta}")
  endif()
endfunction()

file(REMOVE_RECURSE "${WORK_DIR}")
set(DESTDIR "${WORK_DIR}/destino")
set(PREFIJO "${DESTDIR}/usr")
set(USUARIO "${WORK_DIR}/usuario")
file(MAKE_DIRECTORY "${USUARIO}")

set(ENV{DESTDIR} "${DESTDIR}")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix /usr
  RESULT_VARIABLE estado OUTPUT_VARIABLE salida ERROR_VARIABLE salida)
unset(ENV{DESTDIR})
if(NOT estado EQUAL 0)
  fallar("cmake --install falló: ${salida}")
endif()

foreach(archivo
    bin/quillane bin/quillane-cli bin/quillane-imprimir lib/quillane/libquillane-cli-ordenes.so
    lib/quillane/libquillane-impresora.so
    share/quillane/Quillane.edf share/quillane/AddFiles.ZireZuzuz share/quillane/Quillane2006.hlp
    share/quillane/iconos/quillane.svg
    share/applications/com.sistrelux.Quillane.desktop
    share/icons/hicolor/scalable/apps/com.sistrelux.Quillane.svg
    share/mime/packages/com.sistrelux.Quillane.xml
    share/metainfo/com.sistrelux.Quillane.metainfo.xml)
  comprobar_existe("${PREFIJO}/${archivo}")
endforeach()
# Each user makes a record of their own: none is installed.
if(EXISTS "${PREFIJO}/share/quillane/Ficha del Sistema" OR EXISTS "${PREFIJO}/bin/Quillane.edf")
  fallar("La instalación lleva archivos que no le corresponden")
endif()

# The installed programs run for a user with a home of their own, with no
# program folder forced on them.
unset(ENV{QUILLANE_CARPETA_PROGRAMA})
unset(ENV{QUILLANE_CARPETA_DATOS})
set(ENV{HOME} "${USUARIO}")
set(ENV{XDG_DATA_HOME} "${USUARIO}/.local/share")
set(ENV{XDG_CONFIG_HOME} "${USUARIO}/.config")
set(DATOS "${USUARIO}/.local/share/sisTRELUX/Quillane")

function(cli resultado)
  execute_process(COMMAND "${PREFIJO}/bin/quillane-cli" ${ARGN}
    WORKING_DIRECTORY "${USUARIO}"
    RESULT_VARIABLE estado OUTPUT_VARIABLE salida ERROR_VARIABLE errores)
  if(NOT estado EQUAL 0)
    fallar("quillane-cli ${ARGN} terminó con ${estado}: ${salida}${errores}")
  endif()
  set(${resultado} "${salida}" PARENT_SCOPE)
endfunction()

cli(version --version)
if(NOT version MATCHES "2\\.0\\.0\\.6")
  fallar("quillane-cli --version: ${version}")
endif()

# First use: the system record is made from the installed blank record.
cli(generada generar "${USUARIO}/primera.ql06")
comprobar_existe("${DATOS}/Ficha del Sistema/CheckSum.nx1")
comprobar_existe("${DATOS}/Ficha del Sistema/Docentes.nx1")
cli(valida verificar "${USUARIO}/primera.ql06")
if(NOT valida MATCHES "Válido")
  fallar("verificar: ${valida}")
endif()

# Afterwards the same record is used, not made again.
file(WRITE "${DATOS}/Ficha del Sistema/marca.txt" "del usuario")
cli(generada generar "${USUARIO}/segunda.ql06")
cli(valida verificar "${USUARIO}/segunda.ql06")
comprobar_existe("${DATOS}/Ficha del Sistema/marca.txt")
# Printing runs in the installed printing program beside quillane-cli.
cli(impresa imprimir "${USUARIO}/segunda.ql06" "${USUARIO}/segunda.pdf")
comprobar_existe("${USUARIO}/segunda.pdf")
file(GLOB escritos "${PREFIJO}/share/quillane/*" "${PREFIJO}/bin/*")
list(LENGTH escritos cuantos)
if(NOT cuantos EQUAL 7)  # four entries of share/quillane, three programs
  fallar("El programa escribió en la carpeta instalada: ${escritos}")
endif()

find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
if(DESKTOP_FILE_VALIDATE)
  execute_process(COMMAND ${DESKTOP_FILE_VALIDATE} "${PREFIJO}/share/applications/com.sistrelux.Quillane.desktop"
    RESULT_VARIABLE estado OUTPUT_VARIABLE salida ERROR_VARIABLE salida)
  if(NOT estado EQUAL 0 OR NOT salida STREQUAL "")
    fallar("desktop-file-validate: ${salida}")
  endif()
else()
  message(STATUS "desktop-file-validate no está instalado: se omite")
endif()

find_program(APPSTREAMCLI appstreamcli)
if(APPSTREAMCLI)
  execute_process(COMMAND ${APPSTREAMCLI} validate --no-net "${PREFIJO}/share/metainfo/com.sistrelux.Quillane.metainfo.xml"
    RESULT_VARIABLE estado OUTPUT_VARIABLE salida ERROR_VARIABLE salida)
  if(NOT estado EQUAL 0)
    fallar("appstreamcli validate: ${salida}")
  endif()
else()
  message(STATUS "appstreamcli no está instalado: se omite")
endif()

find_program(UPDATE_MIME_DATABASE update-mime-database)
if(UPDATE_MIME_DATABASE)
  # The record types are read by the desktop's MIME database.
  file(COPY /usr/share/mime/packages/freedesktop.org.xml DESTINATION "${WORK_DIR}/mime/packages")
  file(COPY "${PREFIJO}/share/mime/packages/com.sistrelux.Quillane.xml" DESTINATION "${WORK_DIR}/mime/packages")
  execute_process(COMMAND ${UPDATE_MIME_DATABASE} "${WORK_DIR}/mime"
    RESULT_VARIABLE estado OUTPUT_VARIABLE salida ERROR_VARIABLE salida)
  if(NOT estado EQUAL 0)
    fallar("update-mime-database: ${salida}")
  endif()
  file(READ "${WORK_DIR}/mime/globs2" globos)
  if(NOT globos MATCHES "application/x-quillane-ficha:\\*\\.ql06" OR NOT globos MATCHES "application/x-quillane-ficha-2002:\\*\\.tdb")
    fallar("Los tipos de ficha no llegaron a la base MIME")
  endif()
endif()

file(REMOVE_RECURSE "${WORK_DIR}")
