/*
 * Builds the message the user reads for an engine failure, quoting its numeric code.
 */
#include "FalloGeneracion.h"

std::string mensajeDeErrorDelMotor(int codigo)
{
    return "La base de datos de la ficha no pudo completar la operación (código " + std::to_string(codigo) +
           "). Si el problema persiste, contáctese con el Soporte Técnico.";
}
