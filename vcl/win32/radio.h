#pragma once
// What the key handling needs of a radio group: arrows move the choice.

#include "vcl/win32/container.h"
#include "vcl/win32/system_headers.h"

namespace vcl::win32 {

class RadioPeer : public ContainerPeer {
 public:
  using ContainerPeer::ContainerPeer;
  // Chooses the item delta steps from the focused one; false when from is not an item.
  virtual bool Step(HWND from, int delta) = 0;
};

}  // namespace vcl::win32
