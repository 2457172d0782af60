#pragma once
// The records the benchmarks (and the export tests) work on, made by one
// generator: the teacher of the blank record with every list of the record
// filled with the same number of rows, of realistic length and kinds, and
// links that lead somewhere (the activities of a post belong to current
// posts, list values point to rows of the reference lists, some to the
// "other" entry 1000).

#include <QString>

struct OpcionesFichaGenerada {
    int filasPorLista = 100;
    // Texts with quotes, commas, line breaks, control characters, non-Latin
    // letters, and NULLs here and there: what an export must carry intact.
    bool textosDificiles = false;
    // A second teacher with rows of its own, so that the lists of the
    // teacher have more than one master row.
    bool segundoDocente = false;
};

// Fills the table files of a record folder (the blank record extracted, or
// a folder made by crearCarpetaDeFicha with the reference lists filled).
void LlenarFichaGenerada(const QString& carpeta, const OpcionesFichaGenerada& opciones);
