// zvpack: packs an image into a copy of the runtime, and takes it out again.
#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "imagefile.h"

using namespace zv::sdk;

static int usage() {
  std::fputs(
      "usage: zvpack RUNTIME IMAGE -o OUTPUT\n"
      "       zvpack --extract PACKED DIR\n"
      "  RUNTIME  the runtime executable (zvrt.exe), carrying no image\n"
      "  IMAGE    an image file from zvlink, a development folder, or a packed\n"
      "           executable (re-packing it onto this runtime)\n"
      "  --extract writes the four blocks and the resource block of PACKED into DIR\n"
      "           in the development layout\n",
      stderr);
  return 2;
}

static int fail(const std::string& message) {
  std::fprintf(stderr, "zvpack: %s\n", message.c_str());
  return 1;
}

int main(int argc, char** argv) {
  std::string error;
  Image image;
  Form form;
  // Extract mode is chosen only with exactly three arguments after the program name, the first
  // being --extract.
  if (argc == 4 && std::string(argv[1]) == "--extract") {
    Bytes packed;
    if (!readFile(argv[2], packed, error)) return fail(error);
    // This also rejects input that parses as another form. Such input leaves error empty, so the
    // generic text is used.
    if (!parseImageBytes(packed, image, form, error) || form != Form::kPacked)
      return fail(std::string(argv[2]) + ": " + (error.empty() ? "not a packed executable" : error));
    if (!writeDevelopment(argv[3], image, error)) return fail(error);
    // When the resources sit beside the executable, the extract still succeeds, and the note tells
    // where the running program looks for its resource block.
    if (image.resourcesBeside)
      std::fprintf(stderr, "zvpack: note: %s reads its resource block from data3.dat in its current folder\n", argv[2]);
    return 0;
  }
  // Pack mode needs exactly RUNTIME IMAGE -o OUTPUT, with -o in the third place.
  if (argc != 5 || std::string(argv[3]) != "-o") return usage();
  Bytes runtime, exe;
  if (!readFile(argv[1], runtime, error)) return fail(error);
  if (!loadImage(argv[2], image, form, error)) return fail(error);
  // The image is checked before packing, so a malformed image is refused with the loader's message
  // instead of being packed.
  if (!checkImage(image, error)) return fail(std::string(argv[2]) + ": the image is malformed: " + error);
  if (!pack(runtime, image, exe, error)) return fail(std::string(argv[1]) + ": " + error);
  // The executable bit is set only after the write has succeeded, and the result of chmod is not
  // checked.
  if (!writeFile(argv[4], exe, error)) return fail(error);
  ::chmod(argv[4], 0755);
  return 0;
}
