#ifndef ZARVO_RELEASE_CORE_REGISTRY_H_
#define ZARVO_RELEASE_CORE_REGISTRY_H_

/// What the look at the roads into Notepad's places asks of Windows, each
/// read only: the key whose values Windows reads before it starts a program
/// named notepad.exe (Image File Execution Options\notepad.exe, in the
/// registry's 64-bit view on 64-bit Windows, as Windows reads it for a start
/// by a 64-bit program), whether the Notepad app's execution alias is on,
/// and which program the shell opens a .txt file with for this user. On
/// Windows these are Windows' calls (registry-win32.cc); the tests put a
/// registry in memory in their place (registry_fake.cc), which can fail any
/// one read.

/// Room for a subkey's name and its NUL: Windows' key names have at most
/// 255 characters.
const int kKeyNameSize = 256;

/// The longest text that a value is read whole with: the most characters a
/// command line that Windows starts holds. A longer text can't be told.
const int kLongestText = 32767;

/// Room for what opens a .txt file, a path or an app's name, and its NUL.
const int kOpenerNameSize = 1024;

/// What reading a value found.
enum ValueRead {
  kValueMissing,     ///< no such key, or no such value in it
  kValueNumber,      ///< a REG_DWORD or REG_QWORD, in |number|
  kValueText,        ///< a REG_SZ or REG_EXPAND_SZ, in |text|, unexpanded
  kValueOther,       ///< a value of another type
  kValueUnreadable,  ///< the key or the value can't be read, or its text
                     ///< is longer than kLongestText
};

struct RegistryValue {
  unsigned long long number;
  /// The whole text up to its first NUL, |length| characters, NUL-ended;
  /// it stays until the next read.
  const wchar_t* text;
  int length;
};

/// The key's path, as Windows' reg command names it.
inline const wchar_t kStartOptionsKey[] =
    L"HKLM\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Image File "
    L"Execution Options\\notepad.exe";

/// Reads the value |name| of the key, or of its subkey |subkey| where not
/// NULL, into |value|.
ValueRead ReadStartOption(const wchar_t* subkey, const wchar_t* name,
                          RegistryValue* value);

/// What listing the key's subkeys found.
enum SubkeyRead { kSubkeyFound, kNoMoreSubkeys, kSubkeysUnreadable };

/// The name of the key's subkey numbered |index|, from 0, into |name|, a
/// buffer of kKeyNameSize characters.
SubkeyRead StartOptionSubkey(int index, wchar_t* name);

/// Whether the Notepad app's execution alias for notepad.exe is on: the
/// file notepad.exe in this user's %LOCALAPPDATA%\Microsoft\WindowsApps,
/// which Settings' switch for it makes and removes.
enum AliasState { kAliasOff, kAliasOn, kAliasUnknown };
AliasState NotepadAppAlias();

/// What opens a .txt file for this user, as the shell answers it.
enum OpenerKind {
  kOpenerProgram,         ///< a program file, in |name|
  kOpenerMissingProgram,  ///< a program that is not there, in |name|
  kOpenerApp,             ///< a packaged app, by its name as Windows shows it
  kOpenerNone,            ///< nothing: Windows asks which app to use
  kOpenerUnknown,         ///< can't be told
};
/// |name| is a buffer of kOpenerNameSize characters.
OpenerKind TextFileOpener(wchar_t* name);

/// Whether the Notepad that Windows' lists of apps would offer, the class
/// Applications\notepad.exe of HKEY_CLASSES_ROOT, is marked NoOpenWith:
/// Windows then offers it nowhere, in "Open with" nor in Default apps.
enum NoOpenWithState { kOfferedToOpen, kNotOffered, kOfferUnknown };
NoOpenWithState NotepadNoOpenWith();

/// Whether Explorer's New menu offers a new .txt file, "New > Text
/// Document": whether the class of .txt in HKEY_CLASSES_ROOT, where this
/// user's and the machine's meet, has a ShellNew key.
enum TextNewState { kTextNewThere, kTextNewMissing, kTextNewUnknown };
TextNewState TextFileNewEntry();

#endif  // ZARVO_RELEASE_CORE_REGISTRY_H_
