// OLE drag and drop.  A drop is recognised as the image's own by the
// identity of the data object (the runtime's, for the running drag), not by
// the effects it offers; only then are the drag item's pictures, typed data
// and folder items taken over, straight from the running drag item, since
// source and target run on the one user-interface thread.  Data objects of
// other programs are read in exactly the plain-text and file-drop formats,
// each block bounded by the size the system gives it.
#include "ui/dragdrop_win.h"

#include <shellapi.h>

#include <cstring>
#include <string>
#include <vector>

#include "clipboard/foreigndata.h"
#include "ui/runtimeview.h"

namespace zv {
namespace {

constexpr COLORREF kOutlineColor = RGB(64, 64, 64);

// Reference counting shared by the COM objects here: the count starts at 1, the reference of
// whoever called new, and the object deletes itself when Release brings it to zero.
template <class Interface>
class Unknown : public Interface {
 public:
  virtual ~Unknown() = default;
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --references_;
    if (!left) delete this;
    return left;
  }
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
    if (!out) return E_POINTER;
    // Only IUnknown and the one interface implemented are answered; each answer adds a reference
    // for the caller.
    if (IsEqualIID(riid, __uuidof(IUnknown)) || IsEqualIID(riid, __uuidof(Interface))) {
      *out = static_cast<Interface*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }

