#pragma once
// The platform halves of the screen cover, one per display protocol.

#include <memory>

#include "vcl/qt/screen_cover.h"

namespace vcl::qt {

class ScreenCover::Backend {
 public:
  virtual ~Backend() = default;
  virtual void Show(const std::string& title) = 0;
  virtual void Hide() = 0;
};

std::unique_ptr<ScreenCover::Backend> MakeX11Cover();
std::unique_ptr<ScreenCover::Backend> MakeWidgetCover();

}  // namespace vcl::qt
