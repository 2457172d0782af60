#!/usr/bin/env python3
"""Writes installation/Quillane.edf, the form the teacher fills in.

    python3 installation/formulario/generar_formulario.py [SALIDA]

The file is what ships; this script is how it is kept: the points, their
items and the layout are described here in a few lines each and written in
the canonical form of the program's writer (see edf.py). After a change, run
the script, then `quillane-cli formulario Quillane.edf --enlaces
--cobertura`; the tests check that the shipped file is the script's output.

Layout: the main view is 753 pixels wide (4 of border, rows of 749); a
modal point is as wide as its first item, so each begins with a full-width
line. Labels sit in a fixed column so that the boxes line up.

Point numbers: a grid opens its modal point by the point's position in the
file (0 for the first point). Points 0 to 9 are the visible points 1 to 10;
the hidden modal points follow in the order of the form, except that the
postgraduate link of point 10 comes before the research projects: the main
window limits the projects by the number 24 and the scientific meetings by
the number 32, and this order puts them there.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from edf import documento  # noqa: E402

ANCHO = 749         # a row of the main view
ANCHO_MODAL = 589   # a row of most modal points
ETIQUETA = 150      # the label column

# --- Items -----------------------------------------------------------------


def requerido(item, descripcion, genero="m", plural=False):
    """Required when the row or the ficha is checked: the messages read
    "Debe especificar el/la/los/las <descripcion>."."""
    item.update(Requerido=1, Descripcion=descripcion, Articulo=(genero == "m"), Plural=plural)
    return item


def etiqueta(texto, ancho=ETIQUETA, margen=8, negrita=False, evento=0):
    return {"Tipo": 0, "Nombre": "lbl", "Titulo": texto, "Ancho": ancho, "Margen": margen,
            "Negrita": negrita, "BordePlano": False, "EventoID": evento}


def cuadro(tabla, campo, ancho=None, solo_lectura=False, evento=0, margen=6):
    return {"Tipo": 1, "Nombre": "txt" + campo, "Tabla": tabla, "Campo": campo, "Ancho": ancho,
            "Margen": margen, "SoloLectura": solo_lectura, "EventoID": evento}


def memo(tabla, campo, ancho, evento=0):
    return {"Tipo": 1, "Nombre": "mem" + campo, "Tabla": tabla, "Campo": campo, "Ancho": ancho,
            "Alto": 46, "Margen": 4, "EventoID": evento}


def fecha(tabla, campo, evento=0, margen=6):
    return {"Tipo": 2, "Nombre": "fec" + campo, "Tabla": tabla, "Campo": campo, "Ancho": 150,
            "Margen": margen, "EventoID": evento}


def lista(tabla, campo, tabla_lista, campo_lista, evento=0, ancho=None):
    return {"Tipo": 16, "Nombre": "lst" + campo, "Tabla": tabla, "Campo": campo, "Ancho": ancho,
            "Margen": 6, "TablaLookup": tabla_lista, "CampoLookup": campo_lista, "CampoClave": campo,
            "EventoID": evento}


def opciones(tabla, campo, textos, valores, ancho=None, columnas=None, evento=0):
    return {"Tipo": 4, "Nombre": "opc" + campo, "Tabla": tabla, "Campo": campo, "Items": textos,
            "Valores": valores, "Columnas": columnas or len(textos), "Ancho": ancho, "Alto": 20,
            "Margen": 6, "BordePlano": False, "EventoID": evento}


def si_no(tabla, campo, evento=0):
    return opciones(tabla, campo, ["Sí", "No"], ["True", "False"], ancho=120, evento=evento)


def casilla(tabla, campo, texto, evento=0, margen=8, gobierna=False):
    """A check box with its caption beside it. A governed box's caption is
    disabled with it; a governing box's identifier names the box alone. The
    caption follows the box, so the box carries it as its own description
    (what a screen reader says)."""
    return [{"Tipo": 3, "Nombre": "chk" + campo, "Tabla": tabla, "Campo": campo, "Ancho": 20, "Alto": 16,
             "Margen": margen, "EventoID": evento, "Descripcion": texto},
            etiqueta(texto, ancho=None, margen=4, evento=0 if gobierna else evento)]


def boton(titulo, evento):
    """A button the main window answers by its EventoID (a selection)."""
    return {"Tipo": 13, "Nombre": "btn%d" % evento, "Titulo": titulo, "Ancho": 80, "Alto": 24,
            "Margen": 6, "EventoID": evento, "MostrarImagen": False}


def ayuda(texto):
    return {"Tipo": 13, "Nombre": "btnAyuda", "Titulo": texto, "BotonTipo": 4, "Ancho": 30, "Alto": 26,
            "Margen": 6}


def grilla(tabla, columnas, punto, alto=110, ancho=ANCHO - 2, evento=0, tablas=None, transaccion=False,
           edicion=False, totales=None, margen=6):
    """An add/modify/delete grid: (field, caption, width) per column; the
    buttons open the hidden point `punto` over the first of `tablas`."""
    totales = totales or {}
    # The three buttons stand 85 pixels high beside the grid.
    assert alto >= 88, "la grilla de %s es más baja que sus botones" % tabla
    # The buttons take 85 pixels beside the grid, a vertical scroll bar up to 20.
    assert sum(m for _, _, m in columnas) <= ancho - 105, "las columnas de %s no caben" % tabla
    return {"Tipo": 10, "Nombre": "abm" + tabla[3:], "Tabla": tabla, "Ancho": ancho, "Alto": alto,
            "Margen": margen, "EventoID": evento,
            "Campos": [c for c, _, _ in columnas], "Titulos": [t for _, t, _ in columnas],
            "Medidas": [str(m) for _, _, m in columnas],
            "TiposTotales": [totales.get(c, "") for c, _, _ in columnas], "Totales": bool(totales),
            "Punto": punto, "TablaABM": tablas or [tabla], "Transaccion": transaccion, "Edicion": edicion}


def tabla_componentes(tabla, nombre, columnas, filas, campos, ancho_columna, ancho_encabezado,
                      alto_fila=22, alto_encabezado=22, filas_total=(), margen=8):
    """A table of title cells and boxes; `campos` row by row. The list is
    padded as the program pads it when it rebuilds the cells."""
    c = len(columnas) + 1
    f = len(filas)
    necesarios = (f - 1) * (c - 1) + (c - 1) + 1
    campos = campos + [""] * (necesarios - len(campos))
    return {"Tipo": 12, "Nombre": nombre, "Tabla": tabla, "Descripcion": tabla, "Margen": margen,
            "Columnas": columnas, "Filas": filas, "Campos": campos, "ColumnaAncho": ancho_columna,
            "FilaAlto": alto_fila, "EncabezadoAncho": ancho_encabezado, "EncabezadoAlto": alto_encabezado,
            "Ancho": ancho_encabezado + ancho_columna * (c - 1), "Alto": alto_encabezado + alto_fila * (f - 1),
            "FilasTotal": [str(n) for n in filas_total]}


# --- Layout ----------------------------------------------------------------


def fila(ancho_total, *celdas):
    """Items side by side in one row, the row `ancho_total` wide: an item
    without Ancho takes an equal share of what the others leave."""
    items = []
    for celda in celdas:
        items += celda if isinstance(celda, list) else [celda]
    fijo = len(items) - 1  # one pixel between containers
    flexibles = []
    # An item that continues a row is placed as far down as the margin of
    # the item before it, and its own margin is the gap to its left: every
    # item takes the first one's margin, so the whole row stands on one
    # line and the boxes of every row start in the same column.
    for item in items[1:]:
        item["Margen"] = items[0].get("Margen", 10)
    for i, item in enumerate(items):
        item["Alineacion"] = 1 if i == 0 else 0
        borde = 2 + (0 if i == 0 else item.get("Margen", 10))
        fijo += borde
        if item.get("Ancho") is None:
            flexibles.append(item)
        else:
            fijo += item["Ancho"]
    resto = ancho_total - fijo
    for j, item in enumerate(flexibles):
        item["Ancho"] = resto // len(flexibles) + (1 if j < resto % len(flexibles) else 0)
    return items


def par(ancho_total, texto, control, ancho_etiqueta=ETIQUETA, *resto):
    return fila(ancho_total, etiqueta(texto, ancho_etiqueta), control, *resto)


def dos_pares(ancho_total, texto1, control1, texto2, control2, ancho1=ETIQUETA, ancho2=100):
    segunda = etiqueta(texto2, ancho2)
    segunda["Margen"] = 14
    return fila(ancho_total, etiqueta(texto1, ancho1), control1, segunda, control2)


def encabezado(ancho_total, texto, texto_ayuda, margen=12):
    titulo = etiqueta(texto, None, margen=margen, negrita=True)
    titulo["Alto"] = 26
    return fila(ancho_total, titulo, ayuda(texto_ayuda))


def subtitulo(ancho_total, texto, margen=14, evento=0):
    return fila(ancho_total, etiqueta(texto, None, margen=margen, negrita=True, evento=evento))


def nota(ancho_total, texto, margen=4):
    return fila(ancho_total, etiqueta(texto, None, margen=margen))


def memo_con_titulo(ancho_total, texto, tabla, campo, evento=0):
    return nota(ancho_total, texto, margen=8) + fila(ancho_total, memo(tabla, campo, None, evento))


def seleccion(ancho_total, texto, tabla, campo, titulo_boton, evento, descripcion, genero):
    """A read-only box with what the main window's selection wrote, and the
    button that opens that selection."""
    return par(ancho_total, texto, requerido(cuadro(tabla, campo, solo_lectura=True), descripcion, genero),
               ETIQUETA, boton(titulo_boton, evento))


def pregunta(ancho_total, texto, tabla, campo, evento):
    return fila(ancho_total, etiqueta(texto, None), si_no(tabla, campo, evento))


# --- Points ----------------------------------------------------------------

DOC = "ndsDocentes"
MODALES = []  # hidden points in file order: (key, point)


def modal(clave):
    return 10 + [c for c, _ in MODALES].index(clave)


def punto(nombre, titulo, resumen, items, subpuntos=(), visible=True, detalle=""):
    return {"cabecera": {"Nombre": nombre, "Resumen": resumen, "Titulo": titulo, "Detalle": detalle,
                         "Visible": visible},
            "items": items, "subpuntos": list(subpuntos)}


def subpunto(nombre, titulo, resumen, items):
    return punto(nombre, titulo, resumen, items)


def punto_modal(clave, nombre, titulo, items):
    """A hidden point opened in a window to add or modify a row. Its name
    leads the missing-information report; its title follows "Agregar" and
    "Modificar" in the window's caption."""
    MODALES.append((clave, punto(nombre, titulo, "", items, visible=False)))


