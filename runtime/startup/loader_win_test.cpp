// Images built here byte by byte, run by zvrt.exe in a folder of their own:
// from the development files and appended to a copy of the executable.
#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/bytes.h"
#include "startup/image.h"

namespace {

using Bytes = std::vector<uint8_t>;


std::string here() {
  char path[MAX_PATH];
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string p = path;
  return p.substr(0, p.find_last_of("\\/") + 1);
}

Bytes readAll(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(f), {});
}
void writeAll(const std::string& path, const Bytes& b) {
  std::ofstream f(path, std::ios::binary);
  f.write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

// An image assembled by hand: calls through named imports, then its data.
struct Image {
  // By default the data block is 8 zero bytes, and relocation opcode 0x4000 adds the code base to
  // word 0, so the entry point is the first byte of code.
  Bytes code, links, data = Bytes(8, 0), relocs = {0x00, 0x40};  // word 0: a code address

  // Emits `call name` and links it.
  Image& call(const std::string& name) {
    // The E8 opcode is followed by a zero operand whose offset becomes the chain head, so each
    // call is a one-site chain ended by that zero.
    code.push_back(0xE8);
    const uint32_t site = uint32_t(code.size());
    zv::appendLe32(code, 0);
    zv::image::writeNamedImport(links, site, name);
    return *this;
  }
  // Pushes the byte and calls ExitProcess through a library import, so the byte becomes the
  // process exit code.
  Image& exitWith(uint8_t code_) {
    code.push_back(0x6A);  // push imm8
    code.push_back(code_);
    return call("!Xkernel32.dll!ExitProcess");
  }
  Image& ret() {
    code.push_back(0xC3);
    return *this;
  }
  // Writes each block as a little-endian length then its bytes, in the order code, links, data,
  // relocations that splitPacked reads.
  Bytes packed() const {
    Bytes b;
    for (const Bytes* block : {&code, &links, &data, &relocs}) {
      zv::appendLe32(b, uint32_t(block->size()));
      b.insert(b.end(), block->begin(), block->end());
    }
    return b;
  }
};

struct Outcome {
  // Stays 0xFFFFFFFF when the process could not be started.
  DWORD exitCode = 0xFFFFFFFF;
  std::string err;
};

class Loader : public ::testing::Test {
 protected:
  // A folder per process and per test keeps the files one test writes out of another.
  void SetUp() override {
    char tmp[MAX_PATH];
    GetTempPathA(MAX_PATH, tmp);
    dir = std::string(tmp) + "zvloader" + std::to_string(GetCurrentProcessId()) + "_" +
          ::testing::UnitTest::GetInstance()->current_test_info()->name() + "\\";
    CreateDirectoryA(dir.c_str(), nullptr);
  }
  void TearDown() override {
    for (const char* f : {"code1.dat", "code2.dat", "data1.dat", "data2.dat", "data3.dat", "app.exe"})
      DeleteFileA((dir + f).c_str());
    RemoveDirectoryA(dir.c_str());
  }

  // zvrt.exe runs with this folder as its working directory, and an unmodified zvrt.exe still
  // holds PICK in its locator, so it reads these four files.
  void writeDevelopmentFiles(const Image& im) {
    writeAll(dir + "code1.dat", im.code);
    writeAll(dir + "code2.dat", im.links);
    writeAll(dir + "data1.dat", im.data);
    writeAll(dir + "data2.dat", im.relocs);
  }

  // A copy of zvrt.exe with the image appended; the locator is written
  // unless keepPick.
  std::string writePacked(const Bytes& image, bool keepPick = false) {
    // The image starts where the executable ends, so that size is the offset written into the
    // locator.
    Bytes exe = readAll(here() + "zvrt.exe");
    const uint32_t offset = uint32_t(exe.size());
    exe.insert(exe.end(), image.begin(), image.end());
    if (!keepPick) {
      const uint8_t pick[8] = {'P', 'I', 'C', 'K', 0, 0, 0, 0};
      // The test requires the 8 PICK bytes to occur once, so the overwritten bytes are the
      // locator. Its second word, 0xFFFFFFFF, means there is no resource block.
      auto at = std::search(exe.begin(), exe.end(), pick, pick + 8);
      EXPECT_NE(at, exe.end());
      EXPECT_EQ(std::search(at + 1, exe.end(), pick, pick + 8), exe.end()) << "locator bytes occur twice";
      zv::putLe32(&*at, offset);
      zv::putLe32(&*at + 4, 0xFFFFFFFF);
    }
    writeAll(dir + "app.exe", exe);
    return dir + "app.exe";
  }

  Outcome run(const std::string& exe) {
    Outcome r;
    // The child's stdout and stderr share one pipe. The read end is kept out of the child, and the
    // parent closes its own copy of the write end, so ReadFile reports the end once the child
    // exits. The expected texts show load failures arriving on this pipe as a MessageBox line.
    SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
    HANDLE readEnd, writeEnd;
    CreatePipe(&readEnd, &writeEnd, &sa, 0);
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOA si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    si.hStdOutput = writeEnd;
    si.hStdError = writeEnd;
    PROCESS_INFORMATION pi{};
    std::string cmd = "\"" + exe + "\"";
    if (!CreateProcessA(exe.c_str(), cmd.data(), nullptr, nullptr, TRUE, 0, nullptr, dir.c_str(), &si, &pi)) {
      ADD_FAILURE() << "cannot start " << exe;
      return r;
    }
    CloseHandle(writeEnd);
    char buf[4096];
    DWORD got;
    while (ReadFile(readEnd, buf, sizeof buf, &got, nullptr) && got) r.err.append(buf, got);
    WaitForSingleObject(pi.hProcess, INFINITE);
    GetExitCodeProcess(pi.hProcess, &r.exitCode);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
    CloseHandle(readEnd);
    return r;
  }
  Outcome runDevelopment() { return run(here() + "zvrt.exe"); }

  std::string dir;
};

// Calls RuntimeRun first, then exits with the given code.
Image exitingImage(uint8_t code) { return Image().call("RuntimeRun").exitWith(code).ret(); }

TEST_F(Loader, DevelopmentFilesRunFromStartToExit) {
  writeDevelopmentFiles(exitingImage(42));
  Outcome r = runDevelopment();
  EXPECT_EQ(r.exitCode, 42u);
  EXPECT_EQ(r.err, "");
}

// Returning from the entry point ends the process with exit code 0.
TEST_F(Loader, AnImageThatReturnsEndsTheProcessWithZero) {
  writeDevelopmentFiles(Image().call("RuntimeRun").ret());
  Outcome r = runDevelopment();
  EXPECT_EQ(r.exitCode, 0u);
  EXPECT_EQ(r.err, "");
}

TEST_F(Loader, AppendedImageRunsThroughTheLocator) {
  Outcome r = run(writePacked(exitingImage(43).packed()));
  EXPECT_EQ(r.exitCode, 43u);
  EXPECT_EQ(r.err, "");
}

// With PICK left in place, the appended image (exit 11) is ignored and the development files (exit
// 22) run.
TEST_F(Loader, PickSelectsTheDevelopmentFilesEvenWithAnAppendedImage) {
  writeDevelopmentFiles(exitingImage(22));
  Outcome r = run(writePacked(exitingImage(11).packed(), /*keepPick=*/true));
  EXPECT_EQ(r.exitCode, 22u);
}

TEST_F(Loader, UnloadableImagesShowOneMessageAndRunNothing) {
  struct Case {
    const char* what;
    Image image;
    const char* reason;
  };
  Image chainOutside = exitingImage(42);
  // links[1] is the first record's chain-head field, just after its kind byte, so the RuntimeRun
  // call is placed at offset 0x10000.
  zv::putLe32(&chainOutside.links[1], 0x10000);
  Image relocPast = exitingImage(42);
  // 0x8005 moves the cursor 6 bytes, and 0x4000 then needs bytes 6..9 of an 8-byte block.
  relocPast.relocs = {0x05, 0x80, 0x00, 0x40};  // skip 6 bytes, then a word that ends past 8
  Image entryOutside = exitingImage(42);
  // 0x4200 adds the data base instead, so the entry points into the data block.
  entryOutside.relocs = {0x00, 0x42};  // word 0 relocated by the data base
  Image shortData = exitingImage(42);
  // The relocation is dropped, so the only check this case reaches is the data block's length.
  shortData.data.resize(4);
  shortData.relocs.clear();
  const Case cases[] = {
      {"missing library", Image().call("!Xnosuchlibrary.dll!Anything").exitWith(42).ret(),
       "a necessary shared library nosuchlibrary.dll could not be found"},
      {"missing routine", Image().call("!Xkernel32.dll!NoSuchRoutineHere").exitWith(42).ret(),
       "the routine NoSuchRoutineHere could not be found in the shared library kernel32.dll"},
      {"chain outside", chainOutside, "a call of RuntimeRun at code offset 0x10000 lies outside the code block"},
      {"relocation past the data", relocPast, "relocation opcode 1 (0x4000) runs past the end of the data block"},
      {"entry outside the code", entryOutside, "its entry point lies outside its code block"},
      {"data too short", shortData, "its data block is too short to hold the entry point"},
  };
  for (const Case& c : cases) {
    writeDevelopmentFiles(c.image);
    Outcome r = runDevelopment();
    // A refused image shows one message and ends with 0, never reaching the exit call with 42.
    EXPECT_EQ(r.exitCode, 0u) << c.what;
    EXPECT_EQ(r.err, std::string("MessageBox \"Message\": The application could not be loaded because ") + c.reason +
                         ".\n")
        << c.what;
  }
}

TEST_F(Loader, TruncatedPackedImagesAreRefused) {
  Bytes image = exitingImage(42).packed();
  // Dropping the last byte leaves the 2-byte relocation stream one byte short.
  image.resize(image.size() - 1);
  Outcome r = run(writePacked(image));
  EXPECT_EQ(r.exitCode, 0u);
  EXPECT_EQ(r.err,
            "MessageBox \"Message\": The application could not be loaded because its relocation stream (2 bytes) "
            "runs past the end of the file.\n");
}

TEST_F(Loader, AMissingDevelopmentFileIsNamed) {
  writeDevelopmentFiles(exitingImage(42));
  DeleteFileA((dir + "data2.dat").c_str());
  Outcome r = runDevelopment();
  EXPECT_EQ(r.exitCode, 0u);
  EXPECT_EQ(r.err,
            "MessageBox \"Message\": The application could not be loaded because the file data2.dat could not be "
            "opened.\n");
}

TEST_F(Loader, CallingANameNoSlotCarriesIsAFailedAssertion) {
  // Cancel is the box's default button: the process ends before the exit call.
  writeDevelopmentFiles(Image().call("NoSuchService").exitWith(42).ret());
  Outcome r = runDevelopment();
  EXPECT_EQ(r.exitCode, 0u);
  EXPECT_NE(r.err.find("Failed Assertion: 4\\n"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("NoSuchService (no such service) : 0"), std::string::npos) << r.err;
}

TEST_F(Loader, CallingAnUnbuiltServiceIsAFailedAssertion) {
  std::ifstream status(here() + "services-status.txt");
  std::string line, missing;
  while (std::getline(status, line))
    if (line.rfind("missing: ", 0) == 0) missing = line.substr(9, line.find(',') - 9);
  if (missing.empty()) GTEST_SKIP() << "every service is built";
  writeDevelopmentFiles(Image().call(missing).exitWith(42).ret());
  Outcome r = runDevelopment();
  EXPECT_EQ(r.exitCode, 0u);
  EXPECT_NE(r.err.find(missing + " (not built yet) : 0"), std::string::npos) << r.err;
}

}  // namespace

namespace {

TEST_F(Loader, ProcessFrameServicesRunAndQuitEndsTheProcess) {
  // With no window open, ApplicationQuit closes nothing, meets no refusal
  // and ends the process: the exit call after it never runs.
  writeDevelopmentFiles(
      Image().call("DisableAutoWaitCursor").call("RuntimeBackgroundTask").call("ApplicationQuit").exitWith(42).ret());
  Outcome r = runDevelopment();
  EXPECT_EQ(r.exitCode, 0u);
  EXPECT_EQ(r.err, "");
}

}  // namespace
