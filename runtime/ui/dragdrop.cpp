/*
 * Records per pane which data types and file type names it accepts, and finds the pane under a
 * point that takes a drop. It builds the DragItem for a drop, either from another program's
 * DropOffer or by copying the image's own drag item. deliverDrop hands that item to the receiver's
 * dropObject and then releases it, so callers pass an item whose reference they own. One
 * RunningDrag holds the drag in progress, and ownDropShift and draggedRect use its start point to
 * place dragged items in the target window. The Accept entry points do nothing for a nil form or
 * control or one without a pane.
 */
#include "ui/dragdrop.h"

#include <algorithm>

#include "clipboard/foreigndata.h"
#include "files/filetypes.h"
#include "files/folderitem.h"
#include "text/namefold.h"
#include "ui/runtimeview.h"

namespace zv {
namespace {

// The one drag record, handed out by runningDrag.
RunningDrag running;

// Empty names and names already present under sameName are skipped, so repeated Accept calls leave
// one entry.
void addName(std::vector<std::string>& names, std::string_view name) {
  if (name.empty()) return;
  for (const std::string& n : names)
    if (sameName(n, name)) return;
  names.emplace_back(name);
}

// extensions is a ';'-separated list, and empty pieces are skipped. For "a;bc" and path "xbc", "a"
// fails, then "bc" matches the path's tail. The loop ends once start passes the end.
bool endsWithExtension(std::string_view path, std::string_view extensions) {
  for (size_t start = 0; start <= extensions.size();) {
    size_t end = extensions.find(';', start);
    if (end == std::string_view::npos) end = extensions.size();
    const std::string_view e = extensions.substr(start, end - start);
    if (!e.empty() && e.size() <= path.size() && sameName(path.substr(path.size() - e.size()), e)) return true;
    start = end + 1;
  }
  return false;
}

struct Found {
  SubPane* pane = nullptr;
  // -1 means nothing found, so any pane found at depth 0 or deeper beats it.
  int32_t depth = -1;
};

// Children are walked from last to first, and a result replaces best only when strictly deeper. So
// among equally deep finds, the later sibling wins. A deep accepting grandchild beats an accepting
// child, and p itself is taken only when no child yields a pane.
Found receiverIn(SubPane* p, int32_t x, int32_t y, int32_t depth) {
  Found best;
  for (SubPane* c = p->lastChild(); c; c = c->previousSibling) {
    if (!c->isVisible() || !c->enabled || !c->hits(x, y)) continue;
    const Found f = receiverIn(c, x, y, depth + 1);
    if (f.pane && f.depth > best.depth) best = f;
  }
  if (!best.pane && acceptsDrops(p)) best = {p, depth};
  return best;
}

// Uses the string's stored length, not a terminator.
std::string_view view(STRING s) { return {stringCView(s), size_t(stringLength(s))}; }

// Null for a nil window or one whose view is gone.
SubPane* paneOf(WindowObject* w) { return w && w->view ? static_cast<SubPane*>(w->view) : nullptr; }
SubPane* paneOf(ControlObject* c) { return c ? c->pane : nullptr; }

// Negative sizes clamp to 0: left 10, width -5 gives right 10. The owner's left and top are kept
// for ownDropShift.
DragItemObject* newDragItemAt(WindowObject* owner, int32_t left, int32_t top, int32_t width, int32_t height) {
  DragItemObject* d = newDragItem();
  if (!d) return nullptr;
  d->dragLeft = left;
  d->dragTop = top;
  d->dragRight = left + std::max(width, 0);
  d->dragBottom = top + std::max(height, 0);
  if (owner) {
    d->ownerLeft = owner->bounds.left;
    d->ownerTop = owner->bounds.top;
  }
  // The first item is dropped where the drag rectangle is let go.
  setDropRect(d, 0, d->dragLeft, d->dragTop, d->dragRight, d->dragBottom);
  return d;
}

}  // namespace

void acceptDataType(SubPane* p, std::string_view type) {
  if (p) addName(p->acceptedDataTypes, type);
}

void acceptFileType(SubPane* p, std::string_view name) {
  if (p) addName(p->acceptedFileTypes, name);
}

bool acceptsDrops(const SubPane* p) { return p && (!p->acceptedDataTypes.empty() || !p->acceptedFileTypes.empty()); }

// Each accepted name is looked up in the application's file types, and that type's extension list
// is tried against the path.
bool acceptsFile(const SubPane* p, std::string_view path) {
  if (!p) return false;
  for (const std::string& name : p->acceptedFileTypes)
    for (const FileTypeEntry& t : fileTypes())
      if (sameName(t.name, name) && endsWithExtension(path, t.extensions)) return true;
  return false;
}

SubPane* findReceiver(SubPane* window, int32_t x, int32_t y) {
  return window ? receiverIn(window, x, y, 0).pane : nullptr;
}

// Formats are read in the offer's order. A text fetch failure stops everything, while a failed
// file list only skips that format. Every item gets a kForeignDropSize square at the point: (100,
// 40) gives 100,40,132,72.
DragItemObject* droppedFromOffer(SubPane* receiver, DropOffer& offer, int32_t x, int32_t y) {
  DragItemObject* d = newDragItem();
  if (!d) return nullptr;
  d->itemCount = 0;
  bool failed = false;
  for (uint32_t format : offer.formats()) {
    if (format == kFormatText) {
      std::string text;
      if (!offer.text(text)) {
        failed = true;
        break;
      }
      if (text.empty()) continue;
      const int32_t item = d->itemCount;
      entryFor(d, item, kEntryText).bytes = std::move(text);
      setDropRect(d, item, x, y, x + kForeignDropSize, y + kForeignDropSize);
    } else if (format == kFormatFileDrop) {
      std::vector<std::string> paths;
      if (!offer.files(paths)) continue;
      for (const std::string& path : paths) {
        if (!acceptsFile(receiver, path)) continue;
        FolderItem* f = newFolderItem(path);
        if (!f) continue;
        const int32_t item = d->itemCount;
        DragEntry& e = entryFor(d, item, kEntryFolderItem);
        e.folderItem = &f->header;  // the reference newFolderItem gave
        setDropRect(d, item, x, y, x + kForeignDropSize, y + kForeignDropSize);
      }
    }
  }
  // A text failure discards any items already taken, and an item with no entries is released too.
  if (failed || !hasEntries(d)) {
    unlockObject(&d->header);
    return nullptr;
  }
  return d;
}

DragItemObject* droppedFromOwnDrag(const DragItemObject* source, int32_t dx, int32_t dy) {
  if (!hasEntries(source)) return nullptr;
  DragItemObject* d = newDragItem();
  if (!d) return nullptr;
  copyItems(d, source, dx, dy);
  return d;
}

// The item's reference is released even when there is no receiver.
void deliverDrop(SubPane* receiver, DragItemObject* item) {
  if (!item) return;
  if (receiver) {
    // The handler may close the window: the pane stays until it returns.
    receiver->retain();
    receiver->dropObject(&item->header);
    receiver->release();
  }
  unlockObject(&item->header);
}

RunningDrag& runningDrag() { return running; }

// dx = ownerLeft - originX + x - startX. An owner at 100, a client area at 300, and a drag from
// 150 now at 170 give -180. A null item shifts by nothing.
DropShift ownDropShift(const DragItemObject* d, const RunningDrag& drag, int32_t x, int32_t y, int32_t originX,
                       int32_t originY) {
  if (!d) return {};
  return {d->ownerLeft - originX + x - drag.startX, d->ownerTop - originY + y - drag.startY};
}

Rect32 draggedRect(const DragItemObject* d, const RunningDrag& drag, int32_t x, int32_t y, int32_t originX,
                   int32_t originY) {
  if (!d) return {};
  const DropShift s = ownDropShift(d, drag, x, y, originX, originY);
  return {d->dragLeft + s.dx, d->dragTop + s.dy, d->dragRight + s.dx, d->dragBottom + s.dy};
}

}  // namespace zv