# --- Modal points, in file order -------------------------------------------

M = ANCHO_MODAL
AYUDA_DISCIPLINA = ("En este punto se solicita que se inscriba la función desarrollada en el cargo en la "
                    "disciplina y subdisciplina que corresponda, pudiendo no coincidir con lo declarado en el "
                    "punto 3 de esta ficha (área principal de desempeño profesional).")


def titulo_obtenido(tabla, evento_institucion, tipo=None):
    items = nota(M, "Complete los datos del título tal como figuran en el diploma. Para elegir la institución "
                    "use el botón Elegir; si no está en la lista, escríbala allí mismo.", margen=0)
    if tipo:
        items += par(M, "Tipo de título:", requerido(opciones(tabla, "idTiposTitulo", *tipo), "tipo de título"))
    items += par(M, "Título:", requerido(cuadro(tabla, "Titulo"), "título"))
    items += seleccion(M, "Institución:", tabla, "Institucion", "Elegir...", evento_institucion, "institución", "f")
    items += dos_pares(M, "País:", requerido(cuadro(tabla, "Pais"), "país"),
                       "Año de obtención:", requerido(cuadro(tabla, "AnioObtencion", ancho=60), "año de obtención"), ancho2=120)
    return items


punto_modal("grado", "2.1. Títulos de grado", "título de grado", titulo_obtenido("ndsTitulosGrado", 37))
punto_modal("posgrado", "2.2. Títulos de Posgrado", "título de posgrado",
            titulo_obtenido("ndsTitulosPosgrado", 39,
                            (["Especialización", "Maestría", "Doctorado"], ["2", "3", "4"])))
punto_modal("terciario", "2.3. Títulos terciarios", "título terciario", titulo_obtenido("ndsTitulosTerciarios", 41))

CFD = "ndsCarreraFormacionDocente"
punto_modal("carrera_docente", "2.4. Carrera docente", "carrera de formación docente",
            nota(M, "Carrera de formación docente (profesorado, especialización o carrera docente "
                    "universitaria) que haya completado.", margen=0)
            + par(M, "Título:", requerido(cuadro(CFD, "Titulo"), "título"))
            + seleccion(M, "Institución:", CFD, "Institucion", "Elegir...", 11, "institución", "f")
            + par(M, "Unidad académica:", cuadro(CFD, "UnidadAcademica"))
            + dos_pares(M, "Año de obtención:", requerido(cuadro(CFD, "AnioObtencion", ancho=60), "año de obtención"),
                        "Duración (años):", cuadro(CFD, "DuracionCarrera", ancho=60), ancho2=120))


def situacion(tabla, evento):
    """The post's situation; "Otra" (the fourth option) enables its text."""
    return (par(M if tabla.endswith("Pasado") else ANCHO, "Situación:",
                opciones(tabla, "idSituacionesCargoDocente", ["Regular", "Interino", "Contratado", "Otra"],
                         ["1", "2", "3", "1000"], evento=evento)))


