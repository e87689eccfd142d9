/*
 * Checks the platform-independent drag-and-drop rules: which pane under a point receives a drop,
 * how accept lists collect type names, how another program's offer (built by hand through
 * HandOffer) becomes a drag item holding only accepted text and files, how an item of the image's
 * own drag is shifted to where the cursor took it, and how deliverDrop raises DropObject on the
 * receiver. Each test runs on a fresh Window1 subclass of Window with a RuntimeViewWindow over it.
 * TearDown compares the live object count with the one taken in SetUp, so each test must unlock
 * every object it creates or is handed.
 */
#include "ui/dragdrop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "clipboard/clipboardclasses.h"
#include "clipboard/foreigndata.h"
#include "files/fileclasses.h"
#include "files/filetypes.h"
#include "files/folderitem.h"
#include "graphics/graphicsclasses.h"
#include "objects/builtins.h"
#include "objects/objectclasses.h"
#include "ui/runtimeview.h"
#include "ui/uiclasses.h"
#include "values/valueclasses.h"

namespace zv {
namespace {

// Lines written by the DropObject handlers below, in the order the drops arrive; SetUp clears it.
std::vector<std::string> dropped;

// Takes over the reference a string getter hands back: the text is copied out and the string
// unlocked.
std::string textOf(STRING s) {
  std::string out(stringCView(s), size_t(stringLength(s)));
  stringUnlock(s);
  return out;
}

// DropObject handler for Window1: records the item's text after the word "window".
extern "C" uint32_t onWindowDrop(Object*, Object* item) {
  auto* d = reinterpret_cast<DragItemObject*>(item);
  dropped.push_back("window " + textOf(dragItemTextGetter(d, 0)));
  return 0;
}
// DropObject handler for Field1 controls: records the control's name before the item's text, so
// the test can tell which receiver got which drop.
extern "C" uint32_t onControlDrop(Object* o, Object* item) {
  auto* d = reinterpret_cast<DragItemObject*>(item);
  dropped.push_back(std::string(stringCView(reinterpret_cast<ControlObject*>(o)->name)) + " " +
                    textOf(dragItemTextGetter(d, 0)));
  return 0;
}

// What another program's data object offers, made by hand.
class HandOffer final : public DropOffer {
 public:
  std::vector<uint32_t> formats() override { return offered; }
  bool text(std::string& out) override {
    if (!textFetches) return false;
    out = plainText;
    return true;
  }
  bool files(std::vector<std::string>& out) override {
    out = paths;
    return true;
  }
  std::vector<uint32_t> offered;
  std::string plainText;
  // When false, text() fails, as it would for a data object whose text block cannot be read.
  bool textFetches = true;
  std::vector<std::string> paths;
};

class DragDrop : public ::testing::Test {
 protected:
  void SetUp() override {
    installClassTables({objectClasses(), valueClasses(), graphicsClasses(), fileClasses(), clipboardClasses(),
                        uiClasses()});
    dropped.clear();
    live = liveObjectCount();
    // A subclass of Window with no fields of its own, so it takes its parent's instance size.
    windowClass = newClassRecord();
    windowClass->name = stringFromText("Window1");
    windowClass->super = builtinClass("Window");
    windowClass->instanceSize = windowClass->super->instanceSize;
    w = reinterpret_cast<WindowObject*>(createObject(windowClass));
    // An empty control collection; the panes below are made directly, not through controls.
    w->controls = reinterpret_cast<CollectionObject*>(createObject(builtinClass("Collection")));
    // Top 50, left 100: the owner position that drag items of this window report as ownerLeft 100
    // and ownerTop 50.
    w->bounds = {50, 100, 350, 500};
    view = new RuntimeViewWindow(w, w->bounds, 0, false);
    // The client area in top, left, bottom, right order: 400 wide and 300 high; the points below
    // are given as (x, y) within it.
    view->rect = {0, 0, 300, 400};
    // Kind names that accepted file drops are matched against, with their extensions; TextFile
    // matches .txt and .text.
    setFileTypes({{"TextFile", "", "TEXT", ".txt;.text"}, {"JPEG", "", "JPEG", ".jpg"}});
  }
  void TearDown() override {
    setFileTypes({});
    if (w->view) w->view->close();
    // Panes made by pane() are released here, after the window's view is closed.
    for (SubPane* p : panes) p->release();
    unlockObject(&w->header);
    // Every object made during a test must be gone again, including items handed to deliverDrop.
    EXPECT_EQ(liveObjectCount(), live) << "objects left alive";
  }

