"""What the Python checks of the built notepad.exe share."""

import os
from pathlib import Path

import pefile
import pytest

ROOT = Path(__file__).resolve().parent


@pytest.fixture(scope="session")
def pe():
    """The 32-bit notepad.exe, parsed."""
    path = Path(os.environ.get("ZARVO_NOTEPAD_EXE",
                               ROOT / "build" / "i686" / "notepad.exe"))
    return pefile.PE(str(path))