def area_del_cargo(ancho, tabla, evento_disciplina, evento_subdisciplina):
    return (encabezado(ancho, "Área de desempeño del cargo", AYUDA_DISCIPLINA, margen=14)
            + seleccion(ancho, "Disciplina:", tabla, "Disciplina", "Elegir...", evento_disciplina, "disciplina", "f")
            + seleccion(ancho, "Subdisciplina:", tabla, "Subdisciplina", "Elegir...", evento_subdisciplina,
                        "subdisciplina", "f"))


ACT = "ndsCargosDocentesActual"
punto_modal("cargo_actual", "4.1. Situación actual", "cargo docente actual",
            nota(ANCHO, "Cargo docente universitario que desempeña actualmente. Las actividades curriculares y "
                        "de posgrado se agregan en las listas del final, después de completar el cargo.", margen=0)
            + seleccion(ANCHO, "Institución:", ACT, "Institucion", "Elegir...", 12, "institución", "f")
            + dos_pares(ANCHO, "Facultad:", cuadro(ACT, "Facultad"), "Departamento:", cuadro(ACT, "Departamento"))
            + dos_pares(ANCHO, "Cátedra:", cuadro(ACT, "Catedra"), "Cargo:", requerido(cuadro(ACT, "Cargo"), "cargo"))
            + situacion(ACT, 13)
            + par(ANCHO, "Otra situación:", cuadro(ACT, "OtraSituacion", evento=14))
            + par(ANCHO, "Designación:", opciones(ACT, "idTiposDesignacion", ["Ad honorem", "Rentada"], ["1", "2"],
                                                  ancho=220))
            + fila(ANCHO, etiqueta("Año de inicio:"),
                   requerido(cuadro(ACT, "AnioInicio", ancho=60), "año de inicio"),
                   etiqueta("Horas reloj semanales:", 130), requerido(cuadro(ACT, "HsRelojSemanales", ancho=50),
                                                                      "horas reloj semanales", "f", True),
                   etiqueta("Semanas por año:", 110), requerido(cuadro(ACT, "CantSemanasAnuales", ancho=50),
                                                                "semanas por año", "f", True))
            + area_del_cargo(ANCHO, ACT, 15, 16)
            + subtitulo(ANCHO, "Actividades curriculares de grado a su cargo")
            + fila(ANCHO, grilla("ndsCargosDocentesActividadesGrado",
                                 [("ActividadCurricular", "Actividad curricular", 250), ("Carreras", "Carreras", 250),
                                  ("PlanEstudios", "Plan", 50), ("AntiguedadFuncion", "Antigüedad", 70)],
                                 punto="actividad_grado", alto=90))
            + subtitulo(ANCHO, "Actividades en carreras de posgrado")
            + fila(ANCHO, grilla("ndsCargosDocentesActividadesPosgrado",
                                 [("Carrera", "Carrera", 300), ("Vinculacion", "Vínculo", 90),
                                  ("TotalHsSemanales", "Horas semanales", 100)],
                                 punto="actividad_posgrado", alto=90)))

GRA = "ndsCargosDocentesActividadesGrado"
punto_modal("actividad_grado", "4.1. Actividades curriculares de grado", "actividad curricular de grado",
            nota(M, "Actividad curricular (asignatura, seminario o taller) de grado que dicta en este cargo.",
                 margen=0)
            + par(M, "Actividad curricular:", requerido(cuadro(GRA, "ActividadCurricular"), "actividad curricular", "f"))
            + par(M, "Nivel:", opciones(GRA, "idNivelesEducativos", ["Grado", "Pregrado"], ["1", "2"], ancho=200))
            + memo_con_titulo(M, "Carreras en las que se dicta:", GRA, "Carreras")
            + dos_pares(M, "Año del plan de estudios:", cuadro(GRA, "PlanEstudios", ancho=60),
                        "Antigüedad (años):", cuadro(GRA, "AntiguedadFuncion", ancho=60), ancho2=120))


def vinculo(tabla):
    """A link with a postgraduate programme: the same items for the links of
    a current post and for the list of all links."""
    horas = tabla_componentes(
        tabla, "tblHoras", ["Horas reloj semanales", "Semanas por año"],
        ["", "Docencia", "Investigación", "Gestión", "Dirección de tesis", "Tutorías", "Otras actividades",
         "Total"],
        ["HsDocencia", "SemanasDocencia", "HsInvestigacion", "SemanasInvestigacion", "HsGestion",
         "SemanasGestion", "HsDireccionTesis", "SemanasDireccionTesis", "HsTutor", "SemanasTutor",
         "HsOtrasActividades", "SemanasOtrasActividades", "total$TotalHsSemanales"],
        ancho_columna=130, ancho_encabezado=200, alto_encabezado=30, filas_total=[7])
    horas["Alineacion"] = 1
    return (nota(ANCHO, "Carrera de posgrado en la que participa, su vínculo con ella y la dedicación semanal "
                        "que le destina.", margen=0)
            + par(ANCHO, "Carrera:", requerido(cuadro(tabla, "Carrera"), "carrera", "f"))
            + par(ANCHO, "Vínculo:", opciones(tabla, "VinculacionEstable", ["Estable", "Invitado"], ["True", "False"],
                                              ancho=220))
            + par(ANCHO, "Modalidad de dictado:", opciones(tabla, "ModalidadDictado",
                                                          ["Presencial", "Semipresencial o a distancia"],
                                                          ["True", "False"], ancho=360))
            + fila(ANCHO, casilla(tabla, "ResideLugarDictado", "Reside en el lugar de dictado"),
                   casilla(tabla, "CuerpoTutores", "Integra el cuerpo de tutores", margen=14))
            + fila(ANCHO, casilla(tabla, "MiembroComiteAcademico", "Integra el comité académico"),
                   casilla(tabla, "Director", "Es director de la carrera", evento=29, margen=14, gobierna=True))
            + par(ANCHO, "Designado director el:", fecha(tabla, "FechaDesignacion", evento=30))
            + fila(ANCHO, casilla(tabla, "ServicioHospitalario", "La carrera se desarrolla en un servicio hospitalario",
                                  evento=31, gobierna=True))
            + fila(ANCHO, casilla(tabla, "DirectorHospitalario", "Dirige el servicio hospitalario", evento=32),
                   casilla(tabla, "SupervisionAlumnosHospitalario", "Supervisa alumnos en el servicio", evento=32,
                           margen=14))
            + subtitulo(ANCHO, "Dedicación a la carrera")
            + [horas]
            + par(ANCHO, "Antigüedad en la carrera (años):", cuadro(tabla, "AntiguedadAnios", ancho=60), 200)
            + memo_con_titulo(ANCHO, "Actividades curriculares que dicta en la carrera:", tabla, "ActividadesCurriculares")
            + memo_con_titulo(ANCHO, "Descripción de las actividades:", tabla, "DescripcionActividades"))


