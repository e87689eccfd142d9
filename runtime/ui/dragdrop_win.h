// The OLE side of drag and drop: every window's drop target, and the data
// object, drop source and format enumerator of a drag the image starts.
#pragma once
#include <windows.h>
#include <ole2.h>

#include "ui/dragdrop.h"
#include "ui/windowpane.h"

namespace zv {

// Registers a drop target for the window pane's native window, and revokes
// it before that window is destroyed.
void registerDropTarget(WindowPane* window);
void revokeDropTarget(HWND native);

// The drop target of a window pane, for callers that drive it directly.
// One reference for the caller.
IDropTarget* newDropTarget(WindowPane* window);

// The data object over a drag item, as DragItemDrag hands it to the drag
// loop (one reference for the caller; it holds the drag item).
IDataObject* newDragDataObject(DragItemObject* d);

}  // namespace zv

extern "C" void DragItemDrag(zv::DragItemObject* d);
