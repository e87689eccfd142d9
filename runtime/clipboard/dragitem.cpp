/*
 * Keeps a drag item's entries and drop rectangles in side data made on first write, and exposes
 * them through C entry points that act on the item numbered currentItem. Entries are found by
 * linear search on (item, kind) and rectangles on item, and new ones are inserted at the front of
 * their vectors. Only entryFor and setDropRect call dataOf, so the getters and availability checks
 * never allocate. Pictures and folder items are reference-counted through hold, and
 * destroyDragItem gives back every reference the entries still hold.
 */
#include "clipboard/dragitem.h"

#include <algorithm>
#include <cstring>

#include "graphics/picture.h"
#include "objects/builtins.h"
#include "text/namefold.h"

namespace zv {
namespace {

constexpr size_t kTypeCodeSize = 4;

// Makes the side data on first use; a drag item that is never written keeps data null.
DragItemData& dataOf(DragItemObject* d) {
  if (!d->data) d->data = new DragItemData;
  return *d->data;
}

// The new object is locked before the old one is unlocked, so storing the object already held
// never lets its count reach zero on the way.
void hold(Object*& field, Object* o) {
  if (o) lockObject(o);
  if (field) unlockObject(field);
  field = o;
}

std::string bytesOf(STRING s) { return std::string(stringCView(s), size_t(stringLength(s))); }

// Empty bytes give null, not an empty string.
STRING toString(std::string_view s) { return s.empty() ? nullptr : stringMake(s.data(), int32_t(s.size())); }

// A type code as stored: four characters, short codes padded with spaces.
std::string typeCode(STRING type) {
  // Longer type names are cut to four characters, shorter ones padded, so "ab" is stored and
  // compared as "ab  ".
  std::string code = bytesOf(type).substr(0, kTypeCodeSize);
  code.resize(kTypeCodeSize, ' ');
  return code;
}

// Gives the caller a reference of its own, matching what getters return.
Object* heldResult(Object* o) {
  if (o) lockObject(o);
  return o;
}

// Reads one field of the current item's rectangle through a member pointer, giving 0 for a null
// drag item or an item without a rectangle.
int32_t rectField(const DragItemObject* d, int32_t DropRect::*field) {
  const DropRect* r = d ? dropRectOf(d, d->currentItem) : nullptr;
  return r ? r->*field : 0;
}

}  // namespace

void destroyDragItem(Object* o, ClassRecord*) {
  auto* d = reinterpret_cast<DragItemObject*>(o);
  // An item that was never written has nothing to release.
  if (!d->data) return;
  DragItemData* data = d->data;
  // d is detached from its data before the held objects are unlocked, so it never points at data
  // being freed.
  d->data = nullptr;
  for (DragEntry& e : data->entries) {
    if (e.picture) unlockObject(e.picture);
    if (e.folderItem) unlockObject(e.folderItem);
  }
  delete data;
}

DragItemObject* newDragItem() {
  ClassRecord* c = builtinClass("DragItem");
  if (!c) return nullptr;
  auto* d = reinterpret_cast<DragItemObject*>(createObject(c));
  if (!d) return nullptr;
  // Item 0 counts as existing from the start, so the first item added is numbered 1.
  d->itemCount = 1;
  return d;
}

DragEntry* findEntry(DragItemObject* d, int32_t item, uint32_t kind) {
  if (!d || !d->data) return nullptr;
  for (DragEntry& e : d->data->entries)
    if (e.item == item && e.kind == kind) return &e;
  return nullptr;
}

DragEntry& entryFor(DragItemObject* d, int32_t item, uint32_t kind) {
  if (DragEntry* e = findEntry(d, item, kind)) return *e;
  auto& entries = dataOf(d).entries;
  // New entries go to the front, keeping the vector newest first.
  entries.insert(entries.begin(), DragEntry{item, kind, {}});
  // The count grows to cover any item an entry names, e.g. an entry for item 3 on a count of 1
  // makes it 4.
  if (item >= d->itemCount) d->itemCount = item + 1;
  return entries.front();
}

const DropRect* dropRectOf(const DragItemObject* d, int32_t item) {
  if (!d || !d->data) return nullptr;
  for (const DropRect& r : d->data->rects)
    if (r.item == item) return &r;
  return nullptr;
}

void setDropRect(DragItemObject* d, int32_t item, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  auto& rects = dataOf(d).rects;
  for (DropRect& r : rects)
    if (r.item == item) {
      // A rectangle that exists is overwritten in place, keeping its position in the vector.
      r = {item, left, top, right, bottom};
      return;
    }
  rects.insert(rects.begin(), DropRect{item, left, top, right, bottom});
}

int32_t addItem(DragItemObject* d, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  // The new number is the old count, so numbers never repeat even when an entry has already raised
  // the count.
  const int32_t item = d->itemCount++;
  setDropRect(d, item, left, top, right, bottom);
  return item;
}

bool hasEntries(const DragItemObject* d) { return d && d->data && !d->data->entries.empty(); }

bool itemHasEntries(const DragItemObject* d, int32_t item) {
  if (!d || !d->data) return false;
  return std::any_of(d->data->entries.begin(), d->data->entries.end(), [&](const DragEntry& e) { return e.item == item; });
}

void copyItems(DragItemObject* d, const DragItemObject* src, int32_t dx, int32_t dy) {
  if (!src || !src->data) return;
  // Oldest first, so the copy lists its entries newest first as well.
  for (auto e = src->data->entries.rbegin(); e != src->data->entries.rend(); ++e) {
    DragEntry& copy = entryFor(d, e->item, e->kind);
    copy.bytes = e->bytes;
    hold(copy.picture, e->picture);
    hold(copy.folderItem, e->folderItem);
  }
  for (auto r = src->data->rects.rbegin(); r != src->data->rects.rend(); ++r)
    if (itemHasEntries(d, r->item)) setDropRect(d, r->item, r->left + dx, r->top + dy, r->right + dx, r->bottom + dy);
}

}  // namespace zv

