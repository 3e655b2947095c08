#pragma once
// What a contract case needs of a backend: its platform, a clock, a way to
// schedule actions, and a person's input on the backend's native objects.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "vcl/platform.h"
#include "vcl/types.h"

namespace vcl {
class TControl;
class TForm;
}  // namespace vcl

namespace contract {

struct SeenErrorBox {
  std::string caption;
  std::string text;
  bool stop_icon = false;
};

class Driver {
 public:
  virtual ~Driver() = default;

  virtual vcl::Platform& Platform() = 0;
  // Milliseconds since the driver was made.
  virtual std::int64_t Now() = 0;
  // How late a timed event may be: 0 in virtual time.
  virtual std::int64_t Slack() const = 0;
  // Runs the action ms from now, in whatever loop is running then. Actions
  // still pending when the driver goes are dropped.
  virtual void After(std::int64_t ms, std::function<void()> action) = 0;

  // A person's input. A click lands where the control is on the screen, on
  // whatever is shown there.
  virtual void Click(vcl::TControl& control) = 0;
  virtual void DoubleClick(vcl::TControl& control) = 0;
  // To the window that has the keyboard focus.
  virtual void Key(int key, vcl::TShiftState shift = vcl::ssNone) = 0;
  virtual void CloseBox(vcl::TForm& form) = 0;

  // The error boxes shown so far; each was dismissed with its OK button.
  virtual std::vector<SeenErrorBox> ErrorBoxes() = 0;
};

// The driver of the backend this suite is linked with.
std::unique_ptr<Driver> MakeDriver();

}  // namespace contract
