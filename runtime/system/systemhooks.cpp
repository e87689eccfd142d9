/*
 * Keeps one process-wide hook table and turns its answers into a message box's owner and caption,
 * reading each unset hook as no windows, no MDI, no frame, no owner or no title.
 */
#include "system/systemhooks.h"

namespace zv {

SystemHooks& systemHooks() {
  static SystemHooks hooks;
  return hooks;
}

void* chooseMessageBoxOwner(const std::vector<OpenWindow>& open, bool mdi, void* mdiFrame, void* defaultOwner) {
  if (open.empty()) return mdi ? mdiFrame : defaultOwner;
  for (const OpenWindow& w : open)
    if (w.visible) return w.native;
  return nullptr;
}

void* messageBoxOwner() {
  const SystemHooks& h = systemHooks();
  const std::vector<OpenWindow> open = h.openWindows ? h.openWindows() : std::vector<OpenWindow>{};
  // The frame and default-owner hooks are called on every request, whichever of them
  // chooseMessageBoxOwner ends up returning.
  return chooseMessageBoxOwner(open, h.mdi && h.mdi(), h.mdiFrame ? h.mdiFrame() : nullptr,
                               h.defaultOwner ? h.defaultOwner() : nullptr);
}

std::string messageBoxCaption() {
  const SystemHooks& h = systemHooks();
  if (h.mdi && h.mdi() && h.applicationTitle) return h.applicationTitle();
  return "Message";
}

}  // namespace zv
