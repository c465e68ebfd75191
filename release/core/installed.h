#ifndef ZARVO_RELEASE_CORE_INSTALLED_H_
#define ZARVO_RELEASE_CORE_INSTALLED_H_

#include "release/core/files.h"

/// What installing the release as a Windows app asks of Windows besides
/// its files' steps (files.h), each a step that can fail on its own and
/// gives its own Windows error: the release's home under Program Files, the
/// registry's values of the app (its entry in Installed apps, the machine's
/// defaults, the per-user set-up, the check at sign-in, "New > Text
/// Document"), its shortcut in the Start menu, and its files' versions. On
/// Windows these are Windows' calls (installed-win32.cc); the tests put them
/// in the fake machine of fakes/files_fake.cc, which counts them with its
/// file steps, fails any one, or ends the run there.

/// Room for a path in the home, and for a command that names one.
const int kHomePathSize = 260;
const int kCommandSize = 2 * kHomePathSize;

/// The release's home, "Zarvo Launcher" in the folder that Windows gives a
/// 32-bit program under Program Files, into |home|, a buffer of
/// kHomePathSize characters.
FileErrorCode FindHome(wchar_t* home);

/// The registry's keys that the release writes, each where Windows reads
/// it, in the registry's view that it reads it in.
enum AppKey {
  kEntryKey,       ///< HKLM\...\Uninstall\Zarvo Launcher: Installed apps'
                   ///< entry, in the view Windows lists a 32-bit program in
  kMachineKey,     ///< HKLM\SOFTWARE\Zarvo Launcher: the machine's defaults
  kPerUserKey,     ///< HKLM\...\Active Setup\Installed Components\Zarvo
                   ///< Launcher: the set-up each user gets at sign-in
  kMachineRunKey,  ///< HKLM\...\CurrentVersion\Run: the check at sign-in
  kUserRunKey,     ///< HKCU\...\CurrentVersion\Run: where an earlier
                   ///< release kept its check at sign-in
  kUserKey,        ///< HKCU\Software\Zarvo: the user's own settings
  kTextNewKey,     ///< HKLM\SOFTWARE\Classes\.txt\ShellNew: Explorer's
                   ///< "New > Text Document"
  kAppKeyCount,
};

/// The key's path, as Windows' reg command names it.
const wchar_t* AppKeyPath(AppKey key);

/// Room for a value's data, which is more than any value of the release's
/// takes.
const int kValueDataSize = 2 * kCommandSize;

/// The registry's types of value that the release writes, by Windows'
/// numbers.
const unsigned long kRegText = 1;        ///< REG_SZ
const unsigned long kRegExpandText = 2;  ///< REG_EXPAND_SZ
const unsigned long kRegNumber = 4;      ///< REG_DWORD

/// A value as it is stored: whether it is there, its type and its data.
struct StoredValue {
  bool present;
  unsigned long type;
  unsigned long size;
  unsigned char data[kValueDataSize];
};

/// Reads the value |name| of |key| ("" for the key's default value) into
/// |*value|: present false where the key or the value is missing. Fails
/// where it can't be read, or holds more than kValueDataSize bytes.
FileErrorCode ReadAppValue(AppKey key, const wchar_t* name, StoredValue* value);

/// Writes |value| as the value |name| of |key|, making the key where it is
/// missing; a value that is not |present| is removed, where it is there.
FileErrorCode WriteAppValue(AppKey key, const wchar_t* name,
                            const StoredValue& value);

/// Whether |key| is there.
FileErrorCode AppKeyExists(AppKey key, bool* exists);

/// Removes |key|, where it is there and holds no value and no subkey:
/// another program's value in it keeps it.
FileErrorCode RemoveAppKeyIfEmpty(AppKey key);

/// What a shortcut holds: where it leads, with what arguments, from which
/// folder, and its description.
struct Shortcut {
  wchar_t target[kHomePathSize];
  wchar_t arguments[kCommandSize];
  wchar_t folder[kHomePathSize];
  wchar_t description[kCommandSize];
};

/// The folder of the Start menu's programs for every user, into |folder|,
/// a buffer of kHomePathSize characters.
FileErrorCode FindShortcutFolder(wchar_t* folder);

/// Reads the shortcut file |path| into |*shortcut|.
FileErrorCode ReadShortcut(const wchar_t* path, Shortcut* shortcut);

/// Writes |shortcut| as the new shortcut file |path|, and tells which file
/// it made into |*made|; fails where a file is there, and leaves none where
/// it fails.
FileErrorCode WriteShortcut(const wchar_t* path, const Shortcut& shortcut,
                            FileId* made);

/// The version that the version block of |path| carries, its four numbers
/// of 16 bits in one, the first highest; false where it carries none.
bool ReadFileVersion(const wchar_t* path, unsigned long long* version);

/// The size of the file |path| in bytes; false where it can't be told.
bool ReadFileSize(const wchar_t* path, unsigned long long* size);

#endif  // ZARVO_RELEASE_CORE_INSTALLED_H_
