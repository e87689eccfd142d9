// Process-wide facts that the entry point records for every subsystem.
#pragma once

namespace zv {
void* instanceHandle();     // the executable's module handle
const char* commandLine();  // the arguments given to the entry point
void setProcess(void* instance, const char* commandLine);
}  // namespace zv
