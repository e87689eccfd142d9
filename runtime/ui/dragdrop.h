// Drag and drop as panes see it: which data types and file types a pane
// accepts, which pane under a point receives a drop, the DragItem a drop
// delivers, and the drag the image is running.
//
// The transport (OLE data objects, the drop target of each window, the
// drag loop) is the Win32 glue's; it reads what a data object offers
// through DropOffer, so that building the dropped item is tested here with
// offers made by hand.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "clipboard/dragitem.h"
#include "ui/geometry.h"
#include "ui/pane.h"
#include "ui/windowobjects.h"

namespace zv {

// Adds a type code or a file type name once (names compared as names).
void acceptDataType(SubPane* p, std::string_view type);
void acceptFileType(SubPane* p, std::string_view name);
bool acceptsDrops(const SubPane* p);
// Whether one of the pane's file type names names a file type of the
// application whose extensions end the path.
bool acceptsFile(const SubPane* p, std::string_view path);

// The pane of the window that receives a drop at (x, y) in window
// coordinates: the deepest visible, enabled pane under the point that
// accepts something (among siblings, the topmost); the window's own pane
// when no child does and it accepts something; else null.
SubPane* findReceiver(SubPane* window, int32_t x, int32_t y);

// What a data object of another program offers, as the drop target reads
// it.  Formats are the system's numbers, in the object's order.
class DropOffer {
 public:
  virtual ~DropOffer() = default;
  virtual std::vector<uint32_t> formats() = 0;
  virtual bool text(std::string& out) = 0;
  virtual bool files(std::vector<std::string>& out) = 0;
};

// A dropped text or file of another program gets a square this size at the
// cursor.
constexpr int32_t kForeignDropSize = 32;

// The drag item of a drop from another program at (x, y) (window
// coordinates) on receiver: the plain text as an item, then each dropped
// file whose type the receiver accepts as an item of its own.  Only the
// plain-text and file-drop formats are read; others are passed over.  Null
// when nothing was taken, or when the offered text could not be fetched.
DragItemObject* droppedFromOffer(SubPane* receiver, DropOffer& offer, int32_t x, int32_t y);
// The drag item of a drop of the image's own drag: its items, their
// rectangles moved by (dx, dy).  Null when it holds nothing.
DragItemObject* droppedFromOwnDrag(const DragItemObject* source, int32_t dx, int32_t dy);

// Raises the receiver's DropObject with the item and lets go of the item.
void deliverDrop(SubPane* receiver, DragItemObject* item);

// The drag the image runs (only during DragItemDrag).
struct RunningDrag {
  DragItemObject* item = nullptr;     // held while the drag runs
  const void* dataObject = nullptr;   // the runtime's data object: drops compare identity
  int32_t startX = 0, startY = 0;     // the cursor on the screen when it began
};
RunningDrag& runningDrag();

// How far the items of the image's own drag move from their owner's
// coordinates into those of a window whose client area lies at (originX,
// originY) on the screen, with the cursor at (x, y) on the screen: they
// follow the cursor from where the drag began.
struct DropShift {
  int32_t dx = 0, dy = 0;
};
DropShift ownDropShift(const DragItemObject* d, const RunningDrag& drag, int32_t x, int32_t y, int32_t originX,
                       int32_t originY);
// The drag rectangle so moved.
Rect32 draggedRect(const DragItemObject* d, const RunningDrag& drag, int32_t x, int32_t y, int32_t originX,
                   int32_t originY);

}  // namespace zv

extern "C" {
void formAcceptTextDrop(zv::WindowObject* w);
void formAcceptPictureDrop(zv::WindowObject* w);
void formAcceptMacDataDrop(zv::WindowObject* w, zv::STRING type);
void formAcceptFileDrop(zv::WindowObject* w, zv::STRING fileType);
void controlAcceptTextDrop(zv::ControlObject* c);
void controlAcceptPictureDrop(zv::ControlObject* c);
void controlAcceptMacDataDrop(zv::ControlObject* c, zv::STRING type);
void controlAcceptFileDrop(zv::ControlObject* c, zv::STRING fileType);
zv::DragItemObject* formNewDragItem(zv::WindowObject* w, int32_t left, int32_t top, int32_t width, int32_t height);
zv::DragItemObject* controlNewDragItem(zv::ControlObject* c, int32_t left, int32_t top, int32_t width, int32_t height);
}
