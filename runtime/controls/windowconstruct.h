// Building a window from its descriptor: the Window object and its stored
// properties, the view, every control with its pane, the bindings between
// controls and the Open events; and cloning a control from the template
// that construction keeps of each control name.
//
// Construction reads nothing but the values that the descriptor reader
// (ui/windowdescriptor.h) took apart, so a damaged descriptor is refused
// before any object is made.  The native window comes from a hook that the
// Win32 glue fills (tests put in a view without one), and the image's
// project items from a hook that start-up fills.
#pragma once
#include <cstdint>

#include "base/assertion.h"
#include "ui/runtimeview.h"
#include "ui/windowdescriptor.h"

namespace zv {

// The class that a window descriptor names is no Window: its setters
// would write past the object.
constexpr AssertionSite kWindowOfNonWindowClass = internalCheck("RuntimeMain", 1790);
// Cloning a control of a nil window.
constexpr AssertionSite kCloneInNilWindow = internalCheck("RuntimeMain", 1865);

struct ConstructionHooks {
  // Makes the view (and native window) of w with the kind code and the
  // placement; null when none can be made.
  RuntimeViewWindow* (*openView)(WindowObject* w, int32_t kind, int32_t placement) = nullptr;
};
ConstructionHooks& constructionHooks();

// The window kind code and default placement that a Frame selects.  A
// Frame outside 0 to 7 gives a document window.
struct FrameKind {
  int32_t kind;
  int32_t placement;
};
FrameKind frameKind(int32_t frame);

// Builds the window that d describes; slot, when given, holds the window
// from before its first property is set, and is cleared again if the
// window cannot be built.  The window (a reference for the caller) or nil.
WindowObject* createWindow(const WindowDescriptor& d, Object** slot);

// Makes routine the "CreatePane" of the built-in class named, so that
// construction gives its controls their panes.  A class not installed is
// passed over.
void registerCreatePane(const char* className, void (*routine)(Object* control));

// Gives the installed Window, Control and RectControl classes their
// property lists, and windows the means to free their templates.
void installWindowConstruction();

}  // namespace zv

extern "C" {
zv::Object* RuntimeCreateWindow(const uint8_t* descriptor, zv::Object** slot);
zv::Object* RuntimeCloneControlReference(zv::WindowObject* w, zv::STRING name);
}
