/*
 * Maps system colours to fixed ones, black when unlisted; a colour without the flag passes
 * unchanged.
 */
#include "vcl/types.h"

namespace vcl {

TColor ColorToRGB(TColor color) {
  if ((color & clSystemColor) == 0) return color;
  switch (color) {
    case clBtnFace:
      return clSilver;
    case clWindow:
      return clWhite;
    case clWindowText:
    default:
      return clBlack;
  }
}

}  // namespace vcl