  // Makes a sub-pane under parent, lets it take the data type when one is given, and keeps it for
  // release in TearDown.
  SubPane* pane(SubPane* parent, Rect16 r, const char* accepts = nullptr) {
    auto* p = new SubPane(parent, 0, r);
    if (accepts) acceptDataType(p, accepts);
    panes.push_back(p);
    return p;
  }

  int32_t live = 0;
  ClassRecord* windowClass = nullptr;
  WindowObject* w = nullptr;
  RuntimeViewWindow* view = nullptr;
  std::vector<SubPane*> panes;
};

TEST_F(DragDrop, TheDeepestAcceptingPaneUnderThePointReceives) {
  SubPane* outer = pane(view, {10, 10, 200, 200}, "TEXT");
  SubPane* nested = pane(outer, {50, 50, 100, 100}, "PICT");
  SubPane* refusing = pane(outer, {120, 120, 180, 180});
  SubPane* deeper = pane(refusing, {130, 130, 140, 140}, "ZVDT");
  SubPane* hidden = pane(view, {250, 10, 290, 100}, "TEXT");
  hidden->setVisible(false);
  SubPane* disabled = pane(view, {250, 200, 290, 300}, "TEXT");
  disabled->enabled = false;
  // Flat siblings, as controls inside a canvas lie: the later one is on top.
  SubPane* canvas = pane(view, {210, 210, 240, 390}, "TEXT");
  SubPane* onCanvas = pane(view, {215, 215, 235, 250}, "TEXT");
  SubPane* refusingOnCanvas = pane(view, {215, 300, 235, 350});

  struct Case {
    int32_t x, y;
    SubPane* receiver;
  } cases[] = {
      {60, 60, nested},        {20, 20, outer},   {125, 125, outer},   {135, 135, deeper},
      {20, 260, nullptr},      {250, 260, nullptr}, {220, 220, onCanvas}, {320, 220, canvas},
      {395, 295, nullptr},
  };
  // (125, 125) lies in refusing but not in deeper, so the drop falls through to outer. (20, 260)
  // lies in the hidden pane and (250, 260) in the disabled one; neither receives, nor does the
  // view, which accepts nothing yet. (320, 220) lies on refusingOnCanvas, which accepts nothing,
  // so the canvas beneath receives. (395, 295) is inside the view only.
  for (const Case& c : cases)
    EXPECT_EQ(findReceiver(view, c.x, c.y), c.receiver) << c.x << "," << c.y;
  (void)refusingOnCanvas;

  // A window with an accepted type takes what no child takes.
  formAcceptFileDrop(w, stringFromText("JPEG"));
  // The hidden pane is passed over, so the view itself now receives at (20, 260), while a child
  // that accepts still wins at (60, 60).
  EXPECT_EQ(findReceiver(view, 20, 260), view);
  EXPECT_EQ(findReceiver(view, 60, 60), nested);
}

TEST_F(DragDrop, AcceptListsHoldEachNameOnce) {
  STRING data = stringFromText("zvdt"), upper = stringFromText("ZVDT"), kind = stringFromText("textfile");
  formAcceptTextDrop(w);
  formAcceptPictureDrop(w);
  formAcceptTextDrop(w);
  formAcceptMacDataDrop(w, data);
  formAcceptMacDataDrop(w, upper);
  formAcceptFileDrop(w, kind);
  formAcceptFileDrop(w, nullptr);
  // Repeats are dropped: TEXT is listed once, and ZVDT counts as the zvdt already there, whose
  // spelling is kept; a null file kind adds nothing.
  EXPECT_EQ(view->acceptedDataTypes, (std::vector<std::string>{"TEXT", "PICT", "zvdt"}));
  EXPECT_EQ(view->acceptedFileTypes, (std::vector<std::string>{"textfile"}));

  // Controls without a pane, and windows without a view, take nothing.
  auto* c = reinterpret_cast<ControlObject*>(createObject(builtinClass("RectControl")));
  // While the control has no pane these two calls change nothing.
  controlAcceptTextDrop(c);
  controlAcceptFileDrop(c, kind);
  c->pane = pane(view, {0, 0, 10, 10});
  controlAcceptMacDataDrop(c, data);
  controlAcceptPictureDrop(c);
  // Only the two calls made after the pane was set are listed, in call order.
  EXPECT_EQ(c->pane->acceptedDataTypes, (std::vector<std::string>{"zvdt", "PICT"}));
  unlockObject(&c->header);
  // A null window is ignored.
  formAcceptTextDrop(nullptr);
  stringUnlock(data);
  stringUnlock(upper);
  stringUnlock(kind);
}

TEST_F(DragDrop, OnlyAcceptedFileTypesComeThrough) {
  STRING kind = stringFromText("textfile");  // names compare as names
  // textfile matches the TextFile kind, whose extensions are .txt and .text.
  formAcceptFileDrop(w, kind);
  stringUnlock(kind);
  HandOffer offer;
  offer.offered = {kFormatFileDrop};
  // photo.jpg is a JPEG, which is not accepted; notes.TXT matches .txt regardless of case; C:\txt
  // has no extension at all. One item results.
  offer.paths = {"C:\\photo.jpg", "C:\\notes.TXT", "C:\\txt"};
  DragItemObject* d = droppedFromOffer(view, offer, 70, 80);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->itemCount, 1);
  ASSERT_TRUE(DragItemFolderItemAvailable(d));
  auto* f = reinterpret_cast<FolderItem*>(dragItemFolderItemGetter(d, 0));
  EXPECT_EQ(folderItemPath(f), "C:\\notes.TXT");
  unlockObject(&f->header);
  EXPECT_FALSE(DragItemNextItem(d));
  EXPECT_EQ(dragItemDropLeft(d, 0), 70);
  EXPECT_EQ(dragItemDropTop(d, 0), 80);
  unlockObject(&d->header);

