#pragma once
// Process-wide state of the modal points: the point of the first modal
// window opened from a view of the whole ficha (0 while none is open).
// Nested windows leave it as it is and report it when they close.

inline int PuntoPrincipalModal = 0;

// The modal results a modal window closes with.
enum TResultadoModal { mrAceptar = 1, mrCancelar = 2, mrImprimir = 6 };
