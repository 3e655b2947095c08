#pragma once
// A window of our own class that paints its background, its frame and its
// graphic children (labels, images), raises their mouse events and passes its
// child windows' notifications on to their peers: forms, panels, group boxes
// and radio groups.

#include "vcl/win32/system_headers.h"
#include "vcl/win32/window_peer.h"

namespace vcl::win32 {

inline constexpr char kContainerClass[] = "JestroContainer";
void RegisterContainerClass(HINSTANCE instance);

class ContainerPeer : public WindowPeer {
 public:
  using WindowPeer::WindowPeer;
  // What the window procedure does with a message; false leaves it to the default.
  virtual bool Handle(UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result);

 protected:
  // The colour of the form the control stands on, its children's background.
  COLORREF Face() const;
  // A form with a clear brush paints no background at all.
  virtual bool ClearBackground() const { return false; }
  virtual void PaintFrame(HDC /*dc*/, RECT /*client*/) {}
  void SyncFont() override { InvalidateRect(Window(), nullptr, FALSE); }
  void SyncOwn(Aspect) override { InvalidateRect(Window(), nullptr, FALSE); }

 private:
  void Paint();
  void PaintChildren(HDC dc) const;
  TControl* GraphicAt(LPARAM point) const;
};

}  // namespace vcl::win32
