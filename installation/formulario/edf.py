"""Writing an EDF form definition in the writer's canonical form.

Every item line carries every attribute of its type, in the order the
program's writer uses, so that reading and rewriting the file with
`quillane-cli formulario --reescribir` gives it back byte for byte.
"""

GENERALES = ["Nombre", "Tipo", "Ancho", "Alto", "Margen", "AnclaDerecha", "Alineacion"]
HOJA = ["Fuente", "FuenteSize", "Negrita", "Italica", "Subrayado", "BordePlano", "Tabla", "Campo",
        "Longitud", "EventoID", "SoloLectura", "Requerido", "Referencia", "Descripcion", "Articulo",
        "Plural", "Acciones", "IgnorarPlantilla"]
GRILLA = ["Campos", "Titulos", "Medidas", "AutoAjustarColumnas"]
AVANZADOS = {
    0: ["Titulo", "Punto"],
    1: ["Autollenado", "Calculado"],
    2: ["Items"],
    3: [],
    4: ["Items", "Valores", "Columnas"],
    5: GRILLA + ["Totales", "TiposTotales"],
    6: ["Titulo", "Punto", "Autollenado", "Calculado"],
    7: ["Titulo", "Punto", "Items"],
    8: ["Titulo", "Punto"],
    9: ["Titulo", "Punto", "Items", "Valores", "Columnas"],
    10: GRILLA + ["Punto", "TablaABM", "BotonModificar", "Transaccion", "Edicion", "Totales",
                  "TiposTotales", "BotonAgregar", "BotonEliminar"],
    12: ["Columnas", "Filas", "Campos", "ColumnaAncho", "FilaAlto", "TituloColumnas", "TituloFilas",
         "EncabezadoAncho", "EncabezadoAlto", "FilasTotal", "ColumnasTotal", "FilasCalculadas",
         "ColumnasCalculadas"],
    13: ["Titulo", "BotonTipo", "Punto", "TablaABM", "MostrarImagen"],
    14: [],
    16: ["TablaLookup", "CampoLookup", "CampoClave", "PostAlDesactivar"],
}

# The values of a new item; an item states only what differs.
BASE = {
    "Nombre": "", "Ancho": 200, "Alto": 21, "Margen": 10, "AnclaDerecha": False, "Alineacion": 1,
    "Fuente": "Tahoma", "FuenteSize": 8, "Negrita": False, "Italica": False, "Subrayado": False,
    "BordePlano": True, "Tabla": "", "Campo": "", "Longitud": 0, "EventoID": 0, "SoloLectura": False,
    "Requerido": 0, "Referencia": 0, "Descripcion": "", "Articulo": True, "Plural": False,
    "Acciones": [], "IgnorarPlantilla": False,
    "Titulo": "", "Punto": 0, "Autollenado": False, "Calculado": False, "Items": [], "Valores": [],
    "Columnas": 2, "Campos": [], "Titulos": [], "Medidas": [], "AutoAjustarColumnas": True,
    "Totales": False, "TiposTotales": [], "TablaABM": [], "BotonModificar": True,
    "Transaccion": False, "Edicion": False, "BotonAgregar": True, "BotonEliminar": True,
    "Filas": [], "ColumnaAncho": 80, "FilaAlto": 20, "TituloColumnas": 1, "TituloFilas": 1,
    "EncabezadoAncho": 80, "EncabezadoAlto": 20, "FilasTotal": [], "ColumnasTotal": [],
    "FilasCalculadas": [], "ColumnasCalculadas": [], "BotonTipo": 0, "MostrarImagen": True,
    "TablaLookup": "", "CampoLookup": "", "CampoClave": "", "PostAlDesactivar": True,
}

_REFERENCIAS = {"\r": "&#13;", "\n": "&#10;", '"': "&#34;", "<": "&#60;", ">": "&#62;"}


def codificar(texto):
    return "".join(_REFERENCIAS.get(c, c) for c in texto)


def valor(v):
    if isinstance(v, bool):
        return "1" if v else "0"
    if isinstance(v, int):
        return str(v)
    if isinstance(v, list):
        return codificar("\r\n".join(v))
    return codificar(v)


def atributos(nombres, valores):
    return "".join(' %s="%s"' % (n, valor(valores[n])) for n in nombres)


def linea_item(item):
    tipo = item["Tipo"]
    valores = dict(BASE)
    valores.update(item)
    desconocidos = set(item) - set(BASE) - {"Tipo"}
    if desconocidos:
        raise ValueError("atributos desconocidos: %s" % sorted(desconocidos))
    texto = "<Item" + atributos(GENERALES, valores)
    if tipo != 11:
        texto += atributos(HOJA, valores)
    texto += atributos(AVANZADOS[tipo], valores)
    return texto + ">"


def linea_punto(punto):
    valores = {"FondoEstatico": False, "SiempreActivado": False, "Detalle": ""}
    valores.update(punto)
    return "<Punto" + atributos(
        ["Nombre", "Resumen", "Titulo", "Detalle", "FondoEstatico", "Visible", "SiempreActivado"], valores) + ">"


def lineas_punto(punto):
    lineas = [linea_punto(punto["cabecera"])]
    for item in punto["items"]:
        lineas += [linea_item(item), "</Item>"]
    for sub in punto.get("subpuntos", []):
        lineas += lineas_punto(sub)
    return lineas + ["</Punto>"]


def documento(ficha, puntos):
    lineas = ['<?xml version="1.0" encoding="utf-8"?>',
              "<Ficha" + atributos(["Nombre", "Resumen", "Titulo", "Detalle"], ficha) + ">"]
    for punto in puntos:
        lineas += lineas_punto(punto)
    lineas.append("</Ficha>")
    return "".join(l + "\r\n" for l in lineas).encode("cp1252")
