"""The release, packed once for the tests that look at it."""

import subprocess
from pathlib import Path

import pytest

ROOT = Path(__file__).resolve().parent.parent


def pack_into(output):
    """Runs scripts/package.sh into |output|; returns the zip's path and
    what the script printed."""
    packed = subprocess.run([ROOT / "scripts" / "package.sh", output],
                            capture_output=True, text=True, timeout=600,
                            stdin=subprocess.DEVNULL)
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
    """The release's zip, and what scripts/package.sh printed."""
    return pack_into(tmp_path_factory.mktemp("dist"))
