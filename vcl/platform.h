#pragma once
// What a backend provides to the layer. A backend reports input through
// vcl/input.h and never calls a form.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "vcl/graphics.h"
#include "vcl/peer.h"

namespace vcl {

class TControl;
class TTimer;

class Platform {
 public:
  virtual ~Platform() = default;

  // The native object of a control, created hidden; the layer then gives it the
  // control's state aspect by aspect.
  virtual std::unique_ptr<Peer> CreatePeer(TControl& control) = 0;
  // The size of one line of text in a font (no mnemonic marks in it).
  virtual TSize TextExtent(const TFont& font, std::string_view text) = 0;

  // Starts ticks every Interval ms from now, reported through input::Tick; false
  // when the system has no timer left.
  virtual bool StartTimer(TTimer& timer) = 0;
  virtual void StopTimer(TTimer& timer) = 0;

  // Waits for the next event and dispatches it.
  virtual void ProcessEvents() = 0;

  // The platform's standard error box: stop icon, one OK button. Returns when
  // it is dismissed.
  virtual void ShowErrorBox(const std::string& caption, const std::string& text) = 0;

  // The application's title and icon, as the program gives them to TApplication:
  // the taskbar and the window manager show them.
  virtual void SetTitle(const std::string& title) = 0;
  virtual void SetIcon(const TPicture& icon) = 0;

  // Total size in bytes of the volume that holds the system, or -1.
  virtual std::int64_t SystemVolumeSize() = 0;
};

}  // namespace vcl
