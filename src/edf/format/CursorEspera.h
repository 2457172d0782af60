#pragma once
// The hourglass cursor while the document reads a point. This library has
// no widgets: the program installs the routine that shows and hides the
// cursor; without one nothing is shown.

#include <functional>

// Receives true when waiting starts and false when it ends; calls nest.
void EstablecerIndicadorEspera(std::function<void(bool)> indicador);

// Shows the hourglass for the lifetime of the object, however the scope ends.
class TCursorEspera {
public:
    TCursorEspera();
    ~TCursorEspera();
    TCursorEspera(const TCursorEspera&) = delete;
    TCursorEspera& operator=(const TCursorEspera&) = delete;
};
