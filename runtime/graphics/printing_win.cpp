// Printing: a printer's device context behind a Graphics.  The document is
// started when the Graphics is made and ended when it is released; each
// page is mapped so that one unit is one dot at the setup's resolution, a
// point when there is no setup.
//
// Without a default printer nothing is shown and no Graphics is made, so a
// machine with no printer (a test machine, Wine) answers nil at once
// instead of opening a dialog that could only fail.
#include <windows.h>

#include "graphics/gdisurface_win.h"
#include "graphics/graphics.h"
#include "graphics/pagemapping.h"
#include "graphics/printerdevice_win.h"
#include "graphics/printersetup.h"
#include "graphics/printing.h"

namespace zv {
namespace {

class PrinterSurface : public DcSurface {
 public:
  PrinterSurface(HDC dc, int32_t horizontalResolution, int32_t verticalResolution)
      : DcSurface(dc, 0, 0), horizontalResolution_(horizontalResolution), verticalResolution_(verticalResolution) {
    mapPage();
  }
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
    const PageMapping m = pageMapping(device, horizontalResolution_, verticalResolution_);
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

  int32_t horizontalResolution_, verticalResolution_;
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
GraphicsObject* startPrinting(HDC dc, const PrinterSetupObject* setup, int32_t copies, int32_t firstPage,
                              int32_t lastPage) {
  if (!dc) return nullptr;
  DOCINFOA doc{};
  doc.cbSize = sizeof doc;
  doc.lpszDocName = "Document";
  if (StartDocA(dc, &doc) <= 0) {
    DeleteDC(dc);
    return nullptr;
  }
  StartPage(dc);
  const int32_t h = setup ? effectiveResolution(setup->horizontalResolution, setup->maxHorizontalResolution) : 0;
  const int32_t v = setup ? effectiveResolution(setup->verticalResolution, setup->maxVerticalResolution) : 0;
  GraphicsObject* g = newGraphics(std::make_unique<PrinterSurface>(dc, h, v));
  if (!g) return nullptr;
  g->copies = copies;
  g->firstPage = firstPage;
  g->lastPage = lastPage;
  return g;
}

}  // namespace
}  // namespace zv

using namespace zv;

// With a setup its device settings choose the printer and its resolution
// the page's units; without one, the default printer in points.
extern "C" GraphicsObject* RuntimeOpenPrinter(Object* o) {
  const auto* setup = reinterpret_cast<const PrinterSetupObject*>(o);
  return startPrinting(printerDC(setup ? setup->settings : nullptr), setup, 1, 0, 0);
}

extern "C" GraphicsObject* RuntimeOpenPrinterDialog(Object* o) {
  const auto* setup = reinterpret_cast<const PrinterSetupObject*>(o);
  if (!hasDefaultPrinter()) return nullptr;
  PRINTDLGA pd = dialogRecord(PD_RETURNDC | PD_NOSELECTION);
  if (setup && setup->throughDialog && setup->settings && printerSettingsUsable(*setup->settings)) {
    pd.hDevMode = globalCopy(setup->settings->deviceMode);
    pd.hDevNames = globalCopy(setup->settings->deviceNames);
  }
  const bool chosen = PrintDlgA(&pd);
  freeDialogMemory(pd);
  if (!chosen) return nullptr;  // cancelled
  const bool range = pd.Flags & PD_PAGENUMS;
  return startPrinting(pd.hDC, setup, pd.nCopies, range ? pd.nFromPage : 0, range ? pd.nToPage : 0);
}
