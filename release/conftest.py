"""The release, packed once for the tests that look at it, from the programs
that scripts/build-windows.sh built, as scripts/package.sh packs them; no
test installs or builds anything."""

import subprocess
from pathlib import Path

import pytest

ROOT = Path(__file__).resolve().parent.parent
BUILT = ROOT / "build" / "i686"


def pack_into(output):
    """Packs the release into |output| as scripts/package.sh does; returns
    the zip's path and what was printed."""
    packed = subprocess.run(
        ["/usr/bin/python3", ROOT / "release" / "package.py",
         BUILT / "notepad.exe", BUILT / "zarvo-check.exe", output],
        capture_output=True, text=True, timeout=600, stdin=subprocess.DEVNULL)
    assert packed.returncode == 0, packed.stdout + packed.stderr
    zips = list(Path(output).glob("*.zip"))
    assert len(zips) == 1, zips
    return zips[0], packed.stdout


@pytest.fixture(scope="session")
def pack():
    """Packs the release into a folder: the zip's path, what was printed."""
    return pack_into


@pytest.fixture(scope="session")
def packed(tmp_path_factory):
    """The release's zip, and what packing it printed."""
    return pack_into(tmp_path_factory.mktemp("dist"))
