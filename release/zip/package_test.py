"""Checks of the release's zip as scripts/package.sh makes it, packed by
package.py from what scripts/build-windows.sh built."""

import hashlib
import subprocess
import zipfile

import yaml

from release.zip.package import version, write_manifests
from testing.prefix import BUILDS

CONTENTS = ["zarvo-setup.exe", "notepad.exe", "zarvo-check.exe", "README.txt",
            "set-editor.cmd", "install.cmd", "uninstall.cmd", "SHA256SUMS"]
TEXTS = ["README.txt", "set-editor.cmd", "install.cmd", "uninstall.cmd"]


def test_holds_the_tested_notepad_exe_and_its_papers(packed, pe):
    zip_path, _ = packed
    fixed = pe.VS_FIXEDFILEINFO[0]
    # The version block's file version names the release.
    version = "%d.%d.%d.%d" % (fixed.FileVersionMS >> 16,
                               fixed.FileVersionMS & 0xFFFF,
                               fixed.FileVersionLS >> 16,
                               fixed.FileVersionLS & 0xFFFF)
    assert zip_path.name == "zarvo-launcher-%s.zip" % version
    with zipfile.ZipFile(zip_path) as archive:
        assert archive.namelist() == CONTENTS
        for program in CONTENTS[:3]:
            assert archive.read(program) == \
                (BUILDS / "i686" / program).read_bytes()
        assert ("Version " + version).encode() in archive.read("README.txt")


def test_checksums_check_out(packed, tmp_path):
    zip_path, printed = packed
    with zipfile.ZipFile(zip_path) as archive:
        archive.extractall(tmp_path)
        sums = archive.read("SHA256SUMS").decode("ascii")
    # Windows' and the GNU tools' format: the hash, two blanks, the name.
    assert [line.split("  ") for line in sums.splitlines()] == [
        [hashlib.sha256((tmp_path / name).read_bytes()).hexdigest(), name]
        for name in CONTENTS[:-1]]
    checked = subprocess.run(["sha256sum", "--strict", "-c", "SHA256SUMS"],
                             cwd=tmp_path, capture_output=True, text=True)
    assert checked.returncode == 0, checked.stdout + checked.stderr
    assert sorted(checked.stdout.splitlines()) == sorted(
        name + ": OK" for name in CONTENTS[:-1])

    # The zip's own, printed and written beside it.
    line = "%s  %s\n" % (hashlib.sha256(zip_path.read_bytes()).hexdigest(),
                         zip_path.name)
    assert (zip_path.parent / (zip_path.name + ".sha256")).read_text() == line
    assert "SHA-256: " + line in printed


def test_texts_are_ascii_with_crlf_line_ends(packed):
    zip_path, _ = packed
    with zipfile.ZipFile(zip_path) as archive:
        for name in TEXTS:
            text = archive.read(name)
            assert text.isascii(), name
            assert text.endswith(b"\r\n"), name
            assert text.count(b"\n") == text.count(b"\r\n"), name
            assert text.count(b"\r") == text.count(b"\r\n"), name


def test_packing_again_gives_the_same_bytes(packed, pack, tmp_path):
    zip_path, _ = packed
    again, _ = pack(tmp_path)
    assert again.read_bytes() == zip_path.read_bytes()
    # What differs by where and when it is packed is fixed: the time, and
    # the attributes as Windows has them, said to be MS-DOS's.
    with zipfile.ZipFile(again) as archive:
        for entry in archive.infolist():
            assert entry.date_time == (1980, 1, 1, 0, 0, 0), entry.filename
            assert (entry.create_system, entry.external_attr) == (0, 0x20), \
                entry.filename


URL = "https://example.org/releases/zarvo-launcher-%s.zip"


def test_the_winget_manifest_names_the_zip_its_installer_and_the_entry(
        packed, tmp_path):
    """What winget-pkgs takes, read back: the zip by its address and
    SHA-256, the nested zarvo-setup.exe and its quiet switches, for the
    machine, elevated; the exit codes of the quiet install; and the entry
    in Installed apps as the release writes it."""
    zip_path, _ = packed
    copy = tmp_path / zip_path.name
    copy.write_bytes(zip_path.read_bytes())
    folder = write_manifests(copy, URL % version())
    assert folder == tmp_path / "winget" / "Zarvo.ZarvoLauncher" / version()
    read = {path.name: yaml.safe_load(path.read_text())
            for path in folder.iterdir()}
    assert sorted(read) == ["Zarvo.ZarvoLauncher.installer.yaml",
                            "Zarvo.ZarvoLauncher.locale.en-US.yaml",
                            "Zarvo.ZarvoLauncher.yaml"]
    for manifest in read.values():
        assert manifest["PackageIdentifier"] == "Zarvo.ZarvoLauncher"
        assert manifest["PackageVersion"] == version()
        assert manifest["ManifestVersion"] == "1.6.0"
    assert read["Zarvo.ZarvoLauncher.yaml"]["DefaultLocale"] == "en-US"
    installer = read["Zarvo.ZarvoLauncher.installer.yaml"]
    assert installer["Installers"] == [{
        "Architecture": "x86", "InstallerUrl": URL % version(),
        "InstallerSha256":
            hashlib.sha256(zip_path.read_bytes()).hexdigest().upper()}]
    assert (installer["InstallerType"], installer["NestedInstallerType"]) == \
        ("zip", "exe")
    assert installer["NestedInstallerFiles"] == [
        {"RelativeFilePath": "zarvo-setup.exe"}]
    with zipfile.ZipFile(zip_path) as archive:
        assert "zarvo-setup.exe" in archive.namelist()
    assert installer["InstallerSwitches"] == {
        "Silent": "/install /quiet", "SilentWithProgress": "/install /quiet"}
    assert (installer["Scope"], installer["ElevationRequirement"]) == \
        ("machine", "elevationRequired")
    assert {code["InstallerReturnCode"]: code["ReturnResponse"]
            for code in installer["ExpectedReturnCodes"]} == {
        1: "custom", 2: "downgrade", 3: "installInProgress",
        4: "contactSupport", 5: "contactSupport", 9: "invalidParameter"}
    # As Installed apps lists the release: its key's name is the product
    # code, and the version is its DisplayVersion.
    assert installer["AppsAndFeaturesEntries"] == [{
        "DisplayName": "Zarvo Launcher", "Publisher": "Zarvo Project",
        "DisplayVersion": version(), "ProductCode": "Zarvo Launcher"}]
    locale = read["Zarvo.ZarvoLauncher.locale.en-US.yaml"]
    for field in ("PackageLocale", "Publisher", "PackageName", "License",
                  "ShortDescription"):
        assert locale[field], field