  offer.paths = {"C:\\photo.jpg"};
  // With no accepted file left there is nothing to deliver, and no item is made.
  EXPECT_EQ(droppedFromOffer(view, offer, 0, 0), nullptr);
}

TEST_F(DragDrop, ForeignTextGetsASquareAtTheCursorAndOtherFormatsArePassedOver) {
  formAcceptTextDrop(w);
  acceptFileType(view, "JPEG");
  HandOffer offer;
  // Unicode text (13) and a locale (16) share bits with text and folder
  // items in the runtime's own numbering; from another program they are
  // neither.
  offer.offered = {kFormatUnicodeText, kFormatText, kFormatLocale, kFormatFileDrop};
  offer.plainText = "dropped";
  offer.paths = {"C:\\a.jpg", "C:\\b.doc", "C:\\c.jpg"};
  // Three items: the plain text first, then a.jpg and c.jpg; b.doc matches no accepted type.
  DragItemObject* d = droppedFromOffer(view, offer, 5, 6);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->itemCount, 3);
  EXPECT_EQ(textOf(dragItemTextGetter(d, 0)), "dropped");
  EXPECT_FALSE(DragItemFolderItemAvailable(d));
  EXPECT_EQ(dragItemDropLeft(d, 0), 5);
  EXPECT_EQ(dragItemDropTop(d, 0), 6);
  // Text from another program has no rectangle of its own, so it gets a kForeignDropSize square
  // with its corner at the cursor.
  EXPECT_EQ(dragItemDropWidth(d, 0), kForeignDropSize);
  EXPECT_EQ(dragItemDropHeight(d, 0), kForeignDropSize);
  std::vector<std::string> paths;
  // DragItemNextItem moves on and returns false after the last item, so this loop visits only the
  // file items.
  while (DragItemNextItem(d)) {
    EXPECT_FALSE(DragItemTextAvailable(d));
    auto* f = reinterpret_cast<FolderItem*>(dragItemFolderItemGetter(d, 0));
    paths.push_back(folderItemPath(f));
    unlockObject(&f->header);
  }
  EXPECT_EQ(paths, (std::vector<std::string>{"C:\\a.jpg", "C:\\c.jpg"}));
  unlockObject(&d->header);

  offer.offered = {kFormatUnicodeText, kFormatLocale};
  // Neither Unicode text nor a locale is read, so an offer of only these makes no item.
  EXPECT_EQ(droppedFromOffer(view, offer, 0, 0), nullptr);
}

TEST_F(DragDrop, TextThatCannotBeFetchedDeliversNothing) {
  HandOffer offer;
  offer.offered = {kFormatFileDrop, kFormatText};
  offer.paths = {"C:\\a.txt"};
  offer.textFetches = false;
  acceptFileType(view, "TextFile");
  // The file alone would be accepted, yet offered text that fails to arrive makes the whole drop
  // deliver nothing.
  EXPECT_EQ(droppedFromOffer(view, offer, 0, 0), nullptr);
}

