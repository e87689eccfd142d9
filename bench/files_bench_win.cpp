// Text files: ReadLine over a 100 MB file against std::getline over the
// same file, and WriteLine of 1,000,000 lines against one WriteFile a line
// (each line the system's when the call returns, on both sides).  Prints
// ratios (ours / baseline, lower is better).
#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "benchclock.h"
#include "files/fileclasses.h"
#include "files/folderitem.h"
#include "files/streams.h"
#include "objects/objectclasses.h"
#include "values/valueclasses.h"

namespace {

// Volatile, so the totals must be stored and the reading loops cannot be dropped.
volatile size_t sink;

std::string makeLine(int i) {
  std::string line = "line " + std::to_string(i) + " ";
  line.append(size_t(i % 61), char('a' + i % 26));
  return line;
}

void writeTextFile(const std::string& path, size_t bytes) {
  std::ofstream out(path, std::ios::binary);
  size_t written = 0;
  // Stops after the first line that reaches the size, so the file ends slightly past it.
  for (int i = 0; written < bytes; ++i) {
    // Every third line ends with a bare LF and the rest with CRLF, so the reader meets both
    // endings.
    const std::string line = makeLine(i) + (i % 3 == 0 ? "\n" : "\r\n");
    out << line;
    written += line.size();
  }
}

}  // namespace

int main() {
  zv::installClassTables({zv::objectClasses(), zv::valueClasses(), zv::fileClasses()});
  const std::filesystem::path folder = std::filesystem::temp_directory_path();
  const std::string big = (folder / "zvbench_lines.txt").string();
  const std::string out = (folder / "zvbench_out.txt").string();
  // 100u << 20 is 104857600 bytes.
  writeTextFile(big, 100u << 20);
  zv::FolderItem* bigItem = zv::newFolderItem(big);
  zv::FolderItem* outItem = zv::newFolderItem(out);

  // The fill step is empty: the input file is written once and only read afterwards.
  const double read = bestRatio(
      [] {},
      [&] {
        zv::TextInputStreamObject* in = FolderItemOpenTextFile(bigItem);
        size_t total = 0;
        // End of file is tested before each ReadLine, so no line is read past the end.
        while (!TextInputStreamEOF(in)) {
          zv::STRING line = TextInputStreamReadLine(in);
          total += size_t(zv::stringLength(line));
          zv::stringUnlock(line);
        }
        zv::unlockObject(&in->header);
        sink = total;
      },
      [&] {
        std::ifstream in(big, std::ios::binary);
        std::string line;
        size_t total = 0;
        while (std::getline(in, line)) total += line.size();
        sink = total;
      },
      3);
  std::printf("files: ReadLine over 100 MB / std::getline: %.2f\n", read);

  constexpr int kLines = 1000000;
  std::vector<zv::STRING> lines;
  std::vector<std::string> plain;
  // Both forms of every line are built up front, so neither timed side pays for building them.
  for (int i = 0; i < kLines; ++i) {
    plain.push_back(makeLine(i));
    lines.push_back(zv::stringMake(plain.back().data(), int32_t(plain.back().size())));
  }
  const double write = bestRatio(
      [] {},
      [&] {
        zv::TextOutputStreamObject* s = FolderItemCreateTextFile(outItem);
        for (zv::STRING line : lines) TextOutputStreamWriteLine(s, line);
        zv::unlockObject(&s->header);
      },
      [&] {
        HANDLE h = CreateFileA(out.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        DWORD put;
        for (const std::string& line : plain) {
          // The line and its CRLF go out in one WriteFile call, one call per line.
          const std::string withEnd = line + "\r\n";
          WriteFile(h, withEnd.data(), DWORD(withEnd.size()), &put, nullptr);
        }
        CloseHandle(h);
      },
      3);
  std::printf("files: WriteLine of 1,000,000 lines / WriteFile a line: %.2f\n", write);

  // The strings and folder items are released before the two files are deleted.
  for (zv::STRING s : lines) zv::stringUnlock(s);
  zv::unlockObject(&bigItem->header);
  zv::unlockObject(&outItem->header);
  std::filesystem::remove(big);
  std::filesystem::remove(out);
  return 0;
}
