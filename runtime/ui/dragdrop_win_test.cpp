// The OLE side of drag and drop: a window's drop target driven directly
// with data objects made by hand, as another program's would arrive, and
// with the runtime's own data object.
#include "ui/dragdrop_win.h"

#include <shlobj.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/screenshot_win.h"
#include "clipboard/clipboardclasses.h"
#include "clipboard/foreigndata.h"
#include "files/fileclasses.h"
#include "files/filetypes.h"
#include "files/folderitem.h"
#include "graphics/graphicsclasses.h"
#include "graphics/picture.h"
#include "objects/builtins.h"
#include "objects/objectclasses.h"
#include "ui/uiclasses.h"
#include "ui/window_win.h"
#include "values/valueclasses.h"

namespace zv {
namespace {

// Lines written by dropTargetHandler, one for each item of each drop delivered.
std::vector<std::string> heard;
// The last drop's item, kept locked so a test can read it after delivery; TearDown unlocks it.
DragItemObject* lastDrop;

std::string textOf(STRING s) {
  std::string out(stringCView(s), size_t(stringLength(s)));
  stringUnlock(s);
  return out;
}

// Writes down every item of a drop: its text or its folder item's path,
// and its rectangle.
extern "C" uint32_t dropTargetHandler(Object*, Object* item) {
  auto* d = reinterpret_cast<DragItemObject*>(item);
  // The new item is locked before the old one is unlocked, so delivering the same item again never
  // drops its count to zero in between.
  lockObject(item);
  if (lastDrop) unlockObject(&lastDrop->header);
  lastDrop = d;
  // The current item is recorded first, then DragItemNextItem moves on until it returns false, so
  // every item from the current one on is heard.
  do {
    std::string what;
    if (DragItemTextAvailable(d)) what = "text " + textOf(dragItemTextGetter(d, 0));
    // A folder item replaces the text in the line when an item has both.
    if (DragItemFolderItemAvailable(d)) {
      Object* f = dragItemFolderItemGetter(d, 0);
      what = "file " + folderItemPath(reinterpret_cast<FolderItem*>(f));
      unlockObject(f);
    }
    what += " at " + std::to_string(dragItemDropLeft(d, 0)) + "," + std::to_string(dragItemDropTop(d, 0)) + " " +
            std::to_string(dragItemDropWidth(d, 0)) + "x" + std::to_string(dragItemDropHeight(d, 0));
    heard.push_back(what);
  } while (DragItemNextItem(d));
  return 0;
}

// Copies the bytes into a new movable global block, as a data object hands one over; the receiver
// frees it.
HGLOBAL globalOf(const void* bytes, size_t n) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, n);
  std::memcpy(GlobalLock(h), bytes, n);
  GlobalUnlock(h);
  return h;
}

// A data object as another program offers one: each format a block of
// global memory.
class HandMadeData final : public IDataObject {
 public:
  struct Block {
    CLIPFORMAT format;
    std::vector<uint8_t> bytes;
  };
  explicit HandMadeData(std::vector<Block> blocks) : blocks_(std::move(blocks)) {}

  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  // Never deletes: each instance lives on a test's stack, and the count serves only COM's
  // bookkeeping.
  ULONG STDMETHODCALLTYPE Release() override { return --references_; }
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
    if (IsEqualIID(riid, __uuidof(IUnknown)) || IsEqualIID(riid, __uuidof(IDataObject))) {
      *out = this;
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  HRESULT STDMETHODCALLTYPE GetData(FORMATETC* f, STGMEDIUM* m) override {
    // Counts every request, served or not, so a test can show which formats the drop target read.
    ++fetches;
    for (const Block& b : blocks_)
      if (b.format == f->cfFormat && (f->tymed & TYMED_HGLOBAL)) {
        m->tymed = TYMED_HGLOBAL;
        m->hGlobal = globalOf(b.bytes.data(), b.bytes.size());
        m->pUnkForRelease = nullptr;
        return S_OK;
      }
    return DV_E_FORMATETC;
  }
  HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD, IEnumFORMATETC** out) override {
    std::vector<FORMATETC> f;
    for (const Block& b : blocks_) f.push_back({b.format, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL});
    // SHCreateStdEnumFmtEtc copies the list, so the local vector may go when this returns.
    return SHCreateStdEnumFmtEtc(UINT(f.size()), f.data(), out);
  }
  HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }

  int fetches = 0;

 private:
  std::vector<Block> blocks_;
  ULONG references_ = 1;
};

// The string's bytes, with no terminating zero unless the string itself holds one.
std::vector<uint8_t> bytesOf(const std::string& s) { return {s.begin(), s.end()}; }

