"""Packs the release: zarvo-launcher-VERSION.zip with the 32-bit programs
zarvo-setup.exe, notepad.exe and zarvo-check.exe, README.txt, the scripts
set-editor.cmd, install.cmd and uninstall.cmd, and SHA256SUMS; and its own
checksum beside it. Given the address the zip is downloaded from, it writes
the winget manifest of that download beside it too, in
winget/Zarvo.ZarvoLauncher/VERSION: the version, the installer and the
default locale, as winget-pkgs takes them.

Usage: package.py BUILD_DIRECTORY OUTPUT_DIRECTORY [--url ADDRESS]
(the programs are taken from BUILD_DIRECTORY, as the i686 build leaves them)

The version is the version blocks', from resources/product.h. The zip is
the same bytes wherever and whenever it is made from the same files: fixed
time stamps, attributes and order.
"""

import hashlib
import re
import sys
import zipfile
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
# The texts that go into the zip lie beside this file.
HERE = Path(__file__).resolve().parent

# What zip programs show for a file without a time of its own: 1980-01-01.
TIMESTAMP = (1980, 1, 1, 0, 0, 0)


def version():
    """The version that the programs' version blocks carry, as A.B.C.D."""
    product = (ROOT / "resources" / "product.h").read_text()
    numbers = re.search(
        r"^#define ZARVO_VERSION (\d+), (\d+), (\d+), (\d+)$", product,
        re.MULTILINE)
    return ".".join(numbers.groups())


def windows_text(text):
    """|text| with CRLF line ends, as Windows' own tools want them; it must
    be plain ASCII."""
    data = text.replace("\r\n", "\n").replace("\n", "\r\n").encode("ascii")
    return data


def sha256(data):
    return hashlib.sha256(data).hexdigest()


# Each script in the zip, and its source: install.cmd and uninstall.cmd are
# one file, which does what its name says.
# The release's programs, the window first, as README.txt lists them.
PROGRAMS = ["zarvo-setup.exe", "notepad.exe", "zarvo-check.exe"]

SCRIPTS = {"set-editor.cmd": "set-editor.cmd", "install.cmd": "places.cmd",
           "uninstall.cmd": "places.cmd"}


def package(built, output):
    """Writes the zip of the programs in the folder |built| and its checksum
    file into |output|; returns the zip's path and the checksum line written
    beside it."""
    files = {name: (Path(built) / name).read_bytes() for name in PROGRAMS}
    files["README.txt"] = windows_text(
        (HERE / "README.txt").read_text().replace("@VERSION@", version()))
    for script, source in SCRIPTS.items():
        files[script] = windows_text((HERE / source).read_text())
    # As sha256sum -c reads it.
    files["SHA256SUMS"] = "".join(
        "%s  %s\n" % (sha256(data), name) for name, data in files.items()
    ).encode("ascii")

    output.mkdir(parents=True, exist_ok=True)
    zip_path = output / ("zarvo-launcher-%s.zip" % version())
    with zipfile.ZipFile(zip_path, "w") as archive:
        for name, data in files.items():
            entry = zipfile.ZipInfo(name, date_time=TIMESTAMP)
            entry.create_system = 0  # MS-DOS: attributes as Windows has them
            entry.external_attr = 0x20  # FILE_ATTRIBUTE_ARCHIVE
            entry.compress_type = zipfile.ZIP_DEFLATED
            archive.writestr(entry, data, compresslevel=9)
    checksum = "%s  %s\n" % (sha256(zip_path.read_bytes()), zip_path.name)
    Path(str(zip_path) + ".sha256").write_text(checksum)
    return zip_path, checksum


PACKAGE = "Zarvo.ZarvoLauncher"
MANIFEST_VERSION = "1.6.0"
SCHEMA = "# yaml-language-server: $schema=https://aka.ms/winget-manifest.%s.%s" \
    ".schema.json\n"

# What zarvo-setup.exe /install /quiet ends with, as winget names it (its
# ReturnResponse); 0 is done.
RETURN_CODES = [(1, "custom"),           # refused: nothing changed
                (2, "downgrade"),        # a newer release is installed
                (3, "installInProgress"),
                (4, "contactSupport"),   # a step failed, all put back
                (5, "contactSupport"),   # a step failed, not all put back
                (9, "invalidParameter")]


def manifests(version, url, sha256):
    """The three files of the winget manifest of the zip at |url| whose
    SHA-256 is |sha256|: {file name: text}."""
    head = "PackageIdentifier: %s\nPackageVersion: %s\n" % (PACKAGE, version)
    tail = "ManifestVersion: %s\n" % MANIFEST_VERSION
    codes = "".join("- InstallerReturnCode: %d\n  ReturnResponse: %s\n"
                    % code for code in RETURN_CODES)
    return {
        PACKAGE + ".yaml":
            SCHEMA % ("version", MANIFEST_VERSION) + head +
            "DefaultLocale: en-US\nManifestType: version\n" + tail,
        PACKAGE + ".installer.yaml":
            SCHEMA % ("installer", MANIFEST_VERSION) + head +
            "InstallerType: zip\n"
            "NestedInstallerType: exe\n"
            "NestedInstallerFiles:\n"
            "- RelativeFilePath: zarvo-setup.exe\n"
            "InstallerSwitches:\n"
            "  Silent: /install /quiet\n"
            "  SilentWithProgress: /install /quiet\n"
            "Scope: machine\n"
            "ElevationRequirement: elevationRequired\n"
            "UpgradeBehavior: install\n"
            "ExpectedReturnCodes:\n" + codes +
            "AppsAndFeaturesEntries:\n"
            "- DisplayName: Zarvo Launcher\n"
            "  Publisher: Zarvo Project\n"
            "  DisplayVersion: %s\n"
            "  ProductCode: Zarvo Launcher\n"
            "Installers:\n"
            "- Architecture: x86\n"
            "  InstallerUrl: %s\n"
            "  InstallerSha256: %s\n" % (version, url, sha256.upper()) +
            "ManifestType: installer\n" + tail,
        PACKAGE + ".locale.en-US.yaml":
            SCHEMA % ("defaultLocale", MANIFEST_VERSION) + head +
            "PackageLocale: en-US\n"
            "Publisher: Zarvo Project\n"
            "PackageName: Zarvo Launcher\n"
            "License: Copyright (C) 2026 Zarvo Project\n"
            "ShortDescription: Stands in for Windows' Notepad and opens the "
            "editor you choose instead.\n"
            "ManifestType: defaultLocale\n" + tail,
    }


def write_manifests(zip_path, url):
    """Writes the winget manifest of the zip at |zip_path|, downloaded from
    |url|, beside it; gives its folder."""
    folder = zip_path.parent / "winget" / PACKAGE / version()
    folder.mkdir(parents=True, exist_ok=True)
    for name, text in manifests(version(), url,
                                sha256(zip_path.read_bytes())).items():
        (folder / name).write_text(text)
    return folder


def main():
    if len(sys.argv) not in (3, 5) or \
            (len(sys.argv) == 5 and sys.argv[3] != "--url"):
        print(__doc__, file=sys.stderr)
        return 2
    zip_path, checksum = package(sys.argv[1], Path(sys.argv[2]))
    print("Packed %s" % zip_path)
    print("SHA-256: " + checksum, end="")
    if len(sys.argv) == 5:
        print("winget manifest: %s" % write_manifests(zip_path, sys.argv[4]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
