#pragma once
// Forms drawn into memory only, with no display: for rendering pictures of the
// windows and for tests of the drawn interaction.

#include <memory>
#include <string>

#include "vcl/peer.h"
#include "vcl/render/drawn_window.h"

namespace vcl::render {

class OffscreenFormPeer : public Peer, public DrawnWindow::Host {
 public:
  OffscreenFormPeer(TForm& form, int scale, bool draws_frame);
  void Sync(Aspect aspect) override;
  DrawnWindow& Window() { return window_; }

  // What the window asked of its host.
  int damage_reports = 0;
  int moves_started = 0;
  bool pointer_grabbed = false;
  Cursor cursor = Cursor::Arrow;
  bool caret_blinks = false;
  std::string copied;

  void Damaged(const TRect&) override { ++damage_reports; }
  void Resized(TSize) override {}
  void StartMove() override { ++moves_started; }
  void GrabPointer(bool grab) override { pointer_grabbed = grab; }
  void SetCursor(Cursor shape) override { cursor = shape; }
  void CaretBlinks(bool blinks) override { caret_blinks = blinks; }
  void Copy(std::string_view text) override { copied = text; }

 private:
  DrawnWindow window_;
};

// For Platform::CreatePeer: an offscreen form, or a drawn control.
std::unique_ptr<Peer> MakeOffscreenPeer(TControl& control, int scale, bool draws_frame);

}  // namespace vcl::render