 private:
  ULONG references_ = 1;
};

// --- Source side ---------------------------------------------------------

bool textFormat(const FORMATETC* f) {
  // Matches a request for the runtime's plain-text format in global memory with the content
  // aspect; any other request, or a null one, is refused.
  return f && f->cfFormat == kFormatText && (f->tymed & TYMED_HGLOBAL) && f->dwAspect == DVASPECT_CONTENT;
}

// Hands out a fixed list of formats from position at_; a clone continues from the same position.
class FormatEnumerator final : public Unknown<IEnumFORMATETC> {
 public:
  FormatEnumerator(std::vector<FORMATETC> formats, ULONG at) : formats_(std::move(formats)), at_(at) {}
  HRESULT STDMETHODCALLTYPE Next(ULONG n, FORMATETC* out, ULONG* fetched) override {
    if (!out) return E_POINTER;
    ULONG got = 0;
    while (got < n && at_ < formats_.size()) out[got++] = formats_[at_++];
    if (fetched) *fetched = got;
    // S_FALSE tells the caller fewer than n were left, which is how an empty list ends at the
    // first call.
    return got == n ? S_OK : S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE Skip(ULONG n) override {
    const ULONG left = ULONG(formats_.size()) - at_;
    // Skipping past the end stops at the end and reports S_FALSE.
    at_ += n < left ? n : left;
    return n <= left ? S_OK : S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE Reset() override {
    at_ = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Clone(IEnumFORMATETC** out) override {
    if (!out) return E_POINTER;
    *out = new FormatEnumerator(formats_, at_);
    return S_OK;
  }

 private:
  std::vector<FORMATETC> formats_;
  ULONG at_;
};

// Offers the current item's text as plain text to anyone; what else the
// drag item holds is taken over by identity inside the process.
class DragDataObject final : public Unknown<IDataObject> {
 public:
  // Locks the drag item for as long as the data object lives, so the item outlives every holder of
  // this object; the destructor gives the lock back.
  explicit DragDataObject(DragItemObject* d) : item_(d) { lockObject(&d->header); }
  ~DragDataObject() override { unlockObject(&item_->header); }

  HRESULT STDMETHODCALLTYPE GetData(FORMATETC* f, STGMEDIUM* medium) override {
    if (!f || !medium) return E_INVALIDARG;
    if (!textFormat(f)) return DV_E_FORMATETC;
    // Only the text entry of the item current at the moment of the call is served.
    const DragEntry* e = findEntry(item_, item_->currentItem, kEntryText);
    if (!e) return DV_E_FORMATETC;
    // One byte more than the text, for the terminating zero: the text "ab" takes a 3-byte block.
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, e->bytes.size() + 1);
    if (!h) return E_OUTOFMEMORY;
    char* p = static_cast<char*>(GlobalLock(h));
    std::memcpy(p, e->bytes.data(), e->bytes.size());
    p[e->bytes.size()] = 0;
    GlobalUnlock(h);
    // With pUnkForRelease null the receiver frees the block itself, as ReleaseStgMedium does with
    // GlobalFree.
    medium->tymed = TYMED_HGLOBAL;
    medium->hGlobal = h;
    medium->pUnkForRelease = nullptr;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* f) override {
    return textFormat(f) && findEntry(item_, item_->currentItem, kEntryText) ? S_OK : DV_E_FORMATETC;
  }
  HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) override {
    if (out) out->ptd = nullptr;
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD direction, IEnumFORMATETC** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (direction != DATADIR_GET) return E_NOTIMPL;
    std::vector<FORMATETC> formats;
    // Lists CF_TEXT only when the current item has text; otherwise the enumerator is empty and its
    // first Next returns S_FALSE.
    if (findEntry(item_, item_->currentItem, kEntryText))
      formats.push_back({CLIPFORMAT(kFormatText), nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL});
    *out = new FormatEnumerator(std::move(formats), 0);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override {
    return OLE_E_ADVISENOTSUPPORTED;
  }
  HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

 private:
  DragItemObject* item_;
};

class DropSource final : public Unknown<IDropSource> {
 public:
  // Escape cancels; letting go of both the left and the right button drops; otherwise the drag
  // goes on.
  HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL escape, DWORD keys) override {
    if (escape) return DRAGDROP_S_CANCEL;
    if (!(keys & (MK_LBUTTON | MK_RBUTTON))) return DRAGDROP_S_DROP;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }
};

// --- Target side ---------------------------------------------------------

std::string ansiOf(std::u16string_view wide) {
  // Converts UTF-16 to the system ANSI code page in two passes, the first asking for the size and
  // the second writing the bytes. Empty input or a failed size query gives an empty string; no
  // terminating zero is added.
  if (wide.empty()) return {};
  const auto* w = reinterpret_cast<const wchar_t*>(wide.data());
  const int n = WideCharToMultiByte(CP_ACP, 0, w, int(wide.size()), nullptr, 0, nullptr, nullptr);
  if (n <= 0) return {};
  std::string out(size_t(n), '\0');
  WideCharToMultiByte(CP_ACP, 0, w, int(wide.size()), out.data(), n, nullptr, nullptr);
  return out;
}

// A data object of another program read through its global-memory blocks.
class DataObjectOffer final : public DropOffer {
 public:
  explicit DataObjectOffer(IDataObject* data) : data_(data) {}
  // Lists the format numbers the data object offers, freeing each target-device block allocated
  // for an entry; an object that cannot enumerate offers nothing.
  std::vector<uint32_t> formats() override {
    std::vector<uint32_t> out;
    IEnumFORMATETC* e = nullptr;
    if (FAILED(data_->EnumFormatEtc(DATADIR_GET, &e)) || !e) return out;
    FORMATETC f;
    ULONG got = 0;
    while (e->Next(1, &f, &got) == S_OK && got == 1) {
      if (f.ptd) CoTaskMemFree(f.ptd);
      out.push_back(f.cfFormat);
    }
    e->Release();
    return out;
  }
  bool text(std::string& out) override {
    // foreignText is given the block's size, so reading stops at the block's end even when no
    // terminating zero comes first.
    return read(kFormatText, [&](const uint8_t* p, size_t n) { out = std::string(foreignText(p, n)); });
  }
  bool files(std::vector<std::string>& out) override {
    bool listed = false;
    const bool got = read(kFormatFileDrop, [&](const uint8_t* p, size_t n) { listed = foreignFileList(p, n, ansiOf, out); });
    // Succeeds only when the block could be read and foreignFileList could parse it; its paths
    // pass through ansiOf.
    return got && listed;
  }

