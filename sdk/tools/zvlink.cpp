// zvlink: links i686 COFF objects into an application image.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "coff.h"
#include "linker.h"
#include "resources.h"

using namespace zv::sdk;

// Usage errors exit with 2, and failures while reading, linking or writing exit with 1 through
// fail.
static int usage() {
  std::fputs(
      "usage: zvlink [-o IMAGE] [--dev DIR] [--entry NAME] [--classes NAME]\n"
      "              [--resource FILE]... [--cursor FILE]... OBJECT...\n"
      "  -o IMAGE         write the single image file that zvpack takes\n"
      "  --dev DIR        write the development layout (code1.dat, code2.dat, data1.dat,\n"
      "                   data2.dat and, with resources, data3.dat) into DIR\n"
      "  --entry NAME     the entry point's C name (default ZvMain): data word 0\n"
      "  --classes NAME   the class list's C name (default ZvClassList): data word 1\n"
      "  --resource FILE  append FILE as the next resource item (numbered from 1)\n"
      "  --cursor FILE    append a cursor item made from its text form\n",
      stderr);
  return 2;
}

static int fail(const std::string& message) {
  std::fprintf(stderr, "zvlink: %s\n", message.c_str());
  return 1;
}

int main(int argc, char** argv) {
  std::string imagePath, devDir, error;
  LinkOptions options;
  std::vector<std::string> objectPaths;
  std::vector<Bytes> items;
  bool resources = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // This consumes the option's argument and moves i past it. It returns false when the option is
    // the last word on the command line.
    auto value = [&](std::string& to) {
      if (i + 1 >= argc) return false;
      to = argv[++i];
      return true;
    };
    std::string file;
    if (a == "-o") {
      if (!value(imagePath)) return usage();
    } else if (a == "--dev") {
      if (!value(devDir)) return usage();
    } else if (a == "--entry") {
      if (!value(options.entry)) return usage();
    } else if (a == "--classes") {
      if (!value(options.classList)) return usage();
    } else if (a == "--resource" || a == "--cursor") {
      if (!value(file)) return usage();
      Bytes item;
      if (!readFile(file, item, error)) return fail(error);
      // The text is copied into a string before the call, so item can serve as both input and
      // output: the file's text becomes the 68-byte cursor item.
      if (a == "--cursor" && !cursorFromText(std::string(item.begin(), item.end()), item, error))
        return fail(file + ": " + error);
      // Items are numbered by their order on the command line, with --resource and --cursor files
      // interleaved as given.
      items.push_back(std::move(item));
      resources = true;
    } else if (!a.empty() && a[0] == '-') {
      return usage();
    } else {
      objectPaths.push_back(a);
    }
  }
  // At least one object and at least one output are required. When both -o and --dev are given,
  // both outputs are written.
  if (objectPaths.empty() || (imagePath.empty() && devDir.empty())) return usage();

  std::vector<coff::Object> objects(objectPaths.size());
  for (size_t i = 0; i < objects.size(); ++i) {
    objects[i].path = objectPaths[i];
    if (!readFile(objectPaths[i], objects[i].bytes, error) || !coff::parse(objects[i], error)) return fail(error);
  }
  Image image;
  // The COFF objects are linked only after every object has been read and parsed, and the first
  // failure stops the tool.
  if (!linkObjects(objects, options, image, error)) return fail(error);
  // Without any --resource or --cursor option, the image has no resource block at all rather than
  // an empty one.
  if (resources) {
    image.hasResources = true;
    image.resources = writeResourceBlock(items);
  }
  if (!imagePath.empty() && !writeImageFile(imagePath, image, error)) return fail(error);
  if (!devDir.empty() && !writeDevelopment(devDir, image, error)) return fail(error);
  return 0;
}
