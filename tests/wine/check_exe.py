#!/usr/bin/env python3
"""Reads Jestro.exe (with pefile) and compares what it carries with what the
program must carry: the icon group MAINICON and its image, the version
information (fixed part, string table, translation), the resource languages,
the imported libraries and the file's size. Prints every field with its value.

usage: check_exe.py Jestro.exe res/heart.xpm VERSION
"""
import os
import struct
import sys

import pefile

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "app", "win32"))
from xpm_to_ico import PALETTE, read_xpm  # noqa: E402  the icon's own source of truth

RT_ICON, RT_GROUP_ICON, RT_VERSION, RT_MANIFEST = 3, 14, 16, 24
INDONESIAN = 0x0421
SYSTEM_LIBRARIES = {"KERNEL32.DLL", "USER32.DLL", "GDI32.DLL", "COMCTL32.DLL", "MSVCRT.DLL"}


def string_keys(version):
    """The string table in order; the product version string is fixed by design."""
    return [
        ("CompanyName", "Jaro Stelvik"), ("FileDescription", ""), ("FileVersion", version),
        ("InternalName", ""), ("LegalCopyright", ""), ("LegalTrademarks", ""),
        ("OriginalFilename", ""), ("ProductName", ""), ("ProductVersion", "1.0.0.0"),
        ("Comments", ""),
    ]


passed = failed = 0
VERSION = ""  # the version the file must carry, given by the build


def check(name, value, expected):
    global passed, failed
    good = value == expected
    passed += good
    failed += not good
    print(f"{'ok  ' if good else 'FAIL'} {name} = {value!r}" + ("" if good else f" (want {expected!r})"))


def resources(pe):
    """(type, name, language) -> bytes"""
    found = {}
    for kind in pe.DIRECTORY_ENTRY_RESOURCE.entries:
        for name in kind.directory.entries:
            key = str(name.name) if name.name is not None else name.id
            for language in name.directory.entries:
                data = language.data.struct
                found[(kind.id, key, language.id)] = pe.get_data(data.OffsetToData, data.Size)
    return found


def check_version(pe):
    check("version.key", pe.VS_VERSIONINFO[0].Key.decode(), "VS_VERSION_INFO")
    fixed = pe.VS_FIXEDFILEINFO[0]
    check("version.signature", hex(fixed.Signature), "0xfeef04bd")

    def dotted(high, low):
        return f"{high >> 16}.{high & 0xFFFF}.{low >> 16}.{low & 0xFFFF}"

    check("version.fixed.FileVersion", dotted(fixed.FileVersionMS, fixed.FileVersionLS), VERSION)
    check("version.fixed.ProductVersion", dotted(fixed.ProductVersionMS, fixed.ProductVersionLS),
          VERSION)
    check("version.fixed.FileFlagsMask", hex(fixed.FileFlagsMask), "0x3f")
    check("version.fixed.FileFlags", hex(fixed.FileFlags), "0x0")
    check("version.fixed.FileOS", hex(fixed.FileOS), "0x4")
    check("version.fixed.FileType", hex(fixed.FileType), "0x1")
    check("version.fixed.FileSubtype", hex(fixed.FileSubtype), "0x0")
    check("version.fixed.FileDate", (fixed.FileDateMS, fixed.FileDateLS), (0, 0))

    blocks = {block.Key.decode(): block for block in pe.FileInfo[0]}
    check("version.blocks", sorted(blocks), ["StringFileInfo", "VarFileInfo"])
    tables = blocks["StringFileInfo"].StringTable
    check("version.string tables", [t.LangID.decode() for t in tables], ["042104E4"])
    strings = [(k.decode(), v.decode("utf-8")) for k, v in tables[0].entries.items()]
    expected_keys = string_keys(VERSION)
    check("version.string keys", [k for k, _ in strings], [k for k, _ in expected_keys])
    for (key, value), (_, expected) in zip(strings, expected_keys):
        # The tool writes an empty value as one NUL, a set one with its NUL.
        check(f"version.{key}", value.rstrip("\0"), expected)
    variables = [key.decode() for var in blocks["VarFileInfo"].Var for key in var.entry]
    check("version.VarFileInfo keys", variables, ["Translation"])
    pairs = blocks["VarFileInfo"].Var[0].entry[b"Translation"].split()
    check("version.Translation", [hex(int(p, 16)) for p in pairs], ["0x421", "0x4e4"])


