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
        "LoadLibraryA", "GetFileAttributesA", "MultiByteToWideChar",
        "SearchPathA", "GetModuleFileNameA", "CreateFileA",
        "GetFileInformationByHandle", "CloseHandle", "GetEnvironmentVariableA",
        "SetEnvironmentVariableA", "WinExec", "ExitProcess"}
    assert not hasattr(pe, "DIRECTORY_ENTRY_DELAY_IMPORT")


def test_is_at_most_12_kib_with_its_resources(pe):
    # Room for the launcher's own code; a C runtime or a static library
    # would take far more.
    assert len(pe.write()) <= 12 * 1024


def dll_characteristic(name):
    return pefile.DLL_CHARACTERISTICS["IMAGE_DLLCHARACTERISTICS_" + name]


def test_asks_for_the_protections_windows_offers(pe):
    flags = pe.OPTIONAL_HEADER.DllCharacteristics
    # Loaded at a random address, which needs its relocations.
    assert flags & dll_characteristic("DYNAMIC_BASE")
    assert not pe.FILE_HEADER.Characteristics & \
        pefile.IMAGE_CHARACTERISTICS["IMAGE_FILE_RELOCS_STRIPPED"]
    relocations = pe.OPTIONAL_HEADER.DATA_DIRECTORY[
        pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_BASERELOC"]]
    assert relocations.Size > 0
    # Data is never run.
    assert flags & dll_characteristic("NX_COMPAT")
    # No exception handler that isn't known to be safe: none at all, or a
    # table of the safe ones.
    load_config = pe.OPTIONAL_HEADER.DATA_DIRECTORY[
        pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_LOAD_CONFIG"]]
    has_safe_handler_table = load_config.Size > 0 and \
        pe.DIRECTORY_ENTRY_LOAD_CONFIG.struct.SEHandlerTable != 0
    assert flags & dll_characteristic("NO_SEH") or has_safe_handler_table


def test_no_section_is_both_writable_and_executable(pe):
    writable = pefile.SECTION_CHARACTERISTICS["IMAGE_SCN_MEM_WRITE"]
    executable = pefile.SECTION_CHARACTERISTICS["IMAGE_SCN_MEM_EXECUTE"]
    for section in pe.sections:
        assert (section.Characteristics & (writable | executable)) != \
            writable | executable, section.Name
