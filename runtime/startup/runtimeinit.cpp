#include "startup/runtimeinit.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "base/assertion.h"
#include "base/platform.h"
#include "base/process.h"
#include "base/tasks.h"
#include "files/folderitem.h"
#include "objects/builtins.h"
#include "objects/classlist.h"
#include "objects/exceptions.h"
#include "objects/hooks.h"
#include "objects/imagedata.h"
#include "objects/messages.h"
#include "objects/objectclasses.h"
#include "startup/subsystems.h"
#include "text/datastream.h"
#include "text/memorystream.h"

namespace zv {

namespace {

StartupHooks hooks;
Settings imageSettings;
std::vector<Object*> projectTable;
Object* application;
double initSeconds;

void readSettings(const uint8_t* bytes, uint32_t length) {
  MemoryStream s(bytes, int32_t(length));
  auto word = [&](uint32_t& v) {
    uint8_t b[4];
    if (!readBytes(s, b, 4)) return false;
    v = uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3];
    return true;
  };
  Settings& out = imageSettings;
  uint32_t language = 0;
  int32_t count = 0;
  bool ok = readBytes(s, &out.fileTypeCode, 1) && word(out.word) && word(language) && readCount(s, &count) &&
            count >= 0 && count <= int32_t(length);
  for (int32_t i = 0; ok && i < count; ++i) {
    FileType t{};
    ok = readString(s, &t.name) && readString(s, &t.creator) && readString(s, &t.macType) &&
         readString(s, &t.extension);
    out.fileTypes.push_back(t);
  }
  ok = ok && readCount(s, &count) && count >= 0 && count <= int32_t(length);
  for (int32_t i = 0; ok && i < count; ++i) {
    STRING m = nullptr;
    ok = readString(s, &m);
    out.messages.push_back(m);
  }
  uint8_t mdi = 0;
  ok = ok && readBytes(s, &mdi, 1) && readString(s, &out.title);
  if (!ok) imageDamaged("its settings end early");
  out.mdi = mdi != 0;
  out.languageCode = int32_t(language);
  out.charset = charsetForLanguage(out.languageCode);
  setMessages(out.messages.data(), int32_t(out.messages.size()));
}

void readProjectItem(int32_t item, uint32_t address) {
  ImageReader r{address, "a project item"};
  const uint32_t kind = r.word();
  auto block = [&](uint32_t& length) {
    length = r.word();
    if (!inImageData(r.at, length)) imageDamaged("project item %d runs past the end of the data block", item);
    return reinterpret_cast<const uint8_t*>(uintptr_t(r.at));
  };
  uint32_t length = 0;
  Object* made = nullptr;
  switch (kind) {
    case 1: {
      const uint32_t word = r.word();
      if (hooks.makePicture) made = hooks.makePicture(word, reinterpret_cast<const uint8_t*>(uintptr_t(r.at)));
      break;
    }
    case 2: {
      const uint8_t* description = block(length);
      if (hooks.buildMenuBar) hooks.buildMenuBar(description, length);
      break;
    }
    case 3: {
      const uint8_t* data = block(length);
      if (hooks.makeMovie) made = hooks.makeMovie(data, length);
      break;
    }
    case 4: {
      // A list of (next, word, text) nodes that nothing reads: walked to its end.
      uint32_t node = r.word();
      for (uint32_t steps = 0; node; ++steps) {
        if (!inImageData(node, 12) || steps > 0x100000) imageDamaged("the list of project item %d is damaged", item);
        std::memcpy(&node, reinterpret_cast<const void*>(uintptr_t(node)), 4);
      }
      const uint8_t* stream = block(length);
      readSettings(stream, length);
      break;
    }
    case 5: {
      const int32_t number = int32_t(r.word());
      const uint32_t variable = r.word();
      if (!inImageData(variable, 4)) imageDamaged("project item %d names a variable outside the data block", item);
      Object* o = RuntimeNewObject(number);
      std::memcpy(reinterpret_cast<void*>(uintptr_t(variable)), &o, 4);
      break;
    }
    case 6: {
      const uint8_t* data = block(length);
      if (hooks.makeSound) made = hooks.makeSound(data, length);
      break;
    }
    case 7:
    case 8: {
      const uint32_t word = r.word();
      if (hooks.makeWordItem) made = hooks.makeWordItem(int(kind), word);
      break;
    }
    case 9: {
      const int32_t resource = int32_t(r.word());
      if (hooks.makeCursor) made = hooks.makeCursor(resource);
      break;
    }
    case 10: {
      r.word();  // length
      const uint32_t text = r.word();
      const uint32_t a = r.word(), b = r.word();
      STRING name = nullptr;
      if (text) {
        uint32_t n = 0;
        while (inImageData(text + n, 1) && *reinterpret_cast<const char*>(uintptr_t(text + n))) ++n;
        if (!inImageData(text + n, 1)) imageDamaged("project item %d has a name without its end", item);
        name = stringMake(reinterpret_cast<const char*>(uintptr_t(text)), int32_t(n));
      }
      if (hooks.makeDatabaseItem) made = hooks.makeDatabaseItem(name, a, b);
      stringUnlock(name);
      break;
    }
    default:
      failedAssertion(3, 3, "", 0);
      return;
  }
  projectTable[size_t(item)] = made;
}

void callOpenDocuments(void* handler) {
  Object* item = createObject(builtinClass("FolderItem"));
  auto* folder = reinterpret_cast<FolderItem*>(item);
  folder->hasPath = 1;
  for (const std::string& path : splitCommandLine(commandLine())) {
    STRING p = stringMake(path.data(), int32_t(path.size()));
    stringAssign(folder->path, p);
    stringUnlock(p);
    callHandler(handler, application, item);
  }
  unlockObject(item);
}

}  // namespace

