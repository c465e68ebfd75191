"""Runs the 32-bit notepad.exe itself, instruction by instruction, under
Unicorn, against a small model of the Windows calls it makes.

The image is mapped as the loader maps it: sections at their addresses with
their own access rights, and the import table bound by name to the model's
calls. Each call of the model is a `ret N` instruction in memory of its own:
a hook answers the call just before that instruction runs, and the
instruction then pops the arguments as a stdcall function does on Windows.
The model records every call with its arguments, read from the emulated
memory, in the order they were made; the run ends at ExitProcess.

Anything that would crash on Windows ends the run with EmulationFault:
memory that is not mapped or not accessible so, a call that returns to
anything but the launcher's code, or an instruction budget run out.
"""

import dataclasses
import struct

import capstone
import unicorn
from unicorn import x86_const

from testing.launcher_facts import LAUNCHER

HKEY_CURRENT_USER = 0x80000001
CP_ACP, CP_UTF8 = 0, 65001
OPEN_EXISTING = 3
INVALID_HANDLE_VALUE = 0xFFFFFFFF
ERROR_SUCCESS, ERROR_FILE_NOT_FOUND = 0, 2
ERROR_INVALID_HANDLE, ERROR_MORE_DATA = 6, 234
IDOK = 1
INVALID_FILE_ATTRIBUTES = 0xFFFFFFFF
FILE_ATTRIBUTE_DIRECTORY, FILE_ATTRIBUTE_ARCHIVE = 0x10, 0x20

# Where the model keeps what it hands the launcher; no real module is there.
CALLS_BASE = 0x70000000  # one 16-byte slot a call
MODULE_HANDLES = {"kernel32.dll": 0x7B000000, "advapi32.dll": 0x7C000000,
                  "user32.dll": 0x7D000000}
OPEN_KEY = 0x00000120
FIRST_FILE = 0x00000200  # the handles of files the launcher opens
VOLUME_SERIAL_NUMBER = 0x5A12C0DE
LAUNCHER_INDEX = 1  # the index of the launcher's own file
DATA_BASE = 0x20000000  # the command line
DATA_SIZE = 0x40000
STACK_TOP = 0x00300000
RETURN_FROM_ENTRY = CALLS_BASE + 0xFF0  # the entry point must never return

INSTRUCTION_BUDGET = 20_000_000
PAGE = 0x1000
IMAGE_SCN_MEM_EXECUTE = 0x20000000
IMAGE_SCN_MEM_READ = 0x40000000
IMAGE_SCN_MEM_WRITE = 0x80000000

# (DLL, name, number of stack arguments) of every call the model knows.
CALLS = [
    ("kernel32.dll", "GetCommandLineA", 0),
    ("kernel32.dll", "GetModuleHandleA", 1),
    ("kernel32.dll", "LoadLibraryA", 1),
    ("kernel32.dll", "GetProcAddress", 2),
    ("kernel32.dll", "GetFileAttributesA", 1),
    ("kernel32.dll", "MultiByteToWideChar", 6),
    ("kernel32.dll", "SearchPathA", 6),
    ("kernel32.dll", "GetModuleFileNameA", 3),
    ("kernel32.dll", "CreateFileA", 7),
    ("kernel32.dll", "GetFileInformationByHandle", 2),
    ("kernel32.dll", "CloseHandle", 1),
    ("kernel32.dll", "GetEnvironmentVariableA", 3),
    ("kernel32.dll", "SetEnvironmentVariableA", 2),
    ("kernel32.dll", "WinExec", 2),
    # Looked up at run time; missing before Windows Vista, where
    # Windows.redirection_calls_exist says so.
    ("kernel32.dll", "Wow64DisableWow64FsRedirection", 1),
    ("kernel32.dll", "Wow64RevertWow64FsRedirection", 1),
    ("kernel32.dll", "ExitProcess", 1),
    # Also in KERNEL32 from Windows 7 on; where the model offers them is
    # up to Windows.registry_in_kernel32 and .registry_in_advapi32.
    ("advapi32.dll", "RegOpenKeyExA", 5),
    ("advapi32.dll", "RegQueryValueExA", 6),
    ("advapi32.dll", "RegCloseKey", 1),
    ("user32.dll", "MessageBoxA", 4),
]
REGISTRY_CALLS = {"RegOpenKeyExA", "RegQueryValueExA", "RegCloseKey"}
REDIRECTION_CALLS = {"Wow64DisableWow64FsRedirection",
                     "Wow64RevertWow64FsRedirection"}
