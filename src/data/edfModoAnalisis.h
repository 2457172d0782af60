#pragma once
// The form engine's analysis flag, read here by the per-table transaction
// functions. The form engine defines it; until its header is on the include
// path, this declaration stands in for it with the same definition.
#if __has_include("ModoAnalisis.h")
#include "ModoAnalisis.h"
#else
inline bool ModoAnalisis = false;
#endif
