// zvdump: prints what an application image holds.
#include <cstdio>
#include <string>

#include "dump.h"

using namespace zv::sdk;

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: zvdump IMAGE   (an image file, a development folder or a packed executable)\n", stderr);
    return 2;
  }
  Image image;
  Form form;
  std::string error, text;
  // The image may come from an image file, a development folder or a packed executable, and form
  // records which one it was.
  if (!loadImage(argv[1], image, form, error)) {
    std::fprintf(stderr, "zvdump: %s\n", error.c_str());
    return 1;
  }
  // Reaching this line means the image loaded but its contents do not hold together.
  if (!dumpImage(image, text, error)) {
    std::fprintf(stderr, "zvdump: %s: the image is malformed: %s\n", argv[1], error.c_str());
    return 1;
  }
  // The list is indexed by int(form), so its order must follow the Form enumerators.
  static const char* const forms[] = {"development layout", "image file", "packed executable"};
  std::printf("%s: %s\n%s", argv[1], forms[int(form)], text.c_str());
  return 0;
}