 private:
  template <class Use>
  bool read(uint32_t format, Use use) {
    FORMATETC f = {CLIPFORMAT(format), nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    STGMEDIUM m = {};
    if (FAILED(data_->GetData(&f, &m))) return false;
    bool ok = false;
    if (m.tymed == TYMED_HGLOBAL && m.hGlobal) {
      const SIZE_T size = GlobalSize(m.hGlobal);
      if (const void* p = GlobalLock(m.hGlobal)) {
        use(static_cast<const uint8_t*>(p), size_t(size));
        GlobalUnlock(m.hGlobal);
        ok = true;
      }
    }
    ReleaseStgMedium(&m);
    return ok;
  }
  IDataObject* data_;
};

// RECT holds left, top, right, bottom; Rect16 takes top, left, bottom, right, each narrowed to 16
// bits.
Rect16 rect16(const RECT& r) { return {int16_t(r.top), int16_t(r.left), int16_t(r.bottom), int16_t(r.right)}; }

// One per window pane, holding a reference on it. It tells the system where a copy is possible,
// outlines the image's own drag rectangle as it moves, and on a drop builds a drag item and
// delivers it to the pane under the cursor.
class DropTarget final : public Unknown<IDropTarget> {
 public:
  explicit DropTarget(WindowPane* window) : window_(window) { window_->retain(); }
  ~DropTarget() override { window_->release(); }

  HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD, POINTL at, DWORD* effect) override {
    // A drag is the image's own only if its data object is the very one the running drag handed to
    // the drag loop; the effects offered say nothing of it.
    own_ = data && running().dataObject == data;
    answer(at, effect);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE DragOver(DWORD, POINTL at, DWORD* effect) override {
    // Where no pane receives, any outline left from an earlier position is erased.
    if (!answer(at, effect)) {
      eraseOutline();
      return S_FALSE;
    }
    // Drags of other programs carry no rectangle to outline.
    if (own_) drawOutline(at);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE DragLeave() override {
    eraseOutline();
    own_ = false;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD, POINTL at, DWORD* effect) override {
    // The outline is erased and the window repainted before the receiver's handler runs.
    eraseOutline();
    HWND h = native();
    if (h) UpdateWindow(h);
    // Whose drop it is gets decided again from the data object passed to Drop.
    const bool own = data && running().dataObject == data;
    own_ = false;
    POINT p = {at.x, at.y};
    // The point is turned into client coordinates; a window without a native handle receives
    // nothing.
    if (!h || !ScreenToClient(h, &p)) return S_FALSE;
    SubPane* receiver = findReceiver(window_, p.x, p.y);
    if (!receiver || !data) {
      if (effect) *effect = DROPEFFECT_NONE;
      return S_FALSE;
    }
    DragItemObject* item;
    if (own) {
      // at minus p is the client area's top-left corner on the screen, which ownDropShift uses
      // with the cursor's screen position to place the items in client coordinates.
      const DropShift s = ownDropShift(running().item, running(), at.x, at.y, at.x - p.x, at.y - p.y);
      item = droppedFromOwnDrag(running().item, s.dx, s.dy);
    } else {
      // Another program's data object, read only in its plain-text and file-drop formats.
      DataObjectOffer offer(data);
      item = droppedFromOffer(receiver, offer, p.x, p.y);
    }
    // Only the copy effect is reported, and only when an item was made.
    if (effect) *effect = item ? DROPEFFECT_COPY : DROPEFFECT_NONE;
    if (!item) return S_FALSE;
    // deliverDrop raises DropObject on the receiver and takes over the item's reference.
    deliverDrop(receiver, item);
    return S_OK;
  }

 private:
  static RunningDrag& running() { return runningDrag(); }
  HWND native() const { return static_cast<HWND>(window_->native); }

  // The copy effect where a pane receives, and none elsewhere, so that
  // the cursor does not promise a drop that will be refused.
  bool answer(POINTL at, DWORD* effect) {
    POINT p = {at.x, at.y};
    HWND h = native();
    // The same findReceiver as Drop, so the cursor shows a copy exactly where a drop would find a
    // receiver.
    const bool receives = h && ScreenToClient(h, &p) && findReceiver(window_, p.x, p.y);
    if (effect) *effect = receives ? DROPEFFECT_COPY : DROPEFFECT_NONE;
    return receives;
  }

  // Frames the own drag rectangle where the cursor has taken it: the client origin on the screen,
  // found with ClientToScreen, lets draggedRect give client coordinates. An unchanged rectangle is
  // left as drawn; a moved one is erased first.
  void drawOutline(POINTL at) {
    HWND h = native();
    if (!h || !running().item) return;
    POINT origin = {0, 0};
    ClientToScreen(h, &origin);
    const Rect32 moved = draggedRect(running().item, running(), at.x, at.y, origin.x, origin.y);
    const RECT r = {moved.left, moved.top, moved.right, moved.bottom};
    if (outlined_ && EqualRect(&r, &outline_)) return;
    eraseOutline();
    if (HDC dc = GetDC(h)) {
      HBRUSH brush = CreateSolidBrush(kOutlineColor);
      // FrameRect draws a one-pixel border, which is why eraseOutline repaints only one-pixel
      // strips.
      FrameRect(dc, &r, brush);
      DeleteObject(brush);
      ReleaseDC(h, dc);
    }
    outline_ = r;
    outlined_ = true;
  }

  // Repaints the four one-pixel edges of the last frame rather than the whole rectangle, then
  // updates the window at once. outlined_ is cleared first, so a second call does nothing.
  void eraseOutline() {
    if (!outlined_) return;
    outlined_ = false;
    HWND h = native();
    if (!h) return;
    const RECT& r = outline_;
    const RECT edges[4] = {{r.left, r.top, r.right, r.top + 1},
                           {r.left, r.bottom - 1, r.right, r.bottom},
                           {r.left, r.top, r.left + 1, r.bottom},
                           {r.right - 1, r.top, r.right, r.bottom}};
    for (const RECT& e : edges) nativePanes().invalidateRect(h, rect16(e));
    UpdateWindow(h);
  }

  WindowPane* window_;
  // True from DragEnter of the image's own drag until DragLeave or Drop.
  bool own_ = false;
  bool outlined_ = false;
  // The frame last drawn, meaningful only while outlined_ is true.
  RECT outline_ = {};
};

}  // namespace

// A null window gives no target.
IDropTarget* newDropTarget(WindowPane* window) { return window ? new DropTarget(window) : nullptr; }

IDataObject* newDragDataObject(DragItemObject* d) { return d ? new DragDataObject(d) : nullptr; }

void registerDropTarget(WindowPane* window) {
  HWND h = window ? static_cast<HWND>(window->native) : nullptr;
  if (!h) return;
  IDropTarget* target = newDropTarget(window);
  RegisterDragDrop(h, target);  // holds its own reference when it succeeds
  // The creation reference is given back in every case: when RegisterDragDrop succeeds OLE holds
  // its own, and when it fails this deletes the target.
  target->Release();
}

void revokeDropTarget(HWND native) {
  if (native) RevokeDragDrop(native);
}

}  // namespace zv

using namespace zv;

// Runs a modal OLE drag of the item with the copy effect only. A null item, or a call while a drag
// already runs, does nothing. For the length of DoDragDrop the running drag holds the item, its
// data object and the cursor's start, which drop targets use to recognise the drag and place its
// rectangle; it is cleared before the references are given back.
extern "C" void DragItemDrag(DragItemObject* d) {
  RunningDrag& running = runningDrag();
  if (!d || running.item) return;
  // The argument is borrowed: the drag holds a reference of its own and
  // gives back only that one.
  lockObject(&d->header);
  IDataObject* data = newDragDataObject(d);
  IDropSource* source = new DropSource;
  POINT start = {0, 0};
  GetCursorPos(&start);
  running = {d, data, start.x, start.y};
  DWORD effect = DROPEFFECT_NONE;
  DoDragDrop(data, source, DROPEFFECT_COPY, &effect);
  running = {};
  source->Release();
  data->Release();
  unlockObject(&d->header);
}