using namespace zv;

extern "C" void DragItemAddItem(DragItemObject* d, int32_t left, int32_t top, int32_t width, int32_t height) {
  if (!d) return;
  // The new item becomes current, so that the setters that follow fill it.
  d->currentItem = addItem(d, left, top, left + std::max(width, 0), top + std::max(height, 0));
}

extern "C" int32_t DragItemNextItem(DragItemObject* d) {
  // Only an item that has an entry counts as next, so an item added but never filled ends the walk
  // and currentItem stays put.
  if (!d || !itemHasEntries(d, d->currentItem + 1)) return 0;
  ++d->currentItem;
  return 1;
}

extern "C" STRING dragItemTextGetter(DragItemObject* d, int32_t) {
  // The ternary only avoids dereferencing a null d; findEntry itself returns null for it.
  const DragEntry* e = findEntry(d, d ? d->currentItem : 0, kEntryText);
  return e ? toString(e->bytes) : nullptr;
}

extern "C" void dragItemTextSetter(DragItemObject* d, int32_t, STRING text) {
  if (d) entryFor(d, d->currentItem, kEntryText).bytes = bytesOf(text);
}

extern "C" Object* dragItemPictureGetter(DragItemObject* d, int32_t) {
  const DragEntry* e = findEntry(d, d ? d->currentItem : 0, kEntryPicture);
  return e ? heldResult(e->picture) : nullptr;
}

extern "C" void dragItemPictureSetter(DragItemObject* d, int32_t, Object* picture) {
  // A picture for which pictureImage gives null is ignored, and any picture already held stays.
  if (!d || !pictureImage(reinterpret_cast<PictureObject*>(picture))) return;
  hold(entryFor(d, d->currentItem, kEntryPicture).picture, picture);
}

extern "C" Object* dragItemFolderItemGetter(DragItemObject* d, int32_t) {
  const DragEntry* e = findEntry(d, d ? d->currentItem : 0, kEntryFolderItem);
  return e ? heldResult(e->folderItem) : nullptr;
}

extern "C" void dragItemFolderItemSetter(DragItemObject* d, int32_t, Object* folderItem) {
  // A null folder item is ignored, so this setter cannot clear the entry.
  if (!d || !folderItem) return;
  hold(entryFor(d, d->currentItem, kEntryFolderItem).folderItem, folderItem);
}

extern "C" STRING DragItemGetMacData(DragItemObject* d, STRING type) {
  if (!d || !DragItemMacDataAvailable(d, type)) return nullptr;
  // Availability has checked that the entry exists with more than four bytes, so the substring
  // below has a non-negative length.
  const std::string& bytes = findEntry(d, d->currentItem, kEntryTypedData)->bytes;
  // The type code before, the zero byte after.
  return toString(std::string_view(bytes).substr(kTypeCodeSize, bytes.size() - kTypeCodeSize - 1));
}

// Each item holds at most one typed-data entry, so a new type replaces the data of any other type.
extern "C" void DragItemSetMacData(DragItemObject* d, STRING type, STRING data) {
  if (!d) return;
  // For type "ab" and data "x" the stored bytes are "ab  x" followed by a zero byte.
  std::string bytes = typeCode(type) + bytesOf(data);
  bytes.push_back('\0');
  entryFor(d, d->currentItem, kEntryTypedData).bytes = std::move(bytes);
}

extern "C" void DragItemSetPrivateMacData(DragItemObject* d, STRING type, STRING data) { DragItemSetMacData(d, type, data); }

extern "C" int32_t DragItemTextAvailable(DragItemObject* d) { return d && findEntry(d, d->currentItem, kEntryText); }
extern "C" int32_t DragItemPictureAvailable(DragItemObject* d) { return d && findEntry(d, d->currentItem, kEntryPicture); }
extern "C" int32_t DragItemFolderItemAvailable(DragItemObject* d) {
  return d && findEntry(d, d->currentItem, kEntryFolderItem);
}

extern "C" int32_t DragItemMacDataAvailable(DragItemObject* d, STRING type) {
  const DragEntry* e = findEntry(d, d ? d->currentItem : 0, kEntryTypedData);
  if (!e || e->bytes.size() <= kTypeCodeSize) return 0;
  // An empty or null type asks for typed data of any type.
  if (!stringLength(type)) return 1;
  // The stored code is compared with the asked type padded the same way, so "AB" matches a code
  // stored from "ab".
  return sameName(std::string_view(e->bytes).substr(0, kTypeCodeSize), typeCode(type)) ? 1 : 0;
}

extern "C" int32_t dragItemDropLeft(DragItemObject* d, int32_t) { return rectField(d, &DropRect::left); }
extern "C" int32_t dragItemDropTop(DragItemObject* d, int32_t) { return rectField(d, &DropRect::top); }
extern "C" int32_t dragItemDropWidth(DragItemObject* d, int32_t) {
  const DropRect* r = d ? dropRectOf(d, d->currentItem) : nullptr;
  // An inverted rectangle reports zero width rather than a negative one.
  return r ? std::max(r->right - r->left, 0) : 0;
}
extern "C" int32_t dragItemDropHeight(DragItemObject* d, int32_t) {
  const DropRect* r = d ? dropRectOf(d, d->currentItem) : nullptr;
  return r ? std::max(r->bottom - r->top, 0) : 0;
}
