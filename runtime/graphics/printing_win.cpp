// Printing: a printer's device context behind a Graphics.  The document is
// started when the Graphics is made and ended when it is released; each
// page is mapped so that one unit is one point.
//
// Without a default printer nothing is shown and no Graphics is made, so a
// machine with no printer (a test machine, Wine) answers nil at once
// instead of opening a dialog that could only fail.
#include <windows.h>

#include "graphics/gdisurface_win.h"
#include "graphics/graphics.h"
#include "graphics/pagemapping.h"
#include "graphics/printing.h"

namespace zv {
namespace {

DeviceMetrics metricsOf(HDC dc) {
  return {GetDeviceCaps(dc, PHYSICALWIDTH), GetDeviceCaps(dc, PHYSICALHEIGHT), GetDeviceCaps(dc, HORZRES),
          GetDeviceCaps(dc, VERTRES),       GetDeviceCaps(dc, LOGPIXELSX),     GetDeviceCaps(dc, LOGPIXELSY)};
}

class PrinterSurface : public DcSurface {
 public:
  explicit PrinterSurface(HDC dc) : DcSurface(dc, 0, 0) { mapPage(); }
  ~PrinterSurface() override {
    restoreSelection(dc_);
    EndPage(dc_);
    EndDoc(dc_);
    DeleteDC(dc_);
  }
  void nextPage() override {
    restoreSelection(dc_);
    EndPage(dc_);
    StartPage(dc_);
    mapPage();
  }

 private:
  void mapPage() {
    const DeviceMetrics device = metricsOf(dc_);
    const PageMapping m = pageMapping(device, 0, 0);
    SetMapMode(dc_, MM_ANISOTROPIC);
    SetWindowExtEx(dc_, m.windowWidth, m.windowHeight, nullptr);
    SetViewportExtEx(dc_, m.viewportWidth, m.viewportHeight, nullptr);
    HRGN printable = CreateRectRgn(0, 0, device.printableWidth, device.printableHeight);
    SelectClipRgn(dc_, printable);
    DeleteObject(printable);
    SetTextAlign(dc_, TA_BASELINE);
    width_ = m.pageWidth;
    height_ = m.pageHeight;
  }
};

void freeDialogMemory(PRINTDLGA& pd) {
  if (pd.hDevMode) GlobalFree(pd.hDevMode);
  if (pd.hDevNames) GlobalFree(pd.hDevNames);
  pd.hDevMode = pd.hDevNames = nullptr;
}

PRINTDLGA dialogRecord(DWORD flags) {
  PRINTDLGA pd{};
  pd.lStructSize = sizeof pd;
  pd.Flags = flags;
  pd.nCopies = 1;
  pd.hwndOwner = GetActiveWindow();
  return pd;
}

// Starts the document on dc and gives it to a Graphics; the context is
// deleted when anything fails.
GraphicsObject* startPrinting(HDC dc, int32_t copies, int32_t firstPage, int32_t lastPage) {
  if (!dc) return nullptr;
  DOCINFOA doc{};
  doc.cbSize = sizeof doc;
  doc.lpszDocName = "Document";
  if (StartDocA(dc, &doc) <= 0) {
    DeleteDC(dc);
    return nullptr;
  }
  StartPage(dc);
  GraphicsObject* g = newGraphics(std::make_unique<PrinterSurface>(dc));
  if (!g) return nullptr;
  g->copies = copies;
  g->firstPage = firstPage;
  g->lastPage = lastPage;
  return g;
}

bool hasDefaultPrinter() {
  PRINTDLGA pd = dialogRecord(PD_RETURNDEFAULT);
  pd.hwndOwner = nullptr;
  const bool found = PrintDlgA(&pd);
  freeDialogMemory(pd);
  return found;
}

}  // namespace
}  // namespace zv

using namespace zv;

// A PrinterSetup's saved device settings are not read yet: both services
// print to the default printer, in points.
extern "C" GraphicsObject* RuntimeOpenPrinter(Object*) {
  PRINTDLGA pd = dialogRecord(PD_RETURNDEFAULT | PD_RETURNDC);
  pd.hwndOwner = nullptr;
  const bool found = PrintDlgA(&pd);
  freeDialogMemory(pd);
  return found ? startPrinting(pd.hDC, 1, 0, 0) : nullptr;
}

extern "C" GraphicsObject* RuntimeOpenPrinterDialog(Object*) {
  if (!hasDefaultPrinter()) return nullptr;
  PRINTDLGA pd = dialogRecord(PD_RETURNDC | PD_NOSELECTION);
  const bool chosen = PrintDlgA(&pd);
  freeDialogMemory(pd);
  if (!chosen) return nullptr;  // cancelled
  const bool range = pd.Flags & PD_PAGENUMS;
  return startPrinting(pd.hDC, pd.nCopies, range ? pd.nFromPage : 0, range ? pd.nToPage : 0);
}
