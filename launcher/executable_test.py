"""Static checks of the 32-bit notepad.exe: the shape Windows sees."""

import pefile

# DLLs that every Windows has; the launcher needs no runtime DLL besides.
WINDOWS_DLLS = {"kernel32.dll", "user32.dll", "advapi32.dll"}


def test_is_a_32_bit_gui_program_for_windows_4_0(pe):
    assert pe.FILE_HEADER.Machine == pefile.MACHINE_TYPE["IMAGE_FILE_MACHINE_I386"]
    assert pe.OPTIONAL_HEADER.Magic == pefile.OPTIONAL_HEADER_MAGIC_PE
    assert pe.OPTIONAL_HEADER.Subsystem == \
        pefile.SUBSYSTEM_TYPE["IMAGE_SUBSYSTEM_WINDOWS_GUI"]
    assert (pe.OPTIONAL_HEADER.MajorSubsystemVersion,
            pe.OPTIONAL_HEADER.MinorSubsystemVersion) == (4, 0)
    assert not pe.FILE_HEADER.Characteristics & \
        pefile.IMAGE_CHARACTERISTICS["IMAGE_FILE_DLL"]


def test_exports_nothing(pe):
    assert not hasattr(pe, "DIRECTORY_ENTRY_EXPORT")


def test_imports_only_from_windows_own_dlls(pe):
    imported = {entry.dll.decode().lower(): {f.name.decode() for f in entry.imports}
                for entry in pe.DIRECTORY_ENTRY_IMPORT}
    assert set(imported) <= WINDOWS_DLLS
    # The narrow calls the launcher makes, and nothing wide.
    calls = set().union(*imported.values())
    assert {"GetCommandLineA", "RegOpenKeyExA", "RegQueryValueExA",
            "RegCloseKey", "MessageBoxA", "WinExec", "ExitProcess"} <= calls
    assert not [call for call in calls if call.endswith("W")]
    assert not hasattr(pe, "DIRECTORY_ENTRY_DELAY_IMPORT")
