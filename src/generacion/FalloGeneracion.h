#pragma once
// The failure of a step of record generation, in the code that runs without
// Qt: a message for the user (UTF-8) and, for a failure of the database
// engine's kind (a folder that cannot be opened or is locked), the engine's
// numeric code. The Qt program turns it into its own exceptions
// (src/controller/AdaptadorGeneracion.h).

#include <stdexcept>
#include <string>

class EFalloGeneracion : public std::runtime_error {
public:
    explicit EFalloGeneracion(const std::string& mensaje, int codigoMotor = 0)
        : std::runtime_error(mensaje), codigoMotor_(codigoMotor) {}
    // 0 unless the failure is one the engine reports with a code.
    int codigoMotor() const noexcept { return codigoMotor_; }

    // The code the engine gives a folder it cannot open or lock.
    static constexpr int NoSePuedeAbrir = 10018;

private:
    int codigoMotor_;
};

// What the user reads for a failure the engine reports with a code.
std::string mensajeDeErrorDelMotor(int codigo);

// Ends the operation without a message of its own: the user has been told
// already (ESilentAbort in the Qt program).
class EGeneracionAbandonada : public std::exception {
public:
    const char* what() const noexcept override { return "Operation aborted"; }
};

// What the user reads when an archive could not be written.
inline constexpr const char* kMensajeErrorCompresion =
    "La operación de compresión no pudo ser completada. Por favor vuelva a intentarla.";