punto_modal("actividad_posgrado", "4.1. Actividades en carreras de posgrado", "actividad en una carrera de posgrado",
            vinculo("ndsCargosDocentesActividadesPosgrado"))

PAS = "ndsCargosDocentesPasado"
punto_modal("cargo_pasado", "4.2.1. Cargos docentes anteriores", "cargo docente anterior",
            nota(M, "Cargo docente universitario que desempeñó y ya no ocupa.", margen=0)
            + seleccion(M, "Institución:", PAS, "Institucion", "Elegir...", 19, "institución", "f")
            + par(M, "Facultad:", cuadro(PAS, "Facultad"))
            + par(M, "Departamento:", cuadro(PAS, "Departamento"))
            + par(M, "Cátedra:", cuadro(PAS, "Catedra"))
            + par(M, "Cargo:", requerido(cuadro(PAS, "Cargo"), "cargo"))
            + situacion(PAS, 20)
            + par(M, "Otra situación:", cuadro(PAS, "OtraSituacion", evento=21))
            + par(M, "Designación:", opciones(PAS, "idTiposDesignacion", ["Ad honorem", "Rentada"], ["1", "2"],
                                              ancho=220))
            + fila(M, etiqueta("Desde:"), requerido(fecha(PAS, "FechaInicio"), "fecha de inicio", "f"),
                   etiqueta("Hasta:", 60), requerido(fecha(PAS, "FechaFinalizacion"), "fecha de finalización", "f"))
            + area_del_cargo(M, PAS, 22, 23))

GES = "ndsCargosDocentesGestion"
punto_modal("gestion", "5. Experiencia en gestión académica", "cargo de gestión académica",
            nota(M, "Cargo de gestión (rector, decano, secretario, director de carrera o de departamento, "
                    "consejero, etc.).", margen=0)
            + seleccion(M, "Institución:", GES, "Institucion", "Elegir...", 24, "institución", "f")
            + par(M, "Cargo:", requerido(cuadro(GES, "Cargo"), "cargo"))
            + fila(M, etiqueta("Desde:"), requerido(fecha(GES, "FechaInicio"), "fecha de inicio", "f"),
                   etiqueta("Hasta:", 60), fecha(GES, "FechaFinalizacion"))
            + fila(M, etiqueta(""), casilla(GES, "Actual", "Lo desempeña actualmente", margen=6))
            + dos_pares(M, "Horas reloj semanales:", cuadro(GES, "HsRelojSemanales"),
                        "Semanas por año:", cuadro(GES, "CantSemanasAnuales")))


def cargo_no_academico(tabla, evento_disciplina, evento_subdisciplina, pasado):
    items = (nota(M, "Cargo o función profesional fuera de la universidad (empresa, organismo público, "
                     "ejercicio independiente, etc.).", margen=0)
             + par(M, "Institución o empresa:", requerido(cuadro(tabla, "Institucion"), "institución", "f"))
             + par(M, "Cargo:", requerido(cuadro(tabla, "Cargo"), "cargo")))
    if not pasado:
        items += par(M, "Servicio o área:", cuadro(tabla, "Servicio"))
    desde = [etiqueta("Desde:"), requerido(fecha(tabla, "FechaInicio"), "fecha de inicio", "f")]
    if pasado:
        desde += [etiqueta("Hasta:", 60), requerido(fecha(tabla, "FechaFinalizacion"), "fecha de finalización", "f")]
    items += fila(M, *desde)
    items += dos_pares(M, "Horas reloj semanales:", cuadro(tabla, "HsRelojSemanales"),
                       "Semanas por año:", cuadro(tabla, "CantSemanasAnuales"))
    items += memo_con_titulo(M, "Funciones y responsabilidades:", tabla, "FuncionesResponsabilidades")
    return items + area_del_cargo(M, tabla, evento_disciplina, evento_subdisciplina)


punto_modal("no_academico_actual", "6.1. Desempeño no académico actual", "cargo no académico actual",
            cargo_no_academico("ndsCargosDocentesNoAcademicoActual", 25, 26, pasado=False))

HOS = "ndsCargosDocentesHospitalarioActual"
punto_modal("hospitalario", "6.1. Actividad hospitalaria actual", "actividad hospitalaria",
            nota(M, "Cargo que desempeña actualmente en un servicio de salud.", margen=0)
            + par(M, "Institución:", requerido(cuadro(HOS, "Institucion"), "institución", "f"))
            + par(M, "Servicio:", requerido(cuadro(HOS, "Servicio"), "servicio"))
            + par(M, "Cargo:", requerido(cuadro(HOS, "Cargo"), "cargo"))
            + par(M, "Año de designación:", cuadro(HOS, "AnioInicio", ancho=60)))

punto_modal("no_academico_pasado", "6.2. Desempeño no académico pasado", "cargo no académico anterior",
            cargo_no_academico("ndsCargosDocentesNoAcademicoPasado", 27, 28, pasado=True))

ANT = "ndsAntecedentesInvestigacion"
punto_modal("otro_organismo", "7.1. Otros organismos de promoción científico-tecnológica",
            "pertenencia a otro organismo",
            nota(M, "Organismo de promoción científico-tecnológica (distinto del CONICET y del Programa de "
                    "Incentivos) al que pertenece, y su categoría en él.", margen=0)
            + par(M, "Organismo:", requerido(cuadro(ANT, "Institucion"), "organismo"))
            + par(M, "Categoría:", requerido(cuadro(ANT, "Categoria"), "categoría", "f")))

punto_modal("vinculo", "10. Vínculo y desempeño en carreras de Posgrado", "vínculo con una carrera de posgrado",
            vinculo("ndsVinculacionCarrerasPosgrado"))

PRO = "ndsProyectosInvestigacion"
punto_modal("proyecto", "7.2. Proyectos de investigación", "proyecto de investigación",
            nota(M, "Proyecto de investigación acreditado en el que participa o participó.", margen=0)
            + par(M, "Título del proyecto:", requerido(cuadro(PRO, "TituloProyecto"), "título del proyecto"))
            + par(M, "Institución sede:", requerido(cuadro(PRO, "InstitucionSede"), "institución sede", "f"))
            + par(M, "Institución financiadora:", cuadro(PRO, "InstitucionFinanciadora"))
            + par(M, "Institución evaluadora:", cuadro(PRO, "InstitucionEvaluadora"))
            + fila(M, etiqueta("Desde:"), requerido(fecha(PRO, "FechaInicio"), "fecha de inicio", "f"),
                   etiqueta("Hasta:", 60), fecha(PRO, "FechaFinalizacion"))
            + par(M, "Rol en el proyecto:", requerido(cuadro(PRO, "CaracterParticipacion"), "rol en el proyecto"))
            + memo_con_titulo(M, "Principales resultados:", PRO, "Resultados"))


