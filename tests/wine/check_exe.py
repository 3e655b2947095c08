#!/usr/bin/env python3
"""Reads Jestro.exe as Windows would and compares what it carries with what the
program must carry: the icon group MAINICON and its image, the version
information (fixed part, string table, translation), the resource languages,
the imported libraries and the file's size. Prints every field with its value.

usage: check_exe.py Jestro.exe res/heart.xpm VERSION
"""
import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "app", "win32"))
from xpm_to_ico import PALETTE, read_xpm  # noqa: E402  the icon's own source of truth

RT_ICON, RT_GROUP_ICON, RT_VERSION = 3, 14, 16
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


class Pe:
    def __init__(self, data):
        self.data = data
        pe = struct.unpack_from("<I", data, 0x3C)[0]
        assert data[pe:pe + 4] == b"PE\0\0", "not a PE file"
        sections, optional_size = struct.unpack_from("<H12xH", data, pe + 6)
        optional = pe + 24
        assert struct.unpack_from("<H", data, optional)[0] == 0x20B, "not a 64-bit image"
        directories = optional + 112
        self.imports_rva = struct.unpack_from("<I", data, directories + 8)[0]
        self.resources_rva = struct.unpack_from("<I", data, directories + 16)[0]
        self.sections = []
        for i in range(sections):
            at = optional + optional_size + 40 * i
            size, rva, raw_size, raw = struct.unpack_from("<IIII", data, at + 8)
            self.sections.append((rva, max(size, raw_size), raw))

    def offset(self, rva):
        for start, size, raw in self.sections:
            if start <= rva < start + size:
                return raw + rva - start
        raise ValueError(f"RVA {rva:#x} is in no section")

    def c_string(self, rva):
        at = self.offset(rva)
        return self.data[at:self.data.index(b"\0", at)].decode("ascii")

    def imports(self):
        names, at = [], self.offset(self.imports_rva)
        while True:
            name_rva = struct.unpack_from("<I", self.data, at + 12)[0]
            if name_rva == 0:
                return names
            names.append(self.c_string(name_rva))
            at += 20

    def _entries(self, directory):
        at = self.offset(self.resources_rva) + directory
        named, numbered = struct.unpack_from("<HH", self.data, at + 12)
        for i in range(named + numbered):
            key, target = struct.unpack_from("<II", self.data, at + 16 + 8 * i)
            if key & 0x80000000:
                name_at = self.offset(self.resources_rva) + (key & 0x7FFFFFFF)
                length = struct.unpack_from("<H", self.data, name_at)[0]
                key = self.data[name_at + 2:name_at + 2 + 2 * length].decode("utf-16-le")
            yield key, target

    def resources(self):
        """(type, name, language) -> bytes"""
        found = {}
        for kind, names in self._entries(0):
            for name, languages in self._entries(names & 0x7FFFFFFF):
                for language, entry in self._entries(languages & 0x7FFFFFFF):
                    rva, size = struct.unpack_from(
                        "<II", self.data, self.offset(self.resources_rva) + entry)
                    at = self.offset(rva)
                    found[(kind, name, language)] = self.data[at:at + size]
        return found


def version_blocks(data, at, end):
    """The children of a version block: (key, value bytes, text flag, children)."""
    while at < end:
        length, value_length, text = struct.unpack_from("<HHH", data, at)
        key_end = data.index(b"\0\0", at + 6)
        while (key_end - at) % 2:  # the terminator starts on a character boundary
            key_end = data.index(b"\0\0", key_end + 1)
        key = data[at + 6:key_end].decode("utf-16-le")
        value_at = (key_end + 2 + 3) & ~3
        value_size = value_length * 2 if text else value_length
        value = data[value_at:value_at + value_size]
        children_at = (value_at + value_size + 3) & ~3
        yield key, value, text, (children_at, at + length)
        at = (at + length + 3) & ~3


def check_version(data):
    (key, fixed, _, (children, end)), = version_blocks(data, 0, len(data))
    check("version.key", key, "VS_VERSION_INFO")
    fields = struct.unpack_from("<13I", fixed)
    check("version.signature", hex(fields[0]), "0xfeef04bd")

    def dotted(high, low):
        return f"{high >> 16}.{high & 0xFFFF}.{low >> 16}.{low & 0xFFFF}"

    check("version.fixed.FileVersion", dotted(fields[2], fields[3]), VERSION)
    check("version.fixed.ProductVersion", dotted(fields[4], fields[5]), VERSION)
    check("version.fixed.FileFlagsMask", hex(fields[6]), "0x3f")
    check("version.fixed.FileFlags", hex(fields[7]), "0x0")
    check("version.fixed.FileOS", hex(fields[8]), "0x4")
    check("version.fixed.FileType", hex(fields[9]), "0x1")
    check("version.fixed.FileSubtype", hex(fields[10]), "0x0")
    check("version.fixed.FileDate", (fields[11], fields[12]), (0, 0))

    blocks = {key: (value, text, inner) for key, value, text, inner in
              version_blocks(data, children, end)}
    check("version.blocks", sorted(blocks), ["StringFileInfo", "VarFileInfo"])
    tables = list(version_blocks(data, *blocks["StringFileInfo"][2]))
    check("version.string tables", [t[0] for t in tables], ["042104E4"])
    strings = [(k, v.decode("utf-16-le")) for k, v, _, _ in version_blocks(data, *tables[0][3])]
    expected_keys = string_keys(VERSION)
    check("version.string keys", [k for k, _ in strings], [k for k, _ in expected_keys])
    for (key, value), (_, expected) in zip(strings, expected_keys):
        # The tool writes an empty value as one NUL, a set one with its NUL.
        check(f"version.{key}", value.rstrip("\0"), expected)
    variables = list(version_blocks(data, *blocks["VarFileInfo"][2]))
    check("version.VarFileInfo keys", [v[0] for v in variables], ["Translation"])
    pairs = struct.unpack(f"<{len(variables[0][1]) // 2}H", variables[0][1])
    check("version.Translation", [hex(p) for p in pairs], ["0x421", "0x4e4"])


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
    pe = Pe(data)
    check("file is under 1 MiB", len(data) < 1 << 20, True)
    print(f"     file size = {len(data)} bytes")
    imports = pe.imports()
    print(f"     imports = {', '.join(imports)}")
    check("imports only system libraries",
          sorted(i for i in imports if i.upper() not in SYSTEM_LIBRARIES), [])

    resources = pe.resources()
    print("     resources = " + ", ".join(f"{k}/{n}/{l:#06x}" for k, n, l in sorted(
        resources, key=str)))
    check("resource languages", sorted({lang for _, _, lang in resources}), [INDONESIAN])
    check("resource kinds", sorted({kind for kind, _, _ in resources}),
          [RT_ICON, RT_GROUP_ICON, RT_VERSION])
    check("version resource number", [n for k, n, _ in resources if k == RT_VERSION], [1])

    with open(sys.argv[2], encoding="ascii") as xpm:
        _, _, heart = read_xpm(xpm.read())
    check_icon(resources, heart)
    check_version(resources[(RT_VERSION, 1, INDONESIAN)])

    print(f"{passed} passed, {failed} failed")
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
