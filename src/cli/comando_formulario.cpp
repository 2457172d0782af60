#include "comando_formulario.h"

#include "ComandoFormulario.h"

// The work is done by the form-definition library, where it is tested; this
// is the entry the command table calls. Needs quillane_edf_format.
int comandoFormulario(const QStringList& argumentos, QTextStream& salida, QTextStream& error)
{
    return EjecutarComandoFormulario(argumentos, salida, error);
}