SYSTEM32 = "c:\\windows\\system32"
SYSWOW64 = "c:\\windows\\syswow64"
SYSNATIVE = "c:\\windows\\sysnative"
REDIRECTION_TOKEN = 0x00000777  # what the model hands out as the old value


@dataclasses.dataclass
class Windows:
    """What the model's Windows holds for one run."""
    command_line: bytes = b"notepad.exe"
    key_exists: bool = True
    value: bytes = None  # ZarvoPath's bytes exactly as stored; None: missing
    registry_in_kernel32: bool = True  # as on Windows 7 and later
    registry_in_advapi32: bool = True
    user32_loads: bool = True
    win_exec_result: int = 33  # above 31: the program was started
    # The file system: a path, and FILE or FOLDER; Windows compares the names
    # of files without regard to case. The launcher's own file, at
    # |own_path|, is added to it. Anything else does not exist.
    files: dict = dataclasses.field(default_factory=dict)
    # The launcher's own file, as GetModuleFileNameA names it.
    own_path: str = LAUNCHER
    # A 32-bit launcher on 64-bit Windows: while WoW64's redirection is on, a
    # path in C:\Windows\System32 reaches the file of that name in SysWOW64,
    # and one in C:\Windows\Sysnative the real System32's. Otherwise
    # (32-bit Windows) turning it off fails, and Sysnative holds nothing.
    wow64: bool = True
    redirection_calls_exist: bool = True  # Windows Vista and later
    # The file index of a path that is another name of a file in |files|,
    # such as a hard link; any other file has an index of its own. The high
    # half of a path's index, and its volume, where not 0 and the one of
    # VOLUME_SERIAL_NUMBER.
    indexes: dict = dataclasses.field(default_factory=dict)
    high_indexes: dict = dataclasses.field(default_factory=dict)
    volumes: dict = dataclasses.field(default_factory=dict)
    # Whether GetFileInformationByHandle fails on a file that opened.
    file_information_fails: bool = False
    # Where SearchPathA looks for a name without a folder: the launcher's own
    # folder first.
    search_folders: tuple = ("C:\\zarvo", "C:\\windows\\system32",
                             "C:\\windows")
    ansi_code_page: int = CP_UTF8  # as the launcher's manifest asks
    # The process's environment: name, value.
    environment: dict = dataclasses.field(default_factory=dict)


FILE, FOLDER = FILE_ATTRIBUTE_ARCHIVE, FILE_ATTRIBUTE_DIRECTORY


class EmulationFault(AssertionError):
    """The launcher did something that would crash it on Windows."""


def round_up(size):
    return (size + PAGE - 1) & ~(PAGE - 1)


def section_rights(section):
    characteristics = section.Characteristics
    rights = 0
    if characteristics & IMAGE_SCN_MEM_READ:
        rights |= unicorn.UC_PROT_READ
    if characteristics & IMAGE_SCN_MEM_WRITE:
        rights |= unicorn.UC_PROT_WRITE
    if characteristics & IMAGE_SCN_MEM_EXECUTE:
        rights |= unicorn.UC_PROT_EXEC
    return rights