TEST_F(DragDrop, TheImagesOwnDragArrivesWhereTheCursorTookIt) {
  // The owner's client area lies at (100, 50) on the screen; its drag
  // rectangle at (10, 20) in it.  The cursor went from (120, 70) to
  // (300, 200): the rectangle's corner is now at (100 + 10 + 180, 50 + 20
  // + 130) = (290, 200) on the screen, which is (90, 100) in a window whose
  // client area lies at (200, 100).
  DragItemObject* src = formNewDragItem(w, 10, 20, 30, 40);
  EXPECT_EQ(src->ownerLeft, 100);
  EXPECT_EQ(src->ownerTop, 50);
  STRING s = stringFromText("mine");
  dragItemTextSetter(src, 0, s);
  stringUnlock(s);
  // A running drag with no data object, begun with the cursor at (120, 70).
  const RunningDrag drag{src, nullptr, 120, 70};
  const DropShift shift = ownDropShift(src, drag, 300, 200, 200, 100);
  DragItemObject* d = droppedFromOwnDrag(src, shift.dx, shift.dy);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(dragItemDropLeft(d, 0), 90);
  EXPECT_EQ(dragItemDropTop(d, 0), 100);
  EXPECT_EQ(dragItemDropWidth(d, 0), 30);
  EXPECT_EQ(dragItemDropHeight(d, 0), 40);
  // The rectangle at its new place as left, top, right, bottom: corner (90, 100) plus the 30 by 40
  // size.
  EXPECT_EQ(draggedRect(src, drag, 300, 200, 200, 100), (Rect32{90, 100, 120, 140}));
  EXPECT_EQ(textOf(dragItemTextGetter(d, 0)), "mine");
  unlockObject(&d->header);
  unlockObject(&src->header);

  // An empty drag item delivers nothing.
  DragItemObject* empty = formNewDragItem(w, 0, 0, 1, 1);
  // An item with no text, picture or folder item set yields no dropped item.
  EXPECT_EQ(droppedFromOwnDrag(empty, 0, 0), nullptr);
  unlockObject(&empty->header);
}

TEST_F(DragDrop, ControlDragItemsTakeTheirWindowsPlace) {
  auto* c = reinterpret_cast<ControlObject*>(createObject(builtinClass("RectControl")));
  c->window = w;
  // Left 1, top 2, width -3, height 4.
  DragItemObject* d = controlNewDragItem(c, 1, 2, -3, 4);
  EXPECT_EQ(d->ownerLeft, 100);
  EXPECT_EQ(d->ownerTop, 50);
  EXPECT_EQ(d->currentItem, 0);
  EXPECT_EQ(d->dragRight, 1);  // a negative width is none
  // Bottom is top 2 plus height 4.
  EXPECT_EQ(d->dragBottom, 6);
  unlockObject(&d->header);
  unlockObject(&c->header);
}

TEST_F(DragDrop, DeliveringRaisesDropObjectOnTheReceiverAndLetsGoOfTheItem) {
  addEventHandler(windowClass, stringFromText("DropObject"), 0, reinterpret_cast<void*>(onWindowDrop));
  ClassRecord* controlClass = newClassRecord();
  controlClass->name = stringFromText("Field1");
  controlClass->super = builtinClass("RectControl");
  controlClass->instanceSize = controlClass->super->instanceSize;
  addEventHandler(controlClass, stringFromText("DropObject"), 0, reinterpret_cast<void*>(onControlDrop));
  auto* c = reinterpret_cast<ControlObject*>(createObject(controlClass));
  c->name = stringFromText("Field1");
  c->window = w;
  c->pane = pane(view, {10, 10, 50, 50}, "TEXT");
  // Lets a drop delivered to this pane reach Field1's own DropObject handler, as the expected
  // "Field1 hello" shows.
  c->pane->layoutHook = new ControlEventBridge(c);
  formAcceptTextDrop(w);

  HandOffer offer;
  offer.offered = {kFormatText};
  offer.plainText = "hello";
  // (20, 20) lies on Field1's pane; (100, 100) lies on no pane, so the view of the window, which
  // accepts text, receives.
  for (auto [x, y] : {std::pair{20, 20}, std::pair{100, 100}}) {
    SubPane* receiver = findReceiver(view, x, y);
    // deliverDrop takes over the item's reference; nothing here unlocks it, and TearDown's object
    // count would fail if it stayed alive.
    deliverDrop(receiver, droppedFromOffer(receiver, offer, x, y));
  }
  EXPECT_EQ(dropped, (std::vector<std::string>{"Field1 hello", "window hello"}));
  unlockObject(&c->header);
}

}  // namespace
}  // namespace zv