std::vector<uint8_t> wideBytes(const std::u16string& s) {
  std::vector<uint8_t> out;
  // Each UTF-16 unit as two bytes, low byte first, the layout CF_UNICODETEXT uses.
  for (char16_t u : s) out.push_back(uint8_t(u)), out.push_back(uint8_t(u >> 8));
  return out;
}

class DropTargets : public ::testing::Test {
 protected:
  void SetUp() override {
    installClassTables({objectClasses(), valueClasses(), graphicsClasses(), fileClasses(), clipboardClasses(),
                        uiClasses()});
    // Real native windows are needed, since the drop target works in the screen and client
    // coordinates of a window.
    installWin32Windows();
    heard.clear();
    setFileTypes({{"TextFile", "", "TEXT", ".txt"}});
    cls = newClassRecord();
    cls->name = stringFromText("Window1");
    cls->super = builtinClass("Window");
    cls->instanceSize = 120;
    addEventHandler(cls, stringFromText("DropObject"), 0, reinterpret_cast<void*>(dropTargetHandler));
    w = reinterpret_cast<WindowObject*>(createObject(cls));
    w->title = stringFromText("Drops");
    w->placement = -1;
    w->bounds = {100, 100, 300, 400};
    w->visible = 1;
    // Opening the window creates its native window and view and registers that window's own drop
    // target.
    openWindow(w);
    ASSERT_NE(w->view, nullptr);
    // A second drop target for the same view, driven directly by the tests rather than by the
    // system.
    target = newDropTarget(w->view);
  }
  void TearDown() override {
    // Released before the view is closed, since the target holds a reference on the window pane.
    target->Release();
    if (lastDrop) unlockObject(&lastDrop->header), lastDrop = nullptr;
    if (w->view) w->view->close();
    unlockObject(&w->header);
    setFileTypes({});
  }
  // A screen point of the window's client (x, y).
  POINTL screen(int32_t x, int32_t y) const {
    POINT p = {x, y};
    ClientToScreen(static_cast<HWND>(w->view->native), &p);
    return {p.x, p.y};
  }

  ClassRecord* cls = nullptr;
  WindowObject* w = nullptr;
  IDropTarget* target = nullptr;
};

TEST_F(DropTargets, EveryWindowRegistersADropTarget) {
  // Registering again fails as already registered, which shows openWindow registered a target.
  EXPECT_EQ(RegisterDragDrop(static_cast<HWND>(w->view->native), target), DRAGDROP_E_ALREADYREGISTERED);
}

TEST_F(DropTargets, AnotherProgramsTextAndFilesArriveInTheirOwnFormatsOnly) {
  formAcceptTextDrop(w);
  STRING kind = stringFromText("TextFile");
  formAcceptFileDrop(w, kind);
  stringUnlock(kind);
  // A CF_HDROP block listing these three paths.
  const std::vector<uint8_t> files = fileListBlock({"C:\\a.doc", "C:\\notes.txt", "C:\\b.jpg"});
  const LCID locale = 0x0411;
  // Four formats, of which only CF_TEXT and CF_HDROP are plain text and a file list.
  HandMadeData data({{CF_UNICODETEXT, wideBytes(u"wide\0")},
                     {CF_TEXT, bytesOf(std::string("plain\0", 6))},
                     {CF_LOCALE, {reinterpret_cast<const uint8_t*>(&locale), reinterpret_cast<const uint8_t*>(&locale) + 4}},
                     {CF_HDROP, files}});
  // Both copy and move are allowed, and the target narrows them to copy.
  DWORD effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
  EXPECT_EQ(target->DragEnter(&data, MK_LBUTTON, screen(30, 40), &effect), S_OK);
  EXPECT_EQ(effect, DWORD(DROPEFFECT_COPY));
  effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
  EXPECT_EQ(target->DragOver(MK_LBUTTON, screen(30, 40), &effect), S_OK);
  EXPECT_EQ(effect, DWORD(DROPEFFECT_COPY));
  effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
  EXPECT_EQ(target->Drop(&data, 0, screen(30, 40), &effect), S_OK);
  EXPECT_EQ(effect, DWORD(DROPEFFECT_COPY));
  // The text comes first; of the paths only notes.txt is a TextFile, so a.doc and b.jpg are
  // dropped. Both items are 32 by 32 at the cursor, having no rectangle of their own.
  EXPECT_EQ(heard, (std::vector<std::string>{"text plain at 30,40 32x32", "file C:\\notes.txt at 30,40 32x32"}));
  EXPECT_EQ(data.fetches, 2);  // the plain text and the file list, nothing else
}

