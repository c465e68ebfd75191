"""The release's tests: the zip packed once, from the programs that
scripts/build-windows.sh built, as scripts/package.sh packs them, and
unpacked once into the prefix of the one build they run: the zip's own,
where 32-bit programs run, and elsewhere the x86-64 build of the same
sources (unpacked.py). No test installs or builds anything."""

import subprocess
from pathlib import Path

import pytest

from release.wine.unpacked import FOLDER, app_kept, release_build, unpack
from testing.places import places_kept
from testing.prefix import BUILDS, ROOT


def pack_into(output):
    """Packs the release into |output| as scripts/package.sh does; returns
    the zip's path and what was printed."""
    packed = subprocess.run(
        ["/usr/bin/python3", ROOT / "release" / "zip" / "package.py",
         BUILDS / "i686", output],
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


@pytest.fixture(scope="session", params=[release_build()])
def wine(request, prefixes):
    """The prefix of the build whose programs the release's tests run,
    named in their ids."""
    return prefixes(request.param)


@pytest.fixture(scope="session")
def launcher_bytes(wine, packed):
    """The release unpacked into FOLDER, once for all the release's tests;
    gives the bytes of its notepad.exe."""
    unpack(wine, packed[0])
    return wine.host_path(FOLDER + "\\notepad.exe").read_bytes()


@pytest.fixture
def places(wine):
    """Lets a test fill Notepad's places as it likes, and install the
    release as an app; puts back what the places held, and takes away what
    the app left."""
    with places_kept(wine), app_kept(wine):
        yield
