/*
 * Holds the module handle and argument text that setProcess records; commandLine gives an empty
 * string until then, or when it is given null.
 */
#include "base/process.h"

namespace zv {
namespace {
void* instance;
const char* arguments = "";
}  // namespace

void* instanceHandle() { return instance; }
const char* commandLine() { return arguments; }
void setProcess(void* inst, const char* line) {
  instance = inst;
  arguments = line ? line : "";
}
}  // namespace zv
