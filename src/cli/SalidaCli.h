#pragma once
// Exit status of quillane-cli (also of its part that runs without Qt).
enum TSalidaCli : int {
    SalidaTerminada = 0,
    SalidaFallida = 1,      // the operation failed; the reason is on standard error
    SalidaUsoIncorrecto = 2,
    SalidaFaltanDatos = 3,  // requeridos: the record lacks required information
};