TEST_F(DropTargets, AForeignTextBlockWithoutAZeroIsReadToItsEnd) {
  formAcceptTextDrop(w);
  // Three bytes and no zero after them.
  HandMadeData data({{CF_TEXT, bytesOf("abc")}});
  DWORD effect = DROPEFFECT_COPY;
  EXPECT_EQ(target->Drop(&data, 0, screen(1, 2), &effect), S_OK);
  ASSERT_EQ(heard.size(), 1u);
  // GlobalAlloc may round the block up; whatever lies beyond the text is
  // zero-filled by the test's allocation or cut at the block's size.
  EXPECT_EQ(heard[0].substr(0, 8), "text abc");
}

TEST_F(DropTargets, AWindowWithNoAcceptedTypesRefuses) {
  HandMadeData data({{CF_TEXT, bytesOf(std::string("x\0", 2))}});
  DWORD effect = DROPEFFECT_COPY;
  EXPECT_EQ(target->DragEnter(&data, MK_LBUTTON, screen(10, 10), &effect), S_OK);
  EXPECT_EQ(effect, DWORD(DROPEFFECT_NONE));
  effect = DROPEFFECT_COPY;
  // With no receiver anywhere, DragOver answers S_FALSE and no effect.
  EXPECT_EQ(target->DragOver(MK_LBUTTON, screen(10, 10), &effect), S_FALSE);
  effect = DROPEFFECT_COPY;
  EXPECT_EQ(target->Drop(&data, 0, screen(10, 10), &effect), S_FALSE);
  EXPECT_EQ(effect, DWORD(DROPEFFECT_NONE));
  EXPECT_TRUE(heard.empty());
  // The refusal comes before any data is read.
  EXPECT_EQ(data.fetches, 0);
}

TEST_F(DropTargets, FormatsWithTheRuntimesKindBitsAreNotTheRuntimesFromAnotherProgram) {
  formAcceptTextDrop(w);
  // 2, 4 and 16 are the kind bits of pictures, typed data and folder
  // items in the runtime's own drags.
  HandMadeData data({{2, bytesOf("b")}, {4, bytesOf("c")}, {16, bytesOf("d")}});
  DWORD effect = DROPEFFECT_COPY;
  // Nothing is delivered, so Drop answers S_FALSE.
  EXPECT_EQ(target->Drop(&data, 0, screen(10, 10), &effect), S_FALSE);
  EXPECT_TRUE(heard.empty());
}

TEST_F(DropTargets, TheRuntimesOwnDragIsKnownByItsDataObject) {
  formAcceptPictureDrop(w);
  // Item 0 at (10, 10), 20 by 30.
  DragItemObject* d = formNewDragItem(w, 10, 10, 20, 30);
  PictureObject* p = newPictureObject(2, 2);
  FolderItem* f = newFolderItem("C:\\kept.bin");
  STRING s = stringFromText("own");
  dragItemTextSetter(d, 0, s);
  dragItemPictureSetter(d, 0, &p->header);
  // Adds item 1 at (40, 10), 5 by 5, and makes it current, so the folder item set next belongs to
  // it.
  DragItemAddItem(d, 40, 10, 5, 5);
  dragItemFolderItemSetter(d, 0, &f->header);
  // Back to item 0, whose text the data object offers.
  d->currentItem = 0;
  IDataObject* data = newDragDataObject(d);
  // The cursor travels 50 right and 20 down, so item 0 lands at (60, 30) and item 1 at (90, 30),
  // each keeping its size.
  const POINTL start = screen(15, 15), end = screen(65, 35);
  // Setting the running drag by hand is what makes the target take this data object as the image's
  // own.
  runningDrag() = {d, data, start.x, start.y};

  DWORD effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;  // the effects say nothing of whose drag it is
  EXPECT_EQ(target->DragEnter(data, MK_LBUTTON, end, &effect), S_OK);
  EXPECT_EQ(target->DragOver(MK_LBUTTON, end, &effect), S_OK);
  EXPECT_EQ(target->Drop(data, 0, end, &effect), S_OK);
  runningDrag() = {};
  EXPECT_EQ(heard, (std::vector<std::string>{"text own at 60,30 20x30", "file C:\\kept.bin at 90,30 5x5"}));
  ASSERT_NE(lastDrop, nullptr);
  // The handler left the item on its last entry; rewinding reads item 0's picture.
  lastDrop->currentItem = 0;
  Object* got = dragItemPictureGetter(lastDrop, 0);
  EXPECT_EQ(got, &p->header);  // the very picture, handed over inside the process
  unlockObject(got);

  // The same data object when no drag runs is only text from outside.
  heard.clear();
  // With no running drag the object counts as someone else's: only its CF_TEXT is read, and the
  // text gets a 32 by 32 square at the cursor (65, 35).
  EXPECT_EQ(target->Drop(data, 0, end, &effect), S_OK);
  EXPECT_EQ(heard, (std::vector<std::string>{"text own at 65,35 32x32"}));

  data->Release();
  stringUnlock(s);
  unlockObject(&f->header);
  unlockObject(&p->header);
  unlockObject(&d->header);
}

