#pragma once
// Every name an item binds, resolved against the data module, and every
// point an item opens: data sources (`Tabla`, `TablaLookup`,
// `TablaSeleccion`, each line of `TablaABM`), their fields (`Campo`,
// `CampoLookup`, `CampoClave`, `CampoSeleccion`, `CampoOtro`,
// `CampoAsignar`, the entries of a grid's `Campos`), and `Punto` (the point
// exists; a point opened to add or modify a row is hidden).

#include "FormularioLeido.h"
#include "ProblemaEnlace.h"

TProblemas VerificarNombres(const TFormularioLeido& formulario);
