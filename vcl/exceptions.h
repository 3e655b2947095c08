#pragma once
// The errors the layer raises, as the classic library words them.

#include <stdexcept>
#include <string>

namespace vcl {

class Exception : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class EOutOfResources : public Exception {
 public:
  using Exception::Exception;
};

class EInvalidOperation : public Exception {
 public:
  using Exception::Exception;
};

inline constexpr const char* SNoTimers = "Not enough timers available";
inline constexpr const char* SCannotShowModal = "Cannot make a visible window modal";
inline constexpr const char* SCannotFocus = "Cannot focus a disabled or invisible window";

}  // namespace vcl
