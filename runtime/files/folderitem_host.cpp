/*
 * Gives the running program's path from the /proc/self/exe link, or empty.
 */
#include <unistd.h>

#include "files/folderitem.h"

namespace zv {

std::string programFilePath() {
  char buffer[1024];
  const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer);
  return n > 0 ? std::string(buffer, size_t(n)) : std::string();
}

}  // namespace zv