using namespace zv;

// Form and control entry points only add a type code or file type name to the pane's lists.
extern "C" void formAcceptTextDrop(WindowObject* w) { acceptDataType(paneOf(w), "TEXT"); }
extern "C" void formAcceptPictureDrop(WindowObject* w) { acceptDataType(paneOf(w), "PICT"); }
extern "C" void formAcceptMacDataDrop(WindowObject* w, STRING type) { acceptDataType(paneOf(w), view(type)); }
extern "C" void formAcceptFileDrop(WindowObject* w, STRING fileType) { acceptFileType(paneOf(w), view(fileType)); }
extern "C" void controlAcceptTextDrop(ControlObject* c) { acceptDataType(paneOf(c), "TEXT"); }
extern "C" void controlAcceptPictureDrop(ControlObject* c) { acceptDataType(paneOf(c), "PICT"); }
extern "C" void controlAcceptMacDataDrop(ControlObject* c, STRING type) { acceptDataType(paneOf(c), view(type)); }
extern "C" void controlAcceptFileDrop(ControlObject* c, STRING fileType) { acceptFileType(paneOf(c), view(fileType)); }

extern "C" DragItemObject* formNewDragItem(WindowObject* w, int32_t left, int32_t top, int32_t width, int32_t height) {
  return newDragItemAt(w, left, top, width, height);
}

// The control's window is the owner. With a nil control, owner offsets stay as newDragItem set
// them.
extern "C" DragItemObject* controlNewDragItem(ControlObject* c, int32_t left, int32_t top, int32_t width, int32_t height) {
  return newDragItemAt(c ? c->window : nullptr, left, top, width, height);
}