def publicacion(tabla, descripcion, titulo, donde, extras):
    """The common items of a publication, then those of its kind."""
    items = (nota(M, descripcion, margen=0)
             + par(M, "Autores:", requerido(cuadro(tabla, "Autores"), "autores", plural=True))
             + par(M, titulo, requerido(cuadro(tabla, "Publicacion"), "título", "m"))
             + par(M, donde[0], requerido(cuadro(tabla, "Expuesto"), *donde[1:]) if len(donde) > 1
                   else cuadro(tabla, "Expuesto"))
             + extras
             + dos_pares(M, "Año:", requerido(cuadro(tabla, "AnioPublicacion", ancho=60), "año de publicación"),
                         "Palabras clave:", cuadro(tabla, "PalabrasClave"), ancho2=90))
    return items


def edicion(tabla, editores=True, volumen=False, realizacion=False):
    items = []
    if editores:
        items += par(M, "Editores:", cuadro(tabla, "Editores"))
        items += dos_pares(M, "Editorial:", cuadro(tabla, "Editorial"), "Lugar:", cuadro(tabla, "LugarImpresion"),
                           ancho2=50)
    else:
        items += par(M, "Lugar de edición:", cuadro(tabla, "LugarImpresion"))
    if volumen:
        items += dos_pares(M, "Volumen:", cuadro(tabla, "Volumen", ancho=50), "Páginas:", cuadro(tabla, "Paginas"),
                           ancho2=60)
    else:
        items += par(M, "Páginas:", cuadro(tabla, "Paginas", ancho=80))
    if realizacion:
        items += par(M, "Presentado en (lugar):", cuadro(tabla, "LugarRealizacion"))
    return items


CON = "ndsPublicacionesRevistasConArbitrajeD"
punto_modal("revista_con", "7.3.1. Artículos en revistas con referato", "artículo en revista con referato",
            publicacion(CON, "Artículo publicado en una revista con referato (evaluación por pares).",
                        "Título del artículo:", ("Revista:", "revista", "f"),
                        edicion(CON, volumen=True, realizacion=True)))
SIN = "ndsPublicacionesRevistasSinArbitrajeD"
punto_modal("revista_sin", "7.3.1. Artículos en revistas sin referato", "artículo en revista sin referato",
            publicacion(SIN, "Artículo publicado en una revista sin referato.",
                        "Título del artículo:", ("Revista:", "revista", "f"),
                        edicion(SIN, editores=False, volumen=True)))
LIB = "ndsPublicacionesLibrosD"
punto_modal("libro", "7.3.1. Libros", "libro",
            publicacion(LIB, "Libro publicado, como autor o coautor.", "Título del libro:",
                        ("Colección o serie:",), edicion(LIB)))
CAP = "ndsPublicacionesLibrosCapD"
punto_modal("capitulo", "7.3.1. Capítulos de libros", "capítulo de libro",
            publicacion(CAP, "Capítulo publicado en un libro de otros autores o compiladores.",
                        "Título del capítulo:", ("Título del libro:", "título del libro"), edicion(CAP)))
TRA = "ndsPublicacionesTrabajosD"
punto_modal("trabajo", "7.3.1. Trabajos presentados en reuniones científicas", "trabajo presentado en una reunión",
            publicacion(TRA, "Trabajo presentado en un congreso, jornada o reunión científica.",
                        "Título del trabajo:", ("Reunión científica:", "reunión científica", "f"),
                        par(M, "Lugar de realización:", cuadro(TRA, "LugarRealizacion"))))

PRP = "ndsProductosProtegidosD"
punto_modal("protegido", "7.3.2. Productos protegidos", "producto protegido",
            nota(M, "Producto protegido por patente, registro de propiedad intelectual, modelo de utilidad u "
                    "otra forma de protección.", margen=0)
            + par(M, "Producto:", requerido(cuadro(PRP, "Producto"), "producto"))
            + par(M, "Titular:", requerido(cuadro(PRP, "Titular"), "titular"))
            + fila(M, etiqueta("Fecha de solicitud:"), fecha(PRP, "FechaSolicitud"),
                   etiqueta("Otorgamiento:", 80), fecha(PRP, "FechaOtorgamiento")))
PRN = "ndsProductosNoProtegidosD"
punto_modal("no_protegido", "7.3.2. Productos no protegidos", "producto no protegido",
            nota(M, "Otro producto de la investigación o de la transferencia (software, prototipo, informe "
                    "técnico, material didáctico, etc.) sin protección.", margen=0)
            + par(M, "Producto:", requerido(cuadro(PRN, "Producto"), "producto"))
            + memo_con_titulo(M, "Descripción:", PRN, "Descripcion"))

REU = "ndsReunionesCientificas"
punto_modal("reunion", "8. Participación en reuniones científicas", "participación en una reunión científica",
            nota(M, "Congreso, jornada, simposio o reunión científica en la que participó.", margen=0)
            + par(M, "Título del trabajo:", requerido(cuadro(REU, "ReunionCientifica"), "título del trabajo"))
            + par(M, "Reunión o evento:", requerido(cuadro(REU, "Evento"), "reunión o evento", "f"))
            + par(M, "Participación:", requerido(lista(REU, "idTiposParticipacion", "ndsTiposParticipacion",
                                                        "TipoParticipacion", evento=33), "tipo de participación"))
            + par(M, "Otra participación:", cuadro(REU, "OtroTipoParticipacion", evento=34))
            + fila(M, etiqueta("Lugar:"), requerido(cuadro(REU, "Lugar"), "lugar"), etiqueta("Fecha:", 40),
                   requerido(fecha(REU, "Fecha"), "fecha", "f")))

EVA = "ndsExperienciasEvaluacion"
punto_modal("evaluacion", "9.1. Experiencia en evaluación y acreditación", "experiencia en evaluación",
            nota(M, "Actividad de evaluación o acreditación para la que fue convocado (jurados, comités, "
                    "evaluación de proyectos, becas, carreras o instituciones).", margen=0)
            + par(M, "Tipo de experiencia:", requerido(lista(EVA, "idTiposExperienciaDocente",
                                                             "ndsTiposExperienciaDocente", "TipoExperienciaDocente",
                                                             evento=35), "tipo de experiencia"))
            + par(M, "Otro tipo:", cuadro(EVA, "OtroTipoExperienciaDocente", evento=36))
            + par(M, "Institución convocante:", requerido(cuadro(EVA, "InstitucionConvocante"),
                                                          "institución convocante", "f"))
            + fila(M, etiqueta("Lugar:"), cuadro(EVA, "Lugar"), etiqueta("Fecha:", 40),
                   requerido(fecha(EVA, "Fecha"), "fecha", "f")))

