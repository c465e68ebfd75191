#ifndef ZARVO_RELEASE_CORE_INSTALLED_H_
#define ZARVO_RELEASE_CORE_INSTALLED_H_

/// What installing the release as a Windows app asks of Windows besides its
/// files (files.h), each a step that can fail on its own: the release's
/// home under Program Files, its entry in Installed apps, its shortcut in
/// the Start menu, the check at sign-in, and files that Windows removes when
/// it restarts. On Windows these are Windows' calls (installed-win32.cc);
/// the tests put them in the fake machine of fakes/files_fake.cc, which
/// counts them with its file steps, fails any one, or ends the run there.

/// Room for a path in the home, and for a command that names one.
const int kHomePathSize = 260;
const int kCommandSize = 2 * kHomePathSize;

/// The release's home, "Zarvo Launcher" in the folder that Windows gives a
/// 32-bit program under Program Files, into |home|, a buffer of
/// kHomePathSize characters; false where Windows does not tell that folder,
/// or gives one too long.
bool FindHome(wchar_t* home);

/// Makes the folder |path|, which must not be there; RemoveFolder removes
/// it, which must be empty.
bool MakeFolder(const wchar_t* path);
bool RemoveFolder(const wchar_t* path);

/// Has Windows remove |path|, a file or an empty folder, when it next
/// starts: the standard means for a program's own file while it runs.
bool RemoveAtRestart(const wchar_t* path);

/// A value of the entry in Installed apps: a text, or a number where
/// |text| is NULL.
struct EntryValue {
  const wchar_t* name;
  const wchar_t* text;
  unsigned long number;
};

/// Writes the entry in Installed apps, in the registry's view that Windows
/// lists a 32-bit program in, with each of its |count| |values|.
bool WriteEntry(const EntryValue* values, int count);

/// What reading the entry found.
enum EntryRead { kNoEntry, kEntryRead, kEntryUnreadable };

/// Reads the entry's text value |name| into |text|, a buffer of |size|
/// characters: kNoEntry where the entry or the value is not there.
EntryRead ReadEntryText(const wchar_t* name, wchar_t* text, int size);

/// Removes the entry, where it is there.
bool RemoveEntry();

/// The Start menu's shortcut "Zarvo Launcher", for every user: whether it
/// is there, and where it leads, into |target|, a buffer of kHomePathSize
/// characters.
enum ShortcutRead { kNoShortcut, kShortcutRead, kShortcutUnreadable };
ShortcutRead ReadShortcut(wchar_t* target);

/// Makes the shortcut lead to |target|, made anew; RemoveShortcut removes
/// it, where it is there.
bool MakeShortcut(const wchar_t* target);
bool RemoveShortcut();

/// The check at sign-in, for the user who runs this: the command that
/// Windows runs then, into |command|, a buffer of kCommandSize characters.
enum SignInRead { kNoSignInCheck, kSignInCheckRead, kSignInUnreadable };
SignInRead ReadSignInCheck(wchar_t* command);

/// Has Windows run |command| at this user's sign-in; RemoveSignInCheck
/// takes it away, where it is there.
bool SetSignInCheck(const wchar_t* command);
bool RemoveSignInCheck();

/// The version that the version block of |path| carries, its four numbers
/// of 16 bits in one, the first highest; false where it carries none.
bool ReadFileVersion(const wchar_t* path, unsigned long long* version);

/// The size of the file |path| in bytes; false where it can't be told.
bool ReadFileSize(const wchar_t* path, unsigned long long* size);

#endif  // ZARVO_RELEASE_CORE_INSTALLED_H_
