#include "res/pictures.h"

// The pictures are kept as XPM text so they can be edited as pixel art.
#include "res/heart.xpm"
#include "res/smiley.xpm"

namespace res {

const char* const* Heart() {
  return heart_xpm;
}
const char* const* Smiley() {
  return smiley_xpm;
}

}  // namespace res