assert modal("proyecto") == 24 and modal("reunion") == 32, "the main window limits points 24 and 32"


# --- Visible points ----------------------------------------------------------

A = ANCHO
DATOS_PERSONALES = (
    encabezado(A, "1. Datos personales", "Sus datos de identificación y el domicilio en el que recibe la "
                                         "correspondencia. El apellido y el nombre se escriben como figuran en el "
                                         "documento.", margen=4)
    + dos_pares(A, "Apellido:", requerido(cuadro(DOC, "Apellido"), "apellido"),
                "Nombres:", requerido(cuadro(DOC, "Nombre"), "nombre"))
    + par(A, "Tipo de documento:", requerido(opciones(DOC, "TipoDocumento", ["DNI", "LC", "LE", "Pasaporte"],
                                                      ["DNI", "LC", "LE", "Pasaporte"], ancho=300),
                                             "tipo de documento"))
    + dos_pares(A, "Número de documento:", requerido(cuadro(DOC, "NumeroDocumento"), "número de documento"),
                "CUIT / CUIL:", cuadro(DOC, "Cuit"))
    + par(A, "Sexo:", requerido(opciones(DOC, "Sexo", ["Femenino", "Masculino"], ["Femenino", "Masculino"],
                                         ancho=220), "sexo"))
    + par(A, "Fecha de nacimiento:", requerido(fecha(DOC, "FechaNacimiento"), "fecha de nacimiento", "f"))
    + subtitulo(A, "Domicilio")
    + par(A, "Calle:", requerido(cuadro(DOC, "Calle"), "calle", "f"))
    + fila(A, etiqueta("Número:"), requerido(cuadro(DOC, "Numero", ancho=60), "número del domicilio"),
           etiqueta("Piso:", 40), cuadro(DOC, "Piso", ancho=50), etiqueta("Departamento:", 90),
           cuadro(DOC, "Departamento", ancho=50))
    + dos_pares(A, "Localidad:", requerido(cuadro(DOC, "Localidad"), "localidad", "f"),
                "Código postal:", requerido(cuadro(DOC, "CodigoPostal"), "código postal"))
    + dos_pares(A, "Provincia:", requerido(lista(DOC, "idProvincias", "ndsProvincias", "Provincia"), "provincia", "f"),
                "País:", requerido(cuadro(DOC, "Pais"), "país"))
    + dos_pares(A, "Teléfono:", requerido(cuadro(DOC, "Telefono"), "teléfono"), "Fax:", cuadro(DOC, "Fax"))
    + par(A, "Correo electrónico:", requerido(cuadro(DOC, "CorreoElectronico"), "correo electrónico"))
    + memo_con_titulo(A, "Otra información que desee consignar:", DOC, "OtraInformacion"))


def lista_de_filas(texto_ayuda, titulo, tabla, columnas, clave, evento=0, alto=110, nota_texto=None, margen=12,
                   subtitulo_texto=None, **opciones_grilla):
    items = encabezado(A, titulo, texto_ayuda, margen=margen) if texto_ayuda else subtitulo(A, titulo)
    if subtitulo_texto:
        items += subtitulo(A, subtitulo_texto)
    if nota_texto:
        items += nota(A, nota_texto)
    return items + fila(A, grilla(tabla, columnas, clave, alto=alto, evento=evento, **opciones_grilla))


COLUMNAS_TITULO = [("Titulo", "Título", 260), ("Institucion", "Institución", 250), ("Pais", "País", 80),
                   ("AnioObtencion", "Año", 50)]

TITULOS = punto("2", "Títulos", "Títulos obtenidos", (
    encabezado(A, "2. Títulos", "Los títulos universitarios y terciarios que obtuvo y su formación docente. "
                                "Agregue cada título con el botón Agregar.", margen=4)
    + par(A, "Título máximo alcanzado:", {**cuadro(DOC, "TituloMaximo", ancho=200, solo_lectura=True),
                                          "Autollenado": True})), [
    subpunto("2.1", "Títulos de grado", "Títulos universitarios de grado", lista_de_filas(
        "Los títulos universitarios de grado (licenciatura, ingeniería, profesorado universitario, etc.).",
        "2.1. Títulos de grado", "ndsTitulosGrado", COLUMNAS_TITULO, "grado")),
    subpunto("2.2", "Títulos de Posgrado", "Títulos universitarios de posgrado", lista_de_filas(
        "Especializaciones, maestrías y doctorados terminados. El de mayor nivel define el título máximo.",
        "2.2. Títulos de Posgrado", "ndsTitulosPosgrado",
        [("TipoTitulo", "Tipo", 100), ("Titulo", "Título", 200), ("Institucion", "Institución", 200),
         ("Pais", "País", 80), ("AnioObtencion", "Año", 50)], "posgrado")),
    subpunto("2.3", "Títulos terciarios", "Títulos terciarios no universitarios", lista_de_filas(
        "Los títulos de nivel superior no universitario (institutos terciarios y de formación docente).",
        "2.3. Títulos terciarios", "ndsTitulosTerciarios", COLUMNAS_TITULO, "terciario")),
    subpunto("2.4", "Carrera docente", "Carrera de formación docente",
             encabezado(A, "2.4. Carrera docente", "Indique si completó una carrera de formación docente y, si es "
                                                   "así, agréguela a la lista.")
             + pregunta(A, "¿Completó una carrera de formación docente (profesorado o carrera docente universitaria)?",
                        DOC, "CarreraFormacionDocente", 1)
             + fila(A, grilla(CFD, [("Titulo", "Título", 260), ("Institucion", "Institución", 250),
                                    ("AnioObtencion", "Año", 50), ("DuracionCarrera", "Duración", 70)],
                              "carrera_docente", alto=90, evento=2))),
])

AREA = punto("3", "Área principal de desempeño profesional", "Disciplina, subdisciplina y especialidad",
             encabezado(A, "3. Área principal de desempeño profesional",
                        "La disciplina y la subdisciplina en las que se desempeña principalmente, elegidas de la "
                        "clasificación con el botón Elegir, y su especialidad dentro de ellas.", margen=4)
             + seleccion(A, "Disciplina:", DOC, "Disciplina", "Elegir...", 17, "disciplina", "f")
             + seleccion(A, "Subdisciplina:", DOC, "Subdisciplina", "Elegir...", 18, "subdisciplina", "f")
             + par(A, "Especialidad:", requerido(cuadro(DOC, "Especialidad"), "especialidad", "f")))