class Run:
    """One run of the launcher from its entry point to ExitProcess."""

    def __init__(self, pe, windows):
        self.windows = windows
        self.trace = []
        self.exit_code = None
        self.loaded = {"kernel32.dll"}
        self.open_files = {}  # handle: (volume, high index, index)
        self.redirection_off = False
        # By name in lower case: the path as given, and what it holds.
        self.files = {path.lower(): (path, kind)
                      for path, kind in windows.files.items()}
        self.files.setdefault(windows.own_path.lower(),
                              (windows.own_path, FILE))
        self.indexes = {path.lower(): index
                        for path, index in windows.indexes.items()}
        self.high_indexes = {path.lower(): high
                             for path, high in windows.high_indexes.items()}
        self.volumes = {path.lower(): volume
                        for path, volume in windows.volumes.items()}
        self.indexes.setdefault(windows.own_path.lower(), LAUNCHER_INDEX)
        self.recent_blocks = []
        self.image_base = pe.OPTIONAL_HEADER.ImageBase
        self.code = [(self.image_base + s.VirtualAddress,
                      self.image_base + s.VirtualAddress + s.Misc_VirtualSize)
                     for s in pe.sections
                     if s.Characteristics & IMAGE_SCN_MEM_EXECUTE]
        self.uc = unicorn.Uc(unicorn.UC_ARCH_X86, unicorn.UC_MODE_32)
        self.map_image(pe)
        self.map_calls()
        self.bind_imports(pe)
        # Where the code was just before a fault.
        self.uc.hook_add(unicorn.UC_HOOK_BLOCK, self.on_block)
        # The whole stack the image reserves, committed at once: the model
        # has no guard page for the stack probe to step through.
        stack_size = round_up(pe.OPTIONAL_HEADER.SizeOfStackReserve)
        self.uc.mem_map(STACK_TOP - stack_size, stack_size,
                        unicorn.UC_PROT_READ | unicorn.UC_PROT_WRITE)
        self.uc.mem_map(DATA_BASE, DATA_SIZE, unicorn.UC_PROT_READ)
        assert len(windows.command_line) < DATA_SIZE
        self.uc.mem_write(DATA_BASE, windows.command_line + b"\0")
        self.entry = self.image_base + pe.OPTIONAL_HEADER.AddressOfEntryPoint

    def map_image(self, pe):
        image = pe.get_memory_mapped_image(ImageBase=self.image_base)
        size = round_up(pe.OPTIONAL_HEADER.SizeOfImage)
        self.uc.mem_map(self.image_base, size, unicorn.UC_PROT_READ)
        self.uc.mem_write(self.image_base, bytes(image[:size]))
        for section in pe.sections:
            self.uc.mem_protect(self.image_base + section.VirtualAddress,
                                round_up(section.Misc_VirtualSize),
                                section_rights(section))

    def map_calls(self):
        """A `ret N` for every call of the model, with a hook in front."""
        self.uc.mem_map(CALLS_BASE, PAGE,
                        unicorn.UC_PROT_READ | unicorn.UC_PROT_EXEC)
        self.call_addresses = {}
        self.calls_at = {}
        for number, (dll, name, arguments) in enumerate(CALLS):
            address = CALLS_BASE + 16 * number
            self.uc.mem_write(address, b"\xc2" + struct.pack("<H",
                                                             4 * arguments))
            self.call_addresses[name] = address
            self.calls_at[address] = (dll, name, arguments)
        self.uc.hook_add(unicorn.UC_HOOK_CODE, self.on_call,
                         begin=CALLS_BASE, end=CALLS_BASE + PAGE - 1)

    def bind_imports(self, pe):
        for entry in pe.DIRECTORY_ENTRY_IMPORT:
            dll = entry.dll.decode().lower()
            for imported in entry.imports:
                name = imported.name.decode() if imported.name else \
                    "#%d" % imported.ordinal
                address = self.exported(dll, name)
                if address == 0:
                    raise EmulationFault(
                        "notepad.exe imports %s from %s, which the model does "
                        "not know" % (name, dll))
                self.uc.mem_write(imported.address, struct.pack("<I", address))

    def exported(self, dll, name):
        """The address of |dll|'s call |name| in the model, or 0."""
        if name in REDIRECTION_CALLS and \
                not self.windows.redirection_calls_exist:
            return 0
        if name in REGISTRY_CALLS:
            offered = {"kernel32.dll": self.windows.registry_in_kernel32,
                       "advapi32.dll": self.windows.registry_in_advapi32}
            if not offered.get(dll):
                return 0
            return self.call_addresses[name]
        for call_dll, call_name, _ in CALLS:
            if (call_dll, call_name) == (dll, name):
                return self.call_addresses[name]
        return 0

    def start(self):
        esp = STACK_TOP - 64
        self.uc.mem_write(esp, struct.pack("<I", RETURN_FROM_ENTRY))
        self.uc.reg_write(x86_const.UC_X86_REG_ESP, esp)
        try:
            # Emulation also stops should the entry point return.
            self.uc.emu_start(self.entry, RETURN_FROM_ENTRY,
                              count=INSTRUCTION_BUDGET)
        except unicorn.UcError as error:
            self.fault(str(error))
        if self.exit_code is None:
            eip = self.uc.reg_read(x86_const.UC_X86_REG_EIP)
            if eip == RETURN_FROM_ENTRY:
                self.fault("the entry point returned instead of calling "
                           "ExitProcess")
            self.fault("the budget of %d instructions ran out" %
                       INSTRUCTION_BUDGET)
        return self

    # Reading the launcher's memory.

    def dword(self, address):
        return struct.unpack("<I", self.uc.mem_read(address, 4))[0]

    def string(self, address, limit=0x20000):
        """The NUL-ended string at |address| as text; None for NULL."""
        if address == 0:
            return None
        return self.string_bytes(address, limit).decode("utf-8",
                                                        "surrogateescape")

    def string_bytes(self, address, limit=0x20000):
        """The bytes of the NUL-ended string at |address|."""
        data = b""
        while len(data) < limit:
            # Up to the end of the page: the next one may not be mapped.
            position = address + len(data)
            chunk = bytes(self.uc.mem_read(
                position, PAGE - (position & (PAGE - 1))))
            if b"\0" in chunk:
                return data + chunk[:chunk.index(b"\0")]
            data += chunk
        self.fault("no NUL within %d bytes of 0x%08x" % (limit, address))

    def handle(self, value):
        names = {0: "NULL", HKEY_CURRENT_USER: "HKEY_CURRENT_USER",
                 OPEN_KEY: "key", self.image_base: "notepad.exe"}
        names.update({h: "file" for h in self.open_files})
        names.update({h: dll[:-4] for dll, h in MODULE_HANDLES.items()})
        return names.get(value, "0x%08x" % value)

    @staticmethod
    def pointer(value):
        return "NULL" if value == 0 else "pointer"

    # The model.

    def on_block(self, uc, address, size, user_data):
        self.recent_blocks = (self.recent_blocks + [address])[-8:]

    def on_call(self, uc, address, size, user_data):
        if address not in self.calls_at:
            return
        _, name, arguments = self.calls_at[address]
        esp = uc.reg_read(x86_const.UC_X86_REG_ESP)
        return_address = self.dword(esp)
        args = [self.dword(esp + 4 * (i + 1)) for i in range(arguments)]
        if not any(begin <= return_address < end for begin, end in self.code):
            self.fault("%s returns to 0x%08x, outside the launcher's code" %
                       (name, return_address))
        result = getattr(self, name)(*args)
        uc.reg_write(x86_const.UC_X86_REG_EAX, result)
        if name == "ExitProcess":
            uc.emu_stop()

    def GetCommandLineA(self):
        self.trace.append(("GetCommandLineA",))
        return DATA_BASE

    def GetModuleHandleA(self, name_address):
        name = self.string(name_address)
        self.trace.append(("GetModuleHandleA", name))
        if name is None:
            return self.image_base
        if name.lower() in self.loaded:
            return MODULE_HANDLES[name.lower()]
        return 0

    def LoadLibraryA(self, name_address):
        name = self.string(name_address)
        self.trace.append(("LoadLibraryA", name))
        dll = name.lower()
        if dll not in MODULE_HANDLES or (
                dll == "user32.dll" and not self.windows.user32_loads):
            return 0
        self.loaded.add(dll)
        return MODULE_HANDLES[dll]

    def GetProcAddress(self, module, name_address):
        # A name below 0x10000 is an ordinal.
        name = "#%d" % name_address if name_address < 0x10000 else \
            self.string(name_address)
        self.trace.append(("GetProcAddress", self.handle(module), name))
        for dll, handle in MODULE_HANDLES.items():
            if handle == module and dll in self.loaded:
                return self.exported(dll, name)
        return 0

    def RegOpenKeyExA(self, key, sub_key, options, access, result):
        sub_key = self.string(sub_key)
        self.trace.append(("RegOpenKeyExA", self.handle(key), sub_key,
                           options, access, self.pointer(result)))
        if (key != HKEY_CURRENT_USER or sub_key.lower() != r"software\zarvo"
                or not self.windows.key_exists):
            return ERROR_FILE_NOT_FOUND  # and the handle left as it was
        self.uc.mem_write(result, struct.pack("<I", OPEN_KEY))
        return ERROR_SUCCESS

    def RegQueryValueExA(self, key, name, reserved, value_type, data, size):
        name = self.string(name)
        capacity = self.dword(size) if size else None
        self.trace.append(("RegQueryValueExA", self.handle(key), name,
                           self.pointer(reserved), self.pointer(value_type),
                           self.pointer(data), capacity))
        if key != OPEN_KEY:
            return ERROR_INVALID_HANDLE
        value = self.windows.value
        if value is None or name.lower() != "zarvopath":
            return ERROR_FILE_NOT_FOUND
        self.uc.mem_write(size, struct.pack("<I", len(value)))
        if len(value) > capacity:
            return ERROR_MORE_DATA
        # All the room the launcher offers is filled with junk first, so that
        # a path it fails to end shows.
        self.uc.mem_write(data, b"#" * capacity)
        self.uc.mem_write(data, value)
        return ERROR_SUCCESS

    def RegCloseKey(self, key):
        self.trace.append(("RegCloseKey", self.handle(key)))
        return ERROR_SUCCESS if key == OPEN_KEY else ERROR_INVALID_HANDLE

    def MessageBoxA(self, owner, text, caption, style):
        self.trace.append(("MessageBoxA", self.handle(owner),
                           self.string(text), self.string(caption), style))
        return IDOK

    @staticmethod
    def normalized(path):
        """|path| as Windows makes it full: / for \\, without its "." and
        ".."."""
        parts = []
        for part in path.replace("/", "\\").split("\\"):
            if part == ".." and len(parts) > 1:
                parts.pop()
            elif part not in (".", ".."):
                parts.append(part)
        return "\\".join(parts)

    def reached(self, path):
        """The name in lower case of the file that |path| reaches, made full.
        While WoW64 redirects System32, a file of SysWOW64 is in its place,
        and Sysnative is the real System32; otherwise Sysnative is a folder
        like any other, which nothing holds."""
        lower = self.normalized(path).lower()
        if not self.windows.wow64 or self.redirection_off:
            return lower
        for folder, instead in ((SYSTEM32, SYSWOW64), (SYSNATIVE, SYSTEM32)):
            if lower == folder or lower.startswith(folder + "\\"):
                return instead + lower[len(folder):]
        return lower

    def find(self, path):
        """What the file |path| reaches holds, FILE or FOLDER, or None."""
        found = self.files.get(self.reached(path))
        return None if found is None else found[1]

    def GetFileAttributesA(self, name_address):
        name = self.string(name_address)
        self.trace.append(("GetFileAttributesA", name))
        found = self.find(name)
        return INVALID_FILE_ATTRIBUTES if found is None else found

    def MultiByteToWideChar(self, code_page, flags, text, length, wide,
                            wide_size):
        self.trace.append(("MultiByteToWideChar", code_page, flags,
                           self.string(text), struct.unpack("<i", struct.pack(
                               "<I", length))[0], self.pointer(wide),
                           wide_size))
        # Only counting, as the launcher does it, is modelled.
        if (code_page, length, wide, wide_size) != (CP_ACP, 0xFFFFFFFF, 0, 0):
            return 0
        text = self.string_bytes(text)
        if self.windows.ansi_code_page == CP_UTF8:
            # A byte that belongs to no letter counts as its replacement.
            wide_text = text.decode("utf-8", "replace")
        else:
            wide_text = text.decode("cp%d" % self.windows.ansi_code_page,
                                    "replace")
        return len(wide_text.encode("utf-16-le")) // 2 + 1

    def SearchPathA(self, path, name, extension, size, buffer, file_part):
        name = self.string(name)
        extension = self.string(extension)
        self.trace.append(("SearchPathA", self.string(path), name, extension,
                           size, self.pointer(buffer),
                           self.pointer(file_part)))
        # A name as it stands, then with the extension when it has none; a
        # name with a folder where it says, any other in each folder to
        # search.
        names = [name]
        if "." not in name.replace("/", "\\").rsplit("\\", 1)[-1] and \
                extension:
            names.append(name + extension)
        if any(c in name for c in "\\/:"):
            candidates = names
        else:
            candidates = [folder + "\\" + n
                          for folder in self.windows.search_folders
                          for n in names]
        # The path found, made full.
        for candidate in candidates:
            if self.find(candidate) is not None:
                found = self.normalized(candidate).encode("utf-8",
                                                          "surrogateescape")
                if len(found) >= size:
                    return len(found) + 1
                self.uc.mem_write(buffer, found + b"\0")
                return len(found)
        return 0

    def GetModuleFileNameA(self, module, buffer, size):
        self.trace.append(("GetModuleFileNameA", self.handle(module),
                           self.pointer(buffer), size))
        if module != 0:
            return 0
        # As Windows does, a name that does not fit is cut short, and its
        # length is then the buffer's.
        name = self.windows.own_path.encode("utf-8", "surrogateescape")
        if len(name) >= size:
            self.uc.mem_write(buffer, name[:size - 1] + b"\0")
            return size
        self.uc.mem_write(buffer, name + b"\0")
        return len(name)

    def CreateFileA(self, name, access, share, security, disposition, flags,
                    template):
        name = self.string(name)
        self.trace.append(("CreateFileA", name, access, share,
                           self.pointer(security), disposition, flags,
                           self.pointer(template)))
        if disposition != OPEN_EXISTING or self.find(name) in (None, FOLDER):
            return INVALID_HANDLE_VALUE
        handle = FIRST_FILE + 4 * len(self.open_files)
        reached = self.reached(name)
        index = self.indexes.get(reached,
                                 0x100 + sorted(self.files).index(reached))
        self.open_files[handle] = (
            self.volumes.get(reached, VOLUME_SERIAL_NUMBER),
            self.high_indexes.get(reached, 0), index)
        return handle

    def Wow64DisableWow64FsRedirection(self, old_value):
        self.trace.append(("Wow64DisableWow64FsRedirection",
                           self.pointer(old_value)))
        if not self.windows.wow64:
            return 0
        self.uc.mem_write(old_value, struct.pack("<I", REDIRECTION_TOKEN))
        self.redirection_off = True
        return 1

    def Wow64RevertWow64FsRedirection(self, old_value):
        self.trace.append(("Wow64RevertWow64FsRedirection",
                           "the old value" if old_value == REDIRECTION_TOKEN
                           else "0x%08x" % old_value))
        if not self.windows.wow64 or old_value != REDIRECTION_TOKEN:
            return 0
        self.redirection_off = False
        return 1

    def GetFileInformationByHandle(self, handle, information):
        self.trace.append(("GetFileInformationByHandle", self.handle(handle),
                           self.pointer(information)))
        # BY_HANDLE_FILE_INFORMATION: junk where the launcher has no business
        # to look, and in all of it on failure; the volume at 28, the index's
        # high and low words at 44.
        self.uc.mem_write(information, b"\x5a" * 52)
        if handle not in self.open_files or \
                self.windows.file_information_fails:
            return 0
        volume, high, low = self.open_files[handle]
        self.uc.mem_write(information + 28, struct.pack("<I", volume))
        self.uc.mem_write(information + 44, struct.pack("<II", high, low))
        return 1

    def CloseHandle(self, handle):
        self.trace.append(("CloseHandle", self.handle(handle)))
        return 1 if self.open_files.pop(handle, None) is not None else 0

    def GetEnvironmentVariableA(self, name, buffer, size):
        name = self.string(name)
        self.trace.append(("GetEnvironmentVariableA", name,
                           self.pointer(buffer), size))
        value = self.windows.environment.get(name)
        if value is None:
            return 0
        # The length without the NUL when it fits, else the size it needs,
        # and the buffer's bytes undefined: here digits, so that a launcher
        # that reads them anyway counts many launchers.
        value = value.encode("utf-8")
        if len(value) >= size:
            self.uc.mem_write(buffer, b"9" * size)
            return len(value) + 1
        self.uc.mem_write(buffer, value + b"\0")
        return len(value)

    def SetEnvironmentVariableA(self, name, value):
        name = self.string(name)
        value = self.string(value)
        self.trace.append(("SetEnvironmentVariableA", name, value))
        self.windows.environment[name] = value
        return 1

    def WinExec(self, command_line, show):
        self.trace.append(("WinExec", self.string(command_line), show))
        return self.windows.win_exec_result

    def ExitProcess(self, exit_code):
        self.trace.append(("ExitProcess", exit_code))
        self.exit_code = exit_code
        return 0

    # Faults.

    def fault(self, what):
        eip = self.uc.reg_read(x86_const.UC_X86_REG_EIP)
        esp = self.uc.reg_read(x86_const.UC_X86_REG_ESP)
        lines = ["%s at eip 0x%08x, esp 0x%08x" % (what, eip, esp)]
        lines.append("code of the last blocks run, the last one first:")
        for block in reversed(self.recent_blocks[-3:]):
            lines.extend(self.disassemble(block, eip))
            lines.append("")
        lines.append("calls so far:")
        lines.extend("  %r" % (call,) for call in self.trace)
        raise EmulationFault("\n".join(lines))

    def disassemble(self, address, eip, count=12):
        try:
            code = bytes(self.uc.mem_read(address, 16 * count))
        except unicorn.UcError:
            return ["  0x%08x: not mapped" % address]
        disassembler = capstone.Cs(capstone.CS_ARCH_X86, capstone.CS_MODE_32)
        lines = []
        for instruction in disassembler.disasm(code, address, count):
            lines.append("%s 0x%08x: %s %s" % (
                "=>" if instruction.address == eip else "  ",
                instruction.address, instruction.mnemonic, instruction.op_str))
            if instruction.mnemonic in ("ret", "jmp", "call", "hlt"):
                break
        return lines


def run(pe, windows):
    """Runs notepad.exe, parsed as |pe|, against |windows| to its end; gives
    the Run, with its .trace and .exit_code."""
    return Run(pe, windows).start()