StartupHooks& startupHooks() { return hooks; }
const Settings& settings() { return imageSettings; }

int32_t charsetForLanguage(int32_t code) {
  switch (code) {
    case 13: return 128;
    case 21: return 136;
    case 12: return 177;
    case 14: return 178;
    case 16: return 161;
    case 19: return 162;
    case 24: return 222;
    case 34: return 204;
    default: return 1;
  }
}

Object* projectObject(int32_t item) {
  return item >= 1 && size_t(item) < projectTable.size() ? projectTable[size_t(item)] : nullptr;
}
Object* applicationObject() { return application; }
double runtimeInitSeconds() { return initSeconds; }

std::vector<std::string> splitCommandLine(const char* line) {
  std::vector<std::string> items;
  const char* p = line ? line : "";
  while (*p) {
    if (*p == ' ') {
      ++p;
      continue;
    }
    const char* start;
    if (*p == '"') {
      start = ++p;
      while (*p && *p != '"') ++p;
      items.emplace_back(start, p);
      if (*p) ++p;
    } else {
      start = p;
      while (*p && *p != ' ') ++p;
      items.emplace_back(start, p);
    }
  }
  return items;
}

bool readClassList(uint32_t classList, std::string& error) {
  try {
    ImageReader list{classList, "the class list"};
    ClassRecord* appClass = bindImageClasses(list);
    const int32_t m = list.count(4);
    projectTable.assign(size_t(m) + 1, nullptr);
    for (int32_t item = 1; item <= m; ++item) {
      const uint32_t address = list.word();
      if (address) readProjectItem(item, address);
    }
    if (imageSettings.mdi && hooks.createMdiFrame) hooks.createMdiFrame(imageSettings.title);
    application = createObject(appClass);
    return true;
  } catch (const ImageDamaged& d) {
    error = d.reason;
    return false;
  }
}

}  // namespace zv

using namespace zv;

extern "C" void RuntimeInit(uint32_t classList) {
  const double start = sys::preciseSeconds();
  if (hooks.beforeClasses) hooks.beforeClasses();
  installBuiltinClasses();
  if (hooks.installPlugins) hooks.installPlugins();
  volatile char here = 0;
  setMainStackLimit(reinterpret_cast<uintptr_t>(&here) - 0xE0000);
  if (hooks.resolveDeferredImports) hooks.resolveDeferredImports();
  std::string error;
  if (!readClassList(classList, error)) {
    sys::showMessage(("The application could not be started because " + error + ".").c_str());
    destroyExitList();
    sys::endProcess();
  }
  if (void* open = findEventHandler(application, events::Application_Open)) callHandler(open, application);
  void* openDocument = findEventHandler(application, events::Application_OpenDocument);
  const bool documents = openDocument && !splitCommandLine(commandLine()).empty();
  if (documents) callOpenDocuments(openDocument);
  if (imageSettings.mdi && hooks.finishMdiFrame) hooks.finishMdiFrame();
  if (!documents) ApplicationNewDocument(application);
  initSeconds = sys::preciseSeconds() - start;
}

extern "C" Object* RuntimeProjectObject(int32_t item) {
  Object* o = projectObject(item);
  lockObject(o);
  return o;
}

extern "C" Object* RuntimePictureReference(int32_t item) { return RuntimeProjectObject(item); }

extern "C" void ApplicationNewDocument(Object* app) {
  if (void* h = findEventHandler(app, events::Application_NewDocument)) callHandler(h, app);
}

extern "C" void ApplicationOpenDocument(Object* app, Object* item) {
  if (void* h = findEventHandler(app, events::Application_OpenDocument)) callHandler(h, app, item);
}
