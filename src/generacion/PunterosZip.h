#pragma once
// Owners of libzip's handles: an archive closed without writing, an entry
// closed, a source freed.

#include <zip.h>

#include <memory>

struct CerrarSinEscribir {
    void operator()(zip_t* zip) const { zip_discard(zip); }
};
using ArchivoZip = std::unique_ptr<zip_t, CerrarSinEscribir>;

struct CerrarEntrada {
    void operator()(zip_file_t* entrada) const { zip_fclose(entrada); }
};
using EntradaZip = std::unique_ptr<zip_file_t, CerrarEntrada>;

struct LiberarFuente {
    void operator()(zip_source_t* fuente) const { zip_source_free(fuente); }
};
using FuenteZip = std::unique_ptr<zip_source_t, LiberarFuente>;
