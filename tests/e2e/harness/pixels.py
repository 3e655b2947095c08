"""Where a colour stands in a screenshot: what a colour count alone cannot tell, such as
whether a sliding line of text has reached its place."""

from pathlib import Path

from PIL import Image, ImageChops

from .x11 import Rect, _opened


def colour_mask(image, colour: str):
    """A black-and-white image of `image`: white where its pixel is exactly `colour`."""
    wanted = bytes.fromhex(colour.lstrip("#"))
    bands = [band.point(lambda v, want=want: 255 if v == want else 0)
             for band, want in zip(_opened(image).split(), wanted)]
    return ImageChops.multiply(ImageChops.multiply(bands[0], bands[1]), bands[2])


def colour_bounds(image, rect: Rect, colour: str):
    """The smallest rectangle (relative to `rect`) holding every pixel of `colour`
    ('#rrggbb') inside `rect` of `image` (a path or an image), or None when there is none."""
    box = colour_mask(_opened(image).crop(rect.box()), colour).getbbox()
    if not box:
        return None
    return Rect(box[0], box[1], box[2] - box[0], box[3] - box[1])


def crop(image, rect: Rect, out: Path):
    """`rect` of `image`, saved as its own picture."""
    _opened(image).crop(rect.box()).save(out)
    return out


def differing_pixels(a, b, masks=(), tolerance=0):
    """Pixels that differ between two images of one size, outside the masks (rectangles
    (x, y, width, height) left out of the comparison); channels within `tolerance` of
    each other count as equal."""
    return _masked_difference(a, b, masks, tolerance).histogram()[255]


def differing_box(a, b, masks=(), tolerance=0):
    """The box (x, y, width, height) around the pixels differing_pixels() counts, or None:
    where to look when there are some."""
    box = _masked_difference(a, b, masks, tolerance).getbbox()
    return Rect(box[0], box[1], box[2] - box[0], box[3] - box[1]) if box else None


def _masked_difference(a, b, masks, tolerance):
    difference = _over(ImageChops.difference(_opened(a), _opened(b)), tolerance)
    for x, y, width, height in masks:
        difference.paste(0, (x, y, x + width, y + height))
    return difference


def undoubled_pixels(image):
    """Pixels of `image` (even width and height) that differ from the others of their 2x2
    block: none where everything is drawn at scale 2, each pixel doubled."""
    image = _opened(image)
    half = image.resize((image.width // 2, image.height // 2), Image.NEAREST)
    return differing_pixels(image, half.resize(image.size, Image.NEAREST))


def changed_box(a, b, rect: Rect, tolerance=5):
    """The box (screen coordinates) inside `rect` where two images differ by more than
    `tolerance` in some channel, or None."""
    difference = ImageChops.difference(_opened(a).crop(rect.box()), _opened(b).crop(rect.box()))
    box = _over(difference, tolerance).getbbox()
    return Rect(rect.x + box[0], rect.y + box[1], box[2] - box[0], box[3] - box[1]) if box else None


def colour_box(image, rect: Rect, colour: str):
    """The box (screen coordinates) of every pixel of `colour` inside `rect`, or None."""
    found = colour_bounds(image, rect, colour)
    return found.moved(rect.x, rect.y) if found else None


def _over(difference, tolerance):
    """White where some channel of a difference image exceeds `tolerance`."""
    r, g, b = (band.point(lambda v: 255 if v > tolerance else 0) for band in difference.split())
    return ImageChops.lighter(ImageChops.lighter(r, g), b)
