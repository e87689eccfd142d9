// DragItem: what is dragged or dropped, as one or more items.  Each item has
// optional entries (text, picture, folder item, typed data) and a drop
// rectangle; the accessors read and write the current item.  A drag that
// the image starts also has the drag rectangle, in its owner window's
// coordinates, and where that window's client area lay on the screen.
//
// A drag item owns its entries: their bytes, and one reference on each
// picture and folder item they hold.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "objects/object.h"
#include "text/string.h"

namespace zv {

constexpr uint32_t fourCharCode(const char (&c)[5]) {
  return uint32_t(uint8_t(c[0])) << 24 | uint32_t(uint8_t(c[1])) << 16 | uint32_t(uint8_t(c[2])) << 8 | uint8_t(c[3]);
}

// Entry kinds.
constexpr uint32_t kEntryText = fourCharCode("TEXT");
constexpr uint32_t kEntryPicture = fourCharCode("DIBM");
constexpr uint32_t kEntryFolderItem = fourCharCode("FOLD");
constexpr uint32_t kEntryTypedData = 4;  // bytes: the type code, the data, a zero byte

struct DragEntry {
  int32_t item;
  uint32_t kind;
  std::string bytes;
  Object* picture = nullptr;     // held
  Object* folderItem = nullptr;  // held
};

struct DropRect {
  int32_t item, left, top, right, bottom;
};

struct DragItemData {
  std::vector<DragEntry> entries;  // newest first
  std::vector<DropRect> rects;     // newest first
};

struct DragItemObject {
  Object header;
  DragItemData* data;
  int32_t currentItem;
  int32_t itemCount;
  int32_t dragLeft, dragTop, dragRight, dragBottom;
  int32_t ownerLeft, ownerTop;  // the owner's client area on the screen
  int32_t reserved[3];
};
static_assert(sizeof(void*) != 4 || sizeof(DragItemObject) == 72, "the DragItem instance size");

void destroyDragItem(Object* o, ClassRecord*);

// A new empty drag item (one reference for the caller): one item, 0, with
// no entries; null when the class is missing.
DragItemObject* newDragItem();

// The entry of (item, kind), or null.
DragEntry* findEntry(DragItemObject* d, int32_t item, uint32_t kind);
// The entry of (item, kind), made when missing.
DragEntry& entryFor(DragItemObject* d, int32_t item, uint32_t kind);
// The drop rectangle of an item, or null.
const DropRect* dropRectOf(const DragItemObject* d, int32_t item);
void setDropRect(DragItemObject* d, int32_t item, int32_t left, int32_t top, int32_t right, int32_t bottom);
// Makes a further item (numbered itemCount) with a rectangle and returns
// its number; it does not become current.
int32_t addItem(DragItemObject* d, int32_t left, int32_t top, int32_t right, int32_t bottom);
bool hasEntries(const DragItemObject* d);
// Whether any entry belongs to the item.
bool itemHasEntries(const DragItemObject* d, int32_t item);

// Copies the entries of src into d (each picture and folder item held once
// more), with every item's rectangle moved by (dx, dy).  Items without
// entries are not copied; numbers are kept.
void copyItems(DragItemObject* d, const DragItemObject* src, int32_t dx, int32_t dy);

}  // namespace zv

extern "C" {
void DragItemAddItem(zv::DragItemObject* d, int32_t left, int32_t top, int32_t width, int32_t height);
int32_t DragItemNextItem(zv::DragItemObject* d);
zv::STRING dragItemTextGetter(zv::DragItemObject* d, int32_t);
void dragItemTextSetter(zv::DragItemObject* d, int32_t, zv::STRING text);
zv::Object* dragItemPictureGetter(zv::DragItemObject* d, int32_t);
void dragItemPictureSetter(zv::DragItemObject* d, int32_t, zv::Object* picture);
zv::Object* dragItemFolderItemGetter(zv::DragItemObject* d, int32_t);
void dragItemFolderItemSetter(zv::DragItemObject* d, int32_t, zv::Object* folderItem);
zv::STRING DragItemGetMacData(zv::DragItemObject* d, zv::STRING type);
void DragItemSetMacData(zv::DragItemObject* d, zv::STRING type, zv::STRING data);
void DragItemSetPrivateMacData(zv::DragItemObject* d, zv::STRING type, zv::STRING data);
int32_t DragItemTextAvailable(zv::DragItemObject* d);
int32_t DragItemPictureAvailable(zv::DragItemObject* d);
int32_t DragItemFolderItemAvailable(zv::DragItemObject* d);
int32_t DragItemMacDataAvailable(zv::DragItemObject* d, zv::STRING type);
int32_t dragItemDropLeft(zv::DragItemObject* d, int32_t);
int32_t dragItemDropTop(zv::DragItemObject* d, int32_t);
int32_t dragItemDropWidth(zv::DragItemObject* d, int32_t);
int32_t dragItemDropHeight(zv::DragItemObject* d, int32_t);
}
