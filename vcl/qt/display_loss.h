#pragma once
// While it lives, the loss of the X server ends the program with one line of its own.

namespace vcl::qt {

class DisplayLoss {
 public:
  DisplayLoss();  // after the application object exists; does nothing off X11
  ~DisplayLoss();
  DisplayLoss(const DisplayLoss&) = delete;
  DisplayLoss& operator=(const DisplayLoss&) = delete;

 private:
  bool installed_ = false;
};

}  // namespace vcl::qt