TESIS = tabla_componentes(
    DOC, "tblTesis", ["Concluidas", "En curso"],
    ["", "Tesis de doctorado", "Tesis de maestría", "Tesinas y trabajos finales de grado"],
    ["TesisDoctsConcluidas", "TesisDoctsActuales", "TesisMasterConcluidas", "TesisMasterActuales",
     "TesinasTPConcluidas", "TesinasTPActuales"], ancho_columna=100, ancho_encabezado=260)
TESIS["Alineacion"] = 1

DOCENCIA = punto("4", "Docencia universitaria", "Cargos docentes actuales y anteriores", (
    encabezado(A, "4. Docencia universitaria", "Sus cargos docentes universitarios, actuales y anteriores, la "
                                               "dirección de tesis y su experiencia en educación a distancia.",
               margen=4)), [
    subpunto("4.1", "Situación actual", "Cargos docentes universitarios actuales", lista_de_filas(
        "Cada cargo docente universitario que desempeña hoy. Dentro de cada cargo agregue las actividades "
        "curriculares de grado y de posgrado que dicta.",
        "4.1. Situación actual", ACT,
        [("Institucion", "Institución", 190), ("Facultad", "Facultad", 130), ("Cargo", "Cargo", 110),
         ("Situacion", "Situación", 80), ("HsRelojSemanales", "Hs. semanales", 80)],
        "cargo_actual", tablas=[ACT, GRA, "ndsCargosDocentesActividadesPosgrado"], transaccion=True, edicion=True,
        totales={"HsRelojSemanales": "sum"})),
    subpunto("4.2", "Trayectoria", "Cargos docentes anteriores y educación a distancia", lista_de_filas(
        "Los cargos docentes universitarios que desempeñó y ya no ocupa.", "4.2. Trayectoria",
        PAS, [("Institucion", "Institución", 190), ("Cargo", "Cargo", 120), ("Situacion", "Situación", 80),
              ("FechaInicio", "Desde", 80), ("FechaFinalizacion", "Hasta", 80)],
        "cargo_pasado", subtitulo_texto="4.2.1. Cargos docentes anteriores")
        + subtitulo(A, "4.2.2. Experiencia en educación a distancia")
        + memo_con_titulo(A, "Describa su experiencia en el diseño, el dictado o la tutoría de cursos a distancia:",
                          DOC, "ExperienciaEducacionDistancia")),
    subpunto("4.2.3", "Dirección de tesis, tesinas y trabajos finales", "Tesis y trabajos finales dirigidos",
             encabezado(A, "4.2.3. Dirección de tesis, tesinas y trabajos finales",
                        "La cantidad de tesis y trabajos finales que dirigió y ya se aprobaron, y la de los que "
                        "dirige y están en curso.")
             + [TESIS]),
])

GESTION = punto("5", "Experiencia en gestión académica", "Cargos de gestión académica", lista_de_filas(
    "Los cargos de gestión universitaria que desempeña o desempeñó.", "5. Experiencia en gestión académica",
    GES, [("Institucion", "Institución", 220), ("Cargo", "Cargo", 160), ("FechaInicio", "Desde", 80),
          ("FechaFinalizacion", "Hasta", 80)], "gestion", margen=4))

NAC = "ndsCargosDocentesNoAcademicoActual"
NAP = "ndsCargosDocentesNoAcademicoPasado"
NO_ACADEMICO = punto("6", "Desempeño no académico", "Actividad profesional fuera de la universidad", (
    encabezado(A, "6. Desempeño no académico", "Su actividad profesional fuera de la universidad, actual y "
                                               "anterior, y su actividad hospitalaria.", margen=4)), [
    subpunto("6.1", "Desempeño no académico actual", "Cargos no académicos y actividad hospitalaria actuales",
             encabezado(A, "6.1. Desempeño no académico actual",
                        "Si hoy desempeña actividades profesionales fuera de la universidad, responda Sí y "
                        "agréguelas; la actividad en servicios de salud va en la segunda lista.")
             + pregunta(A, "¿Desempeña actualmente actividades profesionales no académicas?", DOC,
                        "DesempenioNoAcademico", 3)
             + fila(A, grilla(NAC, [("Institucion", "Institución o empresa", 220), ("Cargo", "Cargo", 160),
                                    ("FechaInicio", "Desde", 80), ("HsRelojSemanales", "Hs. semanales", 80)],
                              "no_academico_actual", alto=90, evento=4))
             + subtitulo(A, "Actividad hospitalaria actual", evento=4)
             + fila(A, grilla(HOS, [("Institucion", "Institución", 220), ("Servicio", "Servicio", 160),
                                    ("Cargo", "Cargo", 130), ("AnioInicio", "Desde", 60)],
                              "hospitalario", alto=90, evento=4))),
    subpunto("6.2", "Desempeño no académico pasado", "Cargos no académicos anteriores", lista_de_filas(
        "Las actividades profesionales fuera de la universidad que ya no desempeña.",
        "6.2. Desempeño no académico pasado", NAP,
        [("Institucion", "Institución o empresa", 220), ("Cargo", "Cargo", 160), ("FechaInicio", "Desde", 80),
         ("FechaFinalizacion", "Hasta", 80)], "no_academico_pasado")),
])


def publicaciones(titulo, tabla, clave, columna_donde):
    return subtitulo(A, titulo) + fila(A, grilla(
        tabla, [("Autores", "Autores", 170), ("Publicacion", "Título", 230), ("Expuesto", columna_donde, 170),
                ("AnioPublicacion", "Año", 50)], clave, alto=90))