def check_icon(resources, heart):
    group = resources[(RT_GROUP_ICON, "MAINICON", INDONESIAN)]
    reserved, kind, count = struct.unpack_from("<HHH", group)
    check("icon group.type and count", (reserved, kind, count), (0, 1, 1))
    width, height, colours, _, planes, bits, size, image_id = struct.unpack_from(
        "<BBBBHHIH", group, 6)
    check("icon group.entry", (width, height, colours, planes, bits), (32, 32, 16, 1, 4))
    image = resources[(RT_ICON, image_id, INDONESIAN)]
    check("icon.size in group", size, len(image))
    header = struct.unpack_from("<IiiHHI", image)
    check("icon.header (size, width, height, planes, bits, compression)", header,
          (40, 32, 64, 1, 4, 0))
    palette = [b | g << 8 | r << 16 for b, g, r, _ in struct.iter_unpack("<BBBB", image[40:104])]
    check("icon.palette", " ".join(f"{c:06X}" for c in palette),
          " ".join(f"{c:06X}" for c in PALETTE))
    pixels = image[104:104 + 512]
    rows = [[pixels[(31 - y) * 16 + x // 2] >> (4 if x % 2 == 0 else 0) & 0xF
             for x in range(32)] for y in range(32)]
    differing = sum(a != b for row, want in zip(rows, heart) for a, b in zip(row, want))
    check("icon.pixels differing from res/heart.xpm", differing, 0)
    check("icon.mask is empty (all opaque)", set(image[104 + 512:]), {0})
    check("icon.length", len(image), 104 + 512 + 128)


def main():
    global VERSION
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    VERSION = sys.argv[3]
    with open(sys.argv[1], "rb") as exe:
        data = exe.read()
    pe = pefile.PE(data=data)
    check("a 64-bit image", pe.OPTIONAL_HEADER.Magic, pefile.OPTIONAL_HEADER_MAGIC_PE_PLUS)
    check("file is under 1 MiB", len(data) < 1 << 20, True)
    print(f"     file size = {len(data)} bytes")
    imports = [entry.dll.decode() for entry in pe.DIRECTORY_ENTRY_IMPORT]
    print(f"     imports = {', '.join(imports)}")
    check("imports only system libraries",
          sorted(i for i in imports if i.upper() not in SYSTEM_LIBRARIES), [])

    found = resources(pe)
    print("     resources = " + ", ".join(f"{k}/{n}/{l:#06x}" for k, n, l in sorted(
        found, key=str)))
    check("resource languages", sorted({lang for _, _, lang in found}), [INDONESIAN])
    check("resource kinds", sorted({kind for kind, _, _ in found}),
          [RT_ICON, RT_GROUP_ICON, RT_VERSION, RT_MANIFEST])
    manifest = found.get((RT_MANIFEST, 1, INDONESIAN), b"").decode("utf-8", "replace")
    # The program scales itself by whole pixels: Windows must not stretch it too.
    check("manifest declares system DPI awareness",
          "<dpiAware xmlns=\"http://schemas.microsoft.com/SMI/2005/WindowsSettings\">true"
          "</dpiAware>" in manifest, True)
    check("version resource number", [n for k, n, _ in found if k == RT_VERSION], [1])

    with open(sys.argv[2], encoding="ascii") as xpm:
        _, _, heart = read_xpm(xpm.read())
    check_icon(found, heart)
    check_version(pe)

    print(f"{passed} passed, {failed} failed")
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
