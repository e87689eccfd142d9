/*
 * Starts an image. RuntimeInit sets up the built-in classes, reads the image's class list and
 * project items from the data block, creates the application object and sends its opening events.
 * readClassList reads the descriptors in one pass and links super classes by number in a second.
 * It then checks for loops, builds dispatch tables and reads each project item. Each item fills
 * projectTable, the settings or an image variable. Reads go through Reader, which throws Damaged
 * for anything outside the data or code block. readClassList turns that into an error text, which
 * RuntimeInit shows before ending the process.
 */
#include "objects/runtimeinit.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "assertion.h"
#include "files/folderitem.h"
#include "objects/builtins.h"
#include "objects/hooks.h"
#include "objects/imagedata.h"
#include "platform.h"
#include "process.h"
#include "tasks.h"
#include "values/datastream.h"
#include "values/memorystream.h"

namespace zv {

namespace {

StartupHooks hooks;
Settings imageSettings;
// Maps image class numbers to records; kind-1 entries point at built-in or plug-in classes that
// the image does not own.
std::vector<ClassRecord*> classTable;
std::vector<bool> imageOwned;  // kind-0 entries, by class number
// Indexed by item number from 1; slot 0 stays null, and projectObject refuses it.
std::vector<Object*> projectTable;
Object* application;
// Lowest stack address set for the main thread by RuntimeInit.
uintptr_t stackLimit;
double initSeconds;

struct Damaged {
  std::string reason;
};

[[noreturn]] void damaged(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// Formats the reason into at most 299 characters and throws it; readClassList catches it, so
// nothing after a damaged read runs.
void damaged(const char* fmt, ...) {
  char text[300];
  va_list args;
  va_start(args, fmt);
  std::vsnprintf(text, sizeof text, fmt, args);
  va_end(args);
  throw Damaged{text};
}

// Reads 32-bit words of the data block, refusing anything outside it.
struct Reader {
  uint32_t at;
  const char* what;

  // Checks the four bytes before copying them, then advances; the image address is used directly
  // as a pointer.
  uint32_t word() {
    if (!inImageData(at, 4)) damaged("%s runs past the end of the data block", what);
    uint32_t v;
    std::memcpy(&v, reinterpret_cast<const void*>(uintptr_t(at)), 4);
    at += 4;
    return v;
  }
  // Reads a count, then checks that that many elements of elementBytes fit from the current
  // position. The product is clamped to 0xFFFFFFFF, so it cannot wrap. For example, 3 elements of
  // 4 bytes check the 12 bytes after the count word.
  int32_t count(uint32_t elementBytes) {
    const uint32_t n = word();
    if (n > 0x7FFFFFFF || !inImageData(at, uint32_t(uint64_t(n) * elementBytes > 0xFFFFFFFF ? 0xFFFFFFFF
                                                                                              : n * elementBytes)))
      damaged("%s has a count (%d) larger than the data block", what, int32_t(n));
    return int32_t(n);
  }
  // A routine word must be 0 or lie inside the code block.
  uint32_t routine() {
    const uint32_t r = word();
    if (!isImageRoutine(r)) damaged("%s names a routine outside the code block", what);
    return r;
  }
  // The address of a string literal of the image; 0 for none.
  STRING literal() {
    const uint32_t a = word();
    if (a == 0) return nullptr;
    if (!inImageData(a, sizeof(StringRecord))) damaged("%s names a text outside the data block", what);
    auto* s = reinterpret_cast<StringRecord*>(uintptr_t(a));
    const uint32_t buffer = uint32_t(reinterpret_cast<uintptr_t>(s->buffer));
    // The length must not be negative, and the buffer must hold length plus 2 bytes inside the
    // data block.
    if (s->length < 0 || !inImageData(buffer, uint32_t(s->length) + 2))
      damaged("%s names a damaged text", what);
    return s;
  }
};

// Reads one kind-0 descriptor in a fixed order: size, name, super number, then a word that, if 1,
// is followed by the constructor and destructor. Next come the interface flag, interfaces,
// methods, event handlers, menu handlers and the virtual table. number is the class's own index,
// so its interfaces can only be classes read before it.
ClassRecord* readImageClass(Reader& r, int32_t number) {
  ClassRecord* c = newClassRecord();
  c->instanceSize = int32_t(r.word());
  c->name = r.literal();
  r.word();  // super: linked in the second pass
  if (r.word() == 1) {
    c->constructor = reinterpret_cast<ObjectRoutine>(uintptr_t(r.routine()));
    c->destructor = reinterpret_cast<ObjectRoutine>(uintptr_t(r.routine()));
  }
  c->isInterface = uint8_t(r.word());
  for (int32_t k = r.count(4); k > 0; --k) {
    const int32_t n = int32_t(r.word());
    if (n < 0 || n >= number || !classTable[size_t(n)] || !classTable[size_t(n)]->isInterface)
      damaged("class %d lists class %d as an interface, which is not an earlier interface", number, n);
    addInterface(c, classTable[size_t(n)]);
  }
  // An interface method has a name only, 4 bytes; a class method adds a routine, 8 bytes.
  for (int32_t k = r.count(c->isInterface ? 4 : 8); k > 0; --k) {
    STRING name = r.literal();
    void* routine = c->isInterface ? nullptr : reinterpret_cast<void*>(uintptr_t(r.routine()));
    addMethod(c, name, routine, nullptr);
  }
  // Each handler entry is an event name, a routine and a number, 12 bytes in all.
  for (int32_t k = r.count(12); k > 0; --k) {
    STRING event = r.literal();
    void* routine = reinterpret_cast<void*>(uintptr_t(r.routine()));
    addEventHandler(c, event, int32_t(r.word()), routine);
  }
  for (int32_t k = r.count(8); k > 0; --k) {
    STRING item = r.literal();
    addMenuHandler(c, item, reinterpret_cast<void*>(uintptr_t(r.routine())));
  }
  c->virtualCount = r.count(4);
  // The virtual table is used in place in the data block; the loop only checks that each entry is
  // a routine and moves the reader past it.
  c->virtualTable = reinterpret_cast<void**>(uintptr_t(r.at));
  for (int32_t k = 0; k < c->virtualCount; ++k) r.routine();
  return c;
}

// Writes to debug output the names and sizes of an image class that is smaller than its super
// class and of that super class; start-up carries on afterwards.
void reportSmallClass(const ClassRecord* c) {
  char line[400];
  sys::debugOutput("!!! RuntimeInit -- Bad class object size\n");
  std::snprintf(line, sizeof line, "\tClass Name: %s\n", stringCView(c->name));
  sys::debugOutput(line);
  std::snprintf(line, sizeof line, "\tClass Size: %d\n", c->instanceSize);
  sys::debugOutput(line);
  std::snprintf(line, sizeof line, "\tSuper Name: %s\n", stringCView(c->super->name));
  sys::debugOutput(line);
  std::snprintf(line, sizeof line, "\tSuper Size: %d\n", c->super->instanceSize);
  sys::debugOutput(line);
}

// Parses the settings stream: the file-type byte, two words, the file types, the messages, the MDI
// byte and the title. The two words are read big-endian, so bytes 00 00 00 0D give language 13. A
// count above the stream's length, or any short read, marks the image as damaged.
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
  if (!ok) damaged("its settings end early");
  out.mdi = mdi != 0;
  out.languageCode = int32_t(language);
  // The charset follows from the language code through charsetForLanguage.
  out.charset = charsetForLanguage(out.languageCode);
}

// Reads the project item at address according to its kind word and stores any object made in
// projectTable. Kinds 1 to 10 are handled; any other kind reports a failed assertion and leaves
// the slot null.
void readProjectItem(int32_t item, uint32_t address) {
  Reader r{address, "a project item"};
  const uint32_t kind = r.word();
  // A length word followed by that many bytes of the data block, returned in place.
  auto block = [&](uint32_t& length) {
    length = r.word();
    if (!inImageData(r.at, length)) damaged("project item %d runs past the end of the data block", item);
    return reinterpret_cast<const uint8_t*>(uintptr_t(r.at));
  };
  uint32_t length = 0;
  Object* made = nullptr;
  switch (kind) {
    case 1: {
      const uint32_t word = r.word();
      // The hook receives the word and the address just after it.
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
      // After 0x100000 steps the list is reported as damaged, so a looped list is not walked
      // forever.
      for (uint32_t steps = 0; node; ++steps) {
        if (!inImageData(node, 12) || steps > 0x100000) damaged("the list of project item %d is damaged", item);
        std::memcpy(&node, reinterpret_cast<const void*>(uintptr_t(node)), 4);
      }
      const uint8_t* stream = block(length);
      readSettings(stream, length);
      break;
    }
    case 5: {
      const int32_t number = int32_t(r.word());
      const uint32_t variable = r.word();
      if (!inImageData(variable, 4)) damaged("project item %d names a variable outside the data block", item);
      // Stores a new object of image class number into the image variable at variable.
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
      // Kind 10: the length word is skipped, and text is a zero-terminated name scanned byte by
      // byte while it stays inside the data block.
      r.word();  // length
      const uint32_t text = r.word();
      const uint32_t a = r.word(), b = r.word();
      STRING name = nullptr;
      if (text) {
        uint32_t n = 0;
        while (inImageData(text + n, 1) && *reinterpret_cast<const char*>(uintptr_t(text + n))) ++n;
        if (!inImageData(text + n, 1)) damaged("project item %d has a name without its end", item);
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
  // Reached only for the handled kinds; the default case returns before this.
  projectTable[size_t(item)] = made;
}

// Calls the OpenDocument handler once for each command-line item with a single FolderItem whose
// path is replaced each time, then releases that item.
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

STRING messageByIndex(int32_t index) {
  if (index < 0 || size_t(index) >= imageSettings.messages.size()) return nullptr;
  STRING m = imageSettings.messages[size_t(index)];
  stringLock(m);
  return m;
}

// Maps image language codes to charset numbers; any other code gives 1.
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

ClassRecord* imageClass(int32_t number) {
  return number >= 0 && size_t(number) < classTable.size() ? classTable[size_t(number)] : nullptr;
}
int32_t imageClassCount() { return int32_t(classTable.size()); }
Object* projectObject(int32_t item) {
  // Item numbers run from 1; 0 and anything past the table give null.
  return item >= 1 && size_t(item) < projectTable.size() ? projectTable[size_t(item)] : nullptr;
}
Object* applicationObject() { return application; }
uintptr_t mainStackLimit() { return stackLimit; }
double runtimeInitSeconds() { return initSeconds; }

// Splits on spaces. Double quotes group text that contains spaces, and an unclosed quote runs to
// the end. For example, a "b c" d gives a, then b c, then d.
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

// On success, fills classTable, projectTable and application and returns true. On damage, stores a
// reason worded to follow "because " in error and returns false.
bool readClassList(uint32_t classList, std::string& error) {
  try {
    Reader list{classList, "the class list"};
    const int32_t n = list.count(4);
    classTable.assign(size_t(n), nullptr);
    imageOwned.assign(size_t(n), false);
    std::vector<int32_t> supers(size_t(n), -1);
    for (int32_t i = 0; i < n; ++i) {
      // Each list entry is the address of a descriptor whose first word is its kind.
      Reader d{list.word(), "a class descriptor"};
      const uint32_t kind = d.word();
      if (kind == 0) {
        // Peeks past the size and name to reach the super number without moving d, because
        // readImageClass reads those words again.
        Reader peek = d;
        peek.word();
        peek.word();
        supers[size_t(i)] = int32_t(peek.word());
        classTable[size_t(i)] = readImageClass(d, i);
        imageOwned[size_t(i)] = true;
      } else if (kind == 1) {
        STRING name = d.literal();
        ClassRecord* c = findClass(name);
        if (!c && hooks.findPluginClass) c = hooks.findPluginClass(name);
        if (!c) failedAssertion(2, 2, "", 0);
        classTable[size_t(i)] = c;
      } else {
        damaged("class %d has an unknown descriptor kind %u", i, kind);
      }
    }
    // A super number may name any class, including a later one, so the links wait until every
    // record exists; -1 means no super class.
    for (int32_t i = 0; i < n; ++i) {
      const int32_t s = supers[size_t(i)];
      if (!imageOwned[size_t(i)] || s == -1) continue;
      if (s < 0 || s >= n || s == i) damaged("class %d names super class %d, which does not exist", i, s);
      ClassRecord* c = classTable[size_t(i)];
      c->super = classTable[size_t(s)];
    }
    handlersChanged();
    for (int32_t i = 0; i < n; ++i) {
      int32_t depth = 0;
      // More steps than all image and built-in classes plus one can only come from a loop.
      for (ClassRecord* c = classTable[size_t(i)]; c; c = c->super)
        if (++depth > n + kBuiltinClassCount + 1) damaged("the super classes of class %d form a loop", i);
    }
    for (int32_t i = 0; i < n; ++i) {
      ClassRecord* c = classTable[size_t(i)];
      if (imageOwned[size_t(i)] && c->super && c->instanceSize < c->super->instanceSize) reportSmallClass(c);
    }
    // Dispatch tables are built only for image-owned classes; an incomplete build is reported but
    // does not stop start-up.
    advanceDispatchGeneration();
    bool complete = true;
    for (int32_t i = 0; i < n; ++i)
      if (imageOwned[size_t(i)]) complete &= buildDispatchTables(classTable[size_t(i)]);
    if (!complete) failedAssertion(4, 4, "objects", 5745);

    ClassRecord* app = builtinClass("Application");
    ClassRecord* appClass = nullptr;
    // The last image class that derives from Application becomes the application's class; without
    // one, the built-in Application is used.
    for (int32_t i = 0; i < n; ++i)
      if (imageOwned[size_t(i)] && inheritsFrom(classTable[size_t(i)], app)) appClass = classTable[size_t(i)];

    // The project item count follows the class addresses in the same list, read by the same
    // reader.
    const int32_t m = list.count(4);
    projectTable.assign(size_t(m) + 1, nullptr);
    for (int32_t item = 1; item <= m; ++item) {
      const uint32_t address = list.word();
      // Address 0 leaves the item null.
      if (address) readProjectItem(item, address);
    }
    // The MDI frame is created after the settings item has been read and before the application
    // object exists.
    if (imageSettings.mdi && hooks.createMdiFrame) hooks.createMdiFrame(imageSettings.title);
    application = createObject(appClass ? appClass : app);
    return true;
  } catch (const Damaged& d) {
    error = d.reason;
    return false;
  }
}

}  // namespace zv

using namespace zv;

// The built-in classes are set up before the class list is read, since kind-1 entries look names
// up among them.
extern "C" void RuntimeInit(uint32_t classList) {
  const double start = sys::preciseSeconds();
  if (hooks.beforeClasses) hooks.beforeClasses();
  initBuiltinClasses();
  if (hooks.installPlugins) hooks.installPlugins();
  volatile char here = 0;
  // Records a limit 0xE0000 bytes below a local variable of this frame as the main stack's limit.
  stackLimit = reinterpret_cast<uintptr_t>(&here) - 0xE0000;
  if (hooks.resolveDeferredImports) hooks.resolveDeferredImports();
  std::string error;
  if (!readClassList(classList, error)) {
    // The reason completes the sentence, for example "... because its settings end early."
    sys::showMessage(("The application could not be started because " + error + ".").c_str());
    destroyExitList();
    sys::endProcess();
  }
  // Open runs first. If there is an OpenDocument handler and the command line has items, that
  // handler runs once for each item. Otherwise NewDocument runs, after the MDI frame is finished.
  if (void* open = findEventHandler(application, events::Application_Open)) callHandler(open, application);
  void* openDocument = findEventHandler(application, events::Application_OpenDocument);
  const bool documents = openDocument && !splitCommandLine(commandLine()).empty();
  if (documents) callOpenDocuments(openDocument);
  if (imageSettings.mdi && hooks.finishMdiFrame) hooks.finishMdiFrame();
  if (!documents) ApplicationNewDocument(application);
  initSeconds = sys::preciseSeconds() - start;
}

// An unknown class number reports a failed assertion and gives null.
extern "C" Object* RuntimeNewObject(int32_t classNumber) {
  ClassRecord* c = imageClass(classNumber);
  if (!c) {
    failedAssertion(4, 4, "RuntimeMain", 1118);
    return nullptr;
  }
  return createObject(c);
}

// Adds a reference for the caller; a null item stays null.
extern "C" Object* RuntimeProjectObject(int32_t item) {
  Object* o = projectObject(item);
  lockObject(o);
  return o;
}

extern "C" Object* RuntimePictureReference(int32_t item) { return RuntimeProjectObject(item); }

extern "C" int RuntimeObjectIsa(Object* o, int32_t classNumber) { return objectIsa(o, imageClass(classNumber)); }

// Nil passes any cast; otherwise, a class mismatch, or a class number with no class, raises
// IllegalCastException.
extern "C" void RuntimeCheckCast(Object* o, int32_t classNumber) {
  if (o && !objectIsa(o, imageClass(classNumber))) raiseNew("IllegalCastException");
}

extern "C" void RuntimeNilObject() { raiseNew("NilObjectException"); }

extern "C" void ApplicationNewDocument(Object* app) {
  if (void* h = findEventHandler(app, events::Application_NewDocument)) callHandler(h, app);
}

extern "C" void ApplicationOpenDocument(Object* app, Object* item) {
  if (void* h = findEventHandler(app, events::Application_OpenDocument)) callHandler(h, app, item);
}
