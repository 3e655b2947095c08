#pragma once
// The platform halves of the screen cover, one per display protocol.

#include <xcb/xcb.h>

#include <memory>

#include "vcl/qt/screen_cover.h"

namespace vcl::qt {

class ScreenCover::Backend {
 public:
  virtual ~Backend() = default;
  virtual void Show(const std::string& title) = 0;
  virtual void Hide() = 0;
};

std::unique_ptr<ScreenCover::Backend> MakeX11Cover(xcb_connection_t* connection);
std::unique_ptr<ScreenCover::Backend> MakeWidgetCover();

}  // namespace vcl::qt
