"""Static checks of the 32-bit notepad.exe: the shape Windows sees."""

import pefile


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


def test_imports_only_from_kernel32(pe):
    # ADVAPI32 and USER32 are looked up at run time: importing them would make
    # every start markedly slower.
    imported = {entry.dll.decode().lower(): {f.name.decode() for f in entry.imports}
                for entry in pe.DIRECTORY_ENTRY_IMPORT}
    assert set(imported) == {"kernel32.dll"}
    assert imported["kernel32.dll"] == {
        "GetCommandLineA", "GetModuleHandleA", "GetProcAddress",
        "LoadLibraryA", "GetFileAttributesA", "WinExec", "ExitProcess"}
    assert not hasattr(pe, "DIRECTORY_ENTRY_DELAY_IMPORT")


def test_is_at_most_8_kib_with_its_resources(pe):
    assert len(pe.write()) <= 8 * 1024
