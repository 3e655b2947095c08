"""Reading the X screen fast enough to time a window's disappearance (a screenshot
through ImageMagick takes most of a second)."""

import array
import ctypes

_x = ctypes.CDLL("libX11.so.6")
_x.XOpenDisplay.restype = ctypes.c_void_p
_x.XOpenDisplay.argtypes = [ctypes.c_char_p]
_x.XDefaultRootWindow.restype = ctypes.c_ulong
_x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
_x.XGetImage.restype = ctypes.c_void_p
_x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                         ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
_x.XFree.argtypes = [ctypes.c_void_p]
_x.XCloseDisplay.argtypes = [ctypes.c_void_p]
_ALL_PLANES = ~0 & 0xFFFFFFFF
_Z_PIXMAP = 2
_DATA_OFFSET = 16
_STRIDE_OFFSET = 44


class PixelProbe:
    """An Xlib connection of the test's own that counts the pixels of a colour on the screen."""

    def __init__(self, display):
        self._display = _x.XOpenDisplay(display.encode())
        if not self._display:
            raise RuntimeError(f"cannot open {display}")
        self._root = _x.XDefaultRootWindow(self._display)

    def count(self, rect, colour, step=4):
        """Roughly how many pixels of `rect` have the colour ('#rrggbb'): every `step`th
        pixel of every `step`th row counts for step * step."""
        image = _x.XGetImage(self._display, self._root, rect.x, rect.y, rect.width,
                             rect.height, _ALL_PLANES, _Z_PIXMAP)
        if not image:
            raise RuntimeError(f"cannot read {rect}")
        # XImage on a 64-bit system: four ints, the data pointer, then bytes_per_line
        # among six more ints; a 24-bit screen has 32 bits per pixel.
        data = ctypes.c_void_p.from_address(image + _DATA_OFFSET).value
        stride = ctypes.c_int.from_address(image + _STRIDE_OFFSET).value
        pixels = array.array("I", ctypes.string_at(data, stride * rect.height))
        _x.XFree(data)
        _x.XFree(image)
        value = int(colour[1:], 16)
        per_row = stride // 4
        found = 0
        for row in range(0, rect.height, step):
            line = pixels[row * per_row:row * per_row + rect.width:step]
            found += line.count(value) + line.count(value | 0xFF000000)
        return found * step * step

    def close(self):
        _x.XCloseDisplay(self._display)
