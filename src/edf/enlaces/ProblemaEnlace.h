#pragma once
// One problem found in a form definition: the line it is on, as the user
// sees it (1-based), and what is wrong, in Spanish.

#include <QString>
#include <vector>

struct TProblema {
    int linea = 0;
    QString texto;
};

using TProblemas = std::vector<TProblema>;