INVESTIGACION = punto("7", "Antecedentes en investigación", "Investigación, proyectos, publicaciones y productos", (
    encabezado(A, "7. Antecedentes en investigación", "Su pertenencia a sistemas de promoción de la investigación, "
                                                      "sus proyectos, publicaciones y otros productos.", margen=4)), [
    subpunto("7.1", "Pertenencia a sistemas de promoción científico-tecnológicas",
             "CONICET, Programa de Incentivos y otros organismos",
             encabezado(A, "7.1. Pertenencia a sistemas de promoción científico-tecnológicas",
                        "Responda cada pregunta; si la respuesta es Sí, indique su categoría.")
             + pregunta(A, "¿Pertenece a la Carrera del Investigador Científico del CONICET?", DOC,
                        "InvestigacionCONICET", 5)
             + par(A, "Categoría CONICET:", lista(DOC, "idCategoriasCONICET", "ndsCategoriasCONICET",
                                                 "CategoriaCONICET", evento=6, ancho=250))
             + pregunta(A, "¿Está categorizado en el Programa de Incentivos a los Docentes Investigadores?", DOC,
                        "InvestigacionIncentivos", 7)
             + par(A, "Categoría de incentivos:", lista(DOC, "idCategoriasIncentivos", "ndsCategoriasIncentivos",
                                                       "CategoriaIncentivos", evento=8, ancho=250))
             + pregunta(A, "¿Pertenece a otros organismos de promoción científico-tecnológica?", DOC,
                        "InvestigacionOtro", 9)
             + fila(A, grilla(ANT, [("Institucion", "Organismo", 400), ("Categoria", "Categoría", 200)],
                              "otro_organismo", alto=90, evento=10))),
    subpunto("7.2", "Proyectos de investigación", "Hasta tres proyectos de investigación", lista_de_filas(
        "Hasta tres proyectos de investigación acreditados, los más relevantes de los últimos años.",
        "7.2. Proyectos de investigación", PRO,
        [("TituloProyecto", "Título", 230), ("InstitucionSede", "Sede", 160), ("FechaInicio", "Desde", 80),
         ("FechaFinalizacion", "Hasta", 80), ("CaracterParticipacion", "Participación", 90)], "proyecto",
        nota_texto="Puede consignar hasta tres proyectos.")),
    subpunto("7.3.1", "Publicaciones", "Artículos, libros, capítulos y trabajos en reuniones",
             encabezado(A, "7.3.1. Publicaciones", "Sus publicaciones, separadas por tipo. Agregue cada una en la "
                                                   "lista que le corresponde.")
             + publicaciones("Artículos en revistas con referato", CON, "revista_con", "Revista")
             + publicaciones("Artículos en revistas sin referato", SIN, "revista_sin", "Revista")
             + publicaciones("Libros", LIB, "libro", "Colección")
             + publicaciones("Capítulos de libros", CAP, "capitulo", "Libro")
             + publicaciones("Trabajos presentados en reuniones científicas", TRA, "trabajo", "Reunión")),
    subpunto("7.3.2", "Otros productos", "Productos protegidos y no protegidos",
             encabezado(A, "7.3.2. Otros productos", "Productos de la investigación o la transferencia distintos "
                                                     "de las publicaciones, con protección legal o sin ella.")
             + subtitulo(A, "Productos protegidos (patentes, registros)")
             + fila(A, grilla(PRP, [("Producto", "Producto", 310), ("Titular", "Titular", 170),
                                    ("FechaSolicitud", "Solicitud", 80), ("FechaOtorgamiento", "Otorgamiento", 80)],
                              "protegido", alto=90))
             + subtitulo(A, "Productos no protegidos")
             + fila(A, grilla(PRN, [("Producto", "Producto", 230), ("Descripcion", "Descripción", 410)],
                              "no_protegido", alto=90))),
])

REUNIONES = punto("8", "Participación en reuniones científicas", "Hasta tres reuniones científicas", lista_de_filas(
    "Hasta tres reuniones científicas en las que participó, las más relevantes de los últimos años.",
    "8. Participación en reuniones científicas", REU,
    [("ReunionCientifica", "Trabajo", 190), ("Evento", "Reunión", 180), ("TipoParticipacion", "Participación", 110),
     ("Lugar", "Lugar", 90), ("Fecha", "Fecha", 70)], "reunion",
    nota_texto="Puede consignar hasta tres reuniones.", margen=4))

RESUMEN_EVALUACION = tabla_componentes(
    "ndsExperienciasEvaluacionDocente", "tblExperiencias", ["Tiene experiencia"],
    ["", "Jurado de concursos docentes", "Tesis", "Comité editorial (arbitraje, arbitraje internacional)",
     "Evaluación de proyectos", "Becas", "Evaluación institucional",
     "Evaluación de carreras de grado y/o de posgrado", "Acreditación"],
    ["calc$E%d" % n for n in range(1, 9)], ancho_columna=110, ancho_encabezado=330)
RESUMEN_EVALUACION["Alineacion"] = 1

EVALUACION = punto("9", "Experiencia en evaluación", "Evaluación y acreditación", (
    encabezado(A, "9. Experiencia en evaluación", "El resumen muestra qué tipos de experiencia ya figuran en la "
                                                  "lista del punto 9.1; se actualiza al agregar o quitar filas.",
               margen=4)
    + nota(A, "Resumen por tipo de experiencia:")
    + [RESUMEN_EVALUACION]), [
    subpunto("9.1", "Experiencia en evaluación y acreditación", "Experiencias de evaluación", lista_de_filas(
        "Cada actividad de evaluación o acreditación para la que fue convocado.",
        "9.1. Experiencia en evaluación y acreditación", EVA,
        [("TipoExperienciaDocente", "Tipo", 220), ("InstitucionConvocante", "Institución convocante", 240),
         ("Lugar", "Lugar", 110), ("Fecha", "Fecha", 70)], "evaluacion")),
])

VINCULACION = punto("10", "Vínculo y desempeño en carreras de Posgrado", "Carreras de posgrado", lista_de_filas(
    "Las carreras de posgrado en las que participa. Las agregadas desde un cargo actual (punto 4.1) figuran "
    "también aquí y se eliminan desde ese cargo.",
    "10. Vínculo y desempeño en carreras de Posgrado", "ndsVinculacionCarrerasPosgrado",
    [("Carrera", "Carrera", 300), ("Vinculacion", "Vínculo", 90), ("Modalidad", "Modalidad", 150),
     ("TotalHsSemanales", "Hs. semanales", 90)], "vinculo", margen=4, totales={"TotalHsSemanales": "sum"}))

VISIBLES = [punto("1", "Datos personales", "Datos personales y domicilio", DATOS_PERSONALES), TITULOS, AREA,
            DOCENCIA, GESTION, NO_ACADEMICO, INVESTIGACION, REUNIONES, EVALUACION, VINCULACION]


def resolver_puntos(punto_):
    """Grids name their modal point by key; the file holds its number. Items
    of one kind are numbered within their point so that each name is unique."""
    vistos = {}
    for item in punto_["items"]:
        if isinstance(item.get("Punto"), str):
            item["Punto"] = modal(item["Punto"])
        nombre = item.get("Nombre", "")
        vistos[nombre] = vistos.get(nombre, 0) + 1
        if nombre in ("lbl", "btnAyuda") or vistos[nombre] > 1:
            item["Nombre"] = "%s%d" % (nombre, vistos[nombre])
    for sub in punto_["subpuntos"]:
        resolver_puntos(sub)


def principal():
    puntos = VISIBLES + [p for _, p in MODALES]
    for p in puntos:
        resolver_puntos(p)
    ficha = {"Nombre": "Quillane", "Resumen": "Ficha docente",
             "Titulo": "Ficha docente",
             "Detalle": "Ficha del docente universitario para la acreditación de carreras"}
    salida = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..",
                                                                "Quillane.edf")
    datos = documento(ficha, puntos)
    if salida == "-":
        sys.stdout.buffer.write(datos)
    else:
        with open(salida, "wb") as archivo:
            archivo.write(datos)


if __name__ == "__main__":
    principal()
