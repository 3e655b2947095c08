/*
 * Turns window messages into painting, clicks and calls on child peers. ContainerProc finds the
 * window's peer and offers it the message through Handle; what Handle declines goes to the
 * system's default. Paint composes background, frame and graphic children in one bitmap unless the
 * background is clear, while GraphicAt searches the same children the other way round, so that the
 * one drawn last is the one clicked.
 */
#include "vcl/win32/container.h"

#include "vcl/controls.h"
#include "vcl/form.h"
#include "vcl/input.h"
#include "vcl/win32/look.h"

namespace vcl::win32 {

namespace {
LRESULT CALLBACK ContainerProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  LRESULT result = 0;
  // A window without a container peer gets the default treatment, since the cast of a null pointer
  // is null too.
  if (auto* peer = dynamic_cast<ContainerPeer*>(PeerOf(window));
      peer && peer->Handle(message, wparam, lparam, result))
    return result;
  return DefWindowProcA(window, message, wparam, lparam);
}
}  // namespace

void RegisterContainerClass(HINSTANCE instance) {
  // No icon: dialog frames show none, and the taskbar entry is the application window's.
  WNDCLASSEXA container{};
  container.cbSize = sizeof(container);
  // Without this style Windows sends no WM_LBUTTONDBLCLK, and Handle would see two plain presses.
  container.style = CS_DBLCLKS;
  container.lpfnWndProc = ContainerProc;
  container.hInstance = instance;
  container.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
  container.lpszClassName = kContainerClass;
  RegisterClassExA(&container);
}

COLORREF ContainerPeer::Face() const {
  return ToColorRef(Control().Form()->Color());
}

bool ContainerPeer::Handle(UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result) {
  switch (message) {
    case WM_ERASEBKGND:
      result = 1;  // WM_PAINT draws everything, without flicker
      return true;
    case WM_PAINT:
      Paint();
      return true;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (TControl* graphic = GraphicAt(lparam)) {
        // Windows sends the first press of a double click as WM_LBUTTONDOWN, so a graphic gets
        // Click and then DoubleClick.
        if (message == WM_LBUTTONDOWN)
          input::Click(*graphic);
        else
          input::DoubleClick(*graphic);
      }
      return true;
    case WM_COMMAND:
      // Zero means a menu or an accelerator, which has no control window to look up.
      if (lparam == 0) return false;
      // A child without a peer is answered by this container's own Command, which can tell the
      // sender by its window handle.
      if (WindowPeer* child = PeerOf(reinterpret_cast<HWND>(lparam)))
        child->Command(HIWORD(wparam), reinterpret_cast<HWND>(lparam));
      else
        Command(HIWORD(wparam), reinterpret_cast<HWND>(lparam));
      return true;
    case WM_DRAWITEM: {
      const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lparam);
      if (WindowPeer* child = PeerOf(item.hwndItem)) child->DrawItem(item);
      result = TRUE;
      return true;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
      // The text background and the returned brush must agree, or the caption would stand on a
      // patch of its own.
      SetBkColor(reinterpret_cast<HDC>(wparam), Face());
      result = reinterpret_cast<LRESULT>(SolidBrush(Face()));
      return true;
    default:
      return false;
  }
}

void ContainerPeer::Paint() {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(Window(), &paint);
  if (ClearBackground()) {
    PaintChildren(dc);
  } else {
    RECT client;
    GetClientRect(Window(), &client);
    // Drawn off screen first, so a sliding label does not flicker.
    HDC buffer = CreateCompatibleDC(dc);
    // Made from dc, as a new memory DC holds a one-pixel monochrome bitmap and would yield another
    // monochrome one.
    HBITMAP bitmap = CreateCompatibleBitmap(dc, client.right, client.bottom);
    HGDIOBJ old = SelectObject(buffer, bitmap);
    FillRect(buffer, &client, SolidBrush(Face()));
    PaintFrame(buffer, client);
    PaintChildren(buffer);
    const RECT& dirty = paint.rcPaint;
    BitBlt(dc, dirty.left, dirty.top, dirty.right - dirty.left, dirty.bottom - dirty.top, buffer,
           dirty.left, dirty.top, SRCCOPY);
    // A bitmap still selected into a DC cannot be deleted.
    SelectObject(buffer, old);
    DeleteObject(bitmap);
    DeleteDC(buffer);
  }
  EndPaint(Window(), &paint);
}

void ContainerPeer::PaintChildren(HDC dc) const {
  // Creation order: later controls lie above earlier ones.
  for (TControl* child : static_cast<const TWinControl&>(Control()).Controls()) {
    if (child->IsWinControl() || !child->Visible()) continue;
    if (child->Kind() == ControlKind::Label)
      DrawLabel(dc, static_cast<const TLabel&>(*child), Face());
    else if (child->Kind() == ControlKind::Image)
      DrawImage(dc, static_cast<const TImage&>(*child), Face());
  }
}

TControl* ContainerPeer::GraphicAt(LPARAM point) const {
  // The halves are signed: 0xFFFF means -1, not 65535.
  const int x = short(LOWORD(point));
  const int y = short(HIWORD(point));
  // Labels and images lie beneath every window, a disabled one too.
  if (ChildWindowFromPointEx(Window(), {x, y}, CWP_SKIPINVISIBLE) != Window()) return nullptr;
  const auto& children = static_cast<const TWinControl&>(Control()).Controls();
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    TControl* child = *it;
    if (!child->IsWinControl() && child->Visible() &&
        child->BoundsRect().Contains(x / Scale(), y / Scale()))
      return child;
  }
  return nullptr;
}

}  // namespace vcl::win32