TEST_F(DropTargets, TheDataObjectOffersOnlyTheCurrentItemsTextToOthers) {
  DragItemObject* d = formNewDragItem(w, 0, 0, 10, 10);
  IDataObject* data = newDragDataObject(d);
  IEnumFORMATETC* e = nullptr;
  FORMATETC f;
  ULONG got = 0;
  ASSERT_EQ(data->EnumFormatEtc(DATADIR_GET, &e), S_OK);
  // With no text the enumerator is empty from the first call.
  EXPECT_EQ(e->Next(1, &f, &got), S_FALSE);
  e->Release();

  STRING s = stringFromText(std::string("ab", 2).c_str());
  dragItemTextSetter(d, 0, s);
  stringUnlock(s);
  ASSERT_EQ(data->EnumFormatEtc(DATADIR_GET, &e), S_OK);
  ASSERT_EQ(e->Next(1, &f, &got), S_OK);
  EXPECT_EQ(f.cfFormat, CF_TEXT);
  EXPECT_EQ(e->Next(1, &f, &got), S_FALSE);
  e->Release();
  FORMATETC text = {CF_TEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  STGMEDIUM m = {};
  ASSERT_EQ(data->GetData(&text, &m), S_OK);
  // The block ends in the zero GetData adds, so it reads as a C string.
  EXPECT_EQ(std::string(static_cast<const char*>(GlobalLock(m.hGlobal))), "ab");
  GlobalUnlock(m.hGlobal);
  ReleaseStgMedium(&m);
  // Any other format is refused, whether a runtime kind number or a file list.
  for (CLIPFORMAT other : {CLIPFORMAT(2), CLIPFORMAT(3), CLIPFORMAT(CF_HDROP)}) {
    FORMATETC q = {other, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    EXPECT_EQ(data->GetData(&q, &m), DV_E_FORMATETC) << other;
  }
  data->Release();
  unlockObject(&d->header);
}

TEST_F(DropTargets, DraggingKeepsTheCallersReference) {
  DragItemObject* d = formNewDragItem(w, 0, 0, 10, 10);
  STRING s = stringFromText("drag");
  dragItemTextSetter(d, 0, s);
  stringUnlock(s);
  // The caller's count before the drag.
  const int32_t held = d->header.refCount;
  // No mouse button is down, so the drag ends at once.
  DragItemDrag(d);
  // DragItemDrag gives back exactly the lock it took.
  EXPECT_EQ(d->header.refCount, held);
  // The running drag is cleared once DoDragDrop returns.
  EXPECT_EQ(runningDrag().item, nullptr);
  EXPECT_EQ(runningDrag().dataObject, nullptr);
  unlockObject(&d->header);
}

TEST_F(DropTargets, OutlineScreenshot) {
  // Runs only when ZV_SCREENSHOT names a bitmap file to write.
  const char* file = std::getenv("ZV_SCREENSHOT");
  if (!file) GTEST_SKIP() << "set ZV_SCREENSHOT to a .bmp path";
  formAcceptTextDrop(w);
  DragItemObject* d = formNewDragItem(w, 20, 20, 120, 60);
  STRING s = stringFromText("outline");
  dragItemTextSetter(d, 0, s);
  stringUnlock(s);
  IDataObject* data = newDragDataObject(d);
  // The cursor moves 70 right and 60 down from where the drag began, so the outline is drawn away
  // from the item's own rectangle.
  const POINTL start = screen(25, 25), at = screen(95, 85);
  runningDrag() = {d, data, start.x, start.y};
  UpdateWindow(static_cast<HWND>(w->view->native));
  DWORD effect = DROPEFFECT_COPY;
  target->DragEnter(data, MK_LBUTTON, at, &effect);
  // DragOver draws the outline, since this data object is the running drag's.
  target->DragOver(MK_LBUTTON, at, &effect);
  // The display's copy of the window is brought up to date while messages
  // are fetched.
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  EXPECT_TRUE(saveScreen(file));
  // Erases the outline and forgets that the drag was the image's own.
  target->DragLeave();
  runningDrag() = {};
  data->Release();
  unlockObject(&d->header);
}

}  // namespace
}  // namespace zv
