// The device context under a Graphics, for code that draws with the system
// directly, and where the Graphics' drawing units start in it.  Apart from
// graphics.h, whose drawing state this needs none of.
#pragma once
#include <cstdint>

namespace zv {

struct GraphicsObject;

// Null when the Graphics draws on nothing now (a pane outside its paint, a
// closed port).
void* graphicsDeviceContext(GraphicsObject* g, int32_t* originX, int32_t* originY);

}  // namespace zv
