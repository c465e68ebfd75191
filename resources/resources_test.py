"""Checks of the resources that the 32-bit notepad.exe carries."""

import struct
import xml.etree.ElementTree as ElementTree

import pefile

SLOVAK = 0x041B
NEUTRAL = 0
RT_ICON = pefile.RESOURCE_TYPE["RT_ICON"]
RT_GROUP_ICON = pefile.RESOURCE_TYPE["RT_GROUP_ICON"]
RT_VERSION = pefile.RESOURCE_TYPE["RT_VERSION"]
RT_MANIFEST = pefile.RESOURCE_TYPE["RT_MANIFEST"]
RT_STRING = pefile.RESOURCE_TYPE["RT_STRING"]

VERSION_STRINGS = {
    "Comments": "This file only starts the editor set up for Zarvo.",
    "CompanyName": "Zarvo Project",
    "FileDescription": "Zarvo Launcher Application",
    "FileVersion": "1, 0, 0, 1",
    "InternalName": "Zarvo Launcher",
    "LegalCopyright": "Copyright (C) 2026 Zarvo Project",
    "OriginalFilename": "notepad.exe",
    "ProductName": " Zarvo Launcher Application",
    "ProductVersion": "1, 0, 0, 1",
}


def resources(pe, resource_type):
    """{name or id: {language: bytes}} of one resource type."""
    found = {}
    for kind in pe.DIRECTORY_ENTRY_RESOURCE.entries:
        if kind.id != resource_type:
            continue
        for entry in kind.directory.entries:
            key = str(entry.name) if entry.name is not None else entry.id
            found[key] = {
                language.id: pe.get_data(language.data.struct.OffsetToData,
                                         language.data.struct.Size)
                for language in entry.directory.entries}
    return found


def test_carries_the_icon_its_group_the_version_the_string_and_the_manifest(
        pe):
    kinds = {kind.id for kind in pe.DIRECTORY_ENTRY_RESOURCE.entries}
    assert kinds == {RT_ICON, RT_GROUP_ICON, RT_VERSION, RT_MANIFEST,
                     RT_STRING}


def test_string_470_names_explorers_new_text_document(pe):
    """Windows keeps strings in blocks of 16, block N + 1 holding the
    strings 16 N to 16 N + 15, each a count of UTF-16 units and the units:
    470 is the seventh of block 30, the only string."""
    strings = resources(pe, RT_STRING)
    assert list(strings) == [470 // 16 + 1]
    assert list(strings[470 // 16 + 1]) == [SLOVAK]
    block = strings[470 // 16 + 1][SLOVAK]
    found = {}
    at = 0
    for index in range(16):
        count = struct.unpack_from("<H", block, at)[0]
        if count:
            found[470 // 16 * 16 + index] = block[at + 2:at + 2 + 2 * count] \
                .decode("utf-16-le")
        at += 2 + 2 * count
    assert found == {470: "Text Document"}


def test_manifest_asks_for_the_utf8_code_page_and_nothing_else(pe):
    manifests = resources(pe, RT_MANIFEST)
    # ID 1: the manifest the loader reads for a program.
    assert list(manifests) == [1]
    assert list(manifests[1]) == [NEUTRAL]
    root = ElementTree.fromstring(manifests[1][NEUTRAL])

    def shape(element):
        text = (element.text or "").strip()
        return (element.tag, element.attrib, text,
                [shape(child) for child in element])

    v1 = "{urn:schemas-microsoft-com:asm.v1}"
    v3 = "{urn:schemas-microsoft-com:asm.v3}"
    settings = "{http://schemas.microsoft.com/SMI/2019/WindowsSettings}"
    assert shape(root) == (
        v1 + "assembly", {"manifestVersion": "1.0"}, "", [
            (v3 + "application", {}, "", [
                (v3 + "windowsSettings", {}, "", [
                    (settings + "activeCodePage", {}, "UTF-8", []),
                ]),
            ]),
        ])


def test_icon_is_one_32_by_32_image_at_8_bits(pe):
    icons = resources(pe, RT_ICON)
    assert list(icons) == [1]
    assert list(icons[1]) == [SLOVAK]
    image = icons[1][SLOVAK]
    assert len(image) == 2216
    (header_size, width, height, planes, bits, compression, _, _, _, colours,
     _) = struct.unpack_from("<IiiHHIIiiII", image)
    # The height counts the colour bitmap and the mask.
    assert (header_size, width, height, planes, bits, compression) == \
        (40, 32, 64, 1, 8, 0)
    assert colours in (0, 256)


def test_icon_group_IDI_ICON1_holds_that_icon_alone(pe):
    groups = resources(pe, RT_GROUP_ICON)
    assert list(groups) == ["IDI_ICON1"]
    assert list(groups["IDI_ICON1"]) == [SLOVAK]
    group = groups["IDI_ICON1"][SLOVAK]
    reserved, kind, count = struct.unpack_from("<HHH", group)
    assert (reserved, kind, count) == (0, 1, 1)
    width, height, colours, _, planes, bits, size, icon_id = \
        struct.unpack_from("<BBBBHHIH", group, 6)
    assert (width, height, colours, planes, bits, size, icon_id) == \
        (32, 32, 0, 1, 8, 2216, 1)


def test_version_block_one(pe):
    versions = resources(pe, RT_VERSION)
    assert list(versions) == [1]
    assert list(versions[1]) == [SLOVAK]

    fixed = pe.VS_FIXEDFILEINFO[0]
    assert (fixed.FileVersionMS, fixed.FileVersionLS) == (0x00010000, 0x00000001)
    assert (fixed.ProductVersionMS, fixed.ProductVersionLS) == \
        (0x00010000, 0x00000001)
    assert fixed.FileFlagsMask == 0x17
    assert fixed.FileFlags == 0
    assert fixed.FileOS == 4  # VOS__WINDOWS32
    assert fixed.FileType == 1  # VFT_APP
    assert fixed.FileSubtype == 0
    assert (fixed.FileDateMS, fixed.FileDateLS) == (0, 0)


def test_version_strings_and_translation(pe):
    tables = [table for info in pe.FileInfo[0] if info.Key == b"StringFileInfo"
              for table in info.StringTable]
    assert [table.LangID for table in tables] == [b"041b04b0"]
    strings = {key.decode(): value.decode()
               for key, value in tables[0].entries.items()}
    assert strings == VERSION_STRINGS

    translations = [var.entry for info in pe.FileInfo[0]
                    if info.Key == b"VarFileInfo" for var in info.Var]
    assert translations == [{b"Translation": "0x041b 0x04b0"}]


def test_version_block_as_windows_shows_it(wine):
    # Read by Windows' own version API, as Explorer's Details tab does; the
    # reader is 64-bit, so this runs in every prefix.
    wine.install("notepad.exe", r"C:\zarvo\i686\notepad.exe", "i686")
    returncode, output = wine.run(r"C:\zarvo\version_reader.exe",
                                  r"C:\zarvo\i686\notepad.exe")
    assert returncode == 0, output
    lines = output.splitlines()
    assert lines[:2] == ["translation 041b 04b0",
                         "fixed file version 1.0.0.1"]
    assert dict(line.split(": ", 1) for line in lines[2:]) == VERSION_STRINGS
