#pragma once
// `quillane-cli generar` in the program's own process, without Qt: the
// same arguments, messages, progress lines and exit status as the command
// of the command library (comando_generar.cpp), through the generation
// code both share (src/generacion).

#include <optional>

// The exit status, or nothing when this case needs the command library:
// wrong arguments (the usage lists every command), a system record still to
// be made from the blank record, work a crash left half done in it, or a
// number format only Qt's locale data knows.
std::optional<int> generarSinQt(int argc, char** argv);
