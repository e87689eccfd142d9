// The clock of the benchmarks: seconds from the system's precise counter.
#pragma once
#include "platform.h"

inline double now() { return zv::sys::preciseSeconds(); }
