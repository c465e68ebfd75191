#ifndef ZARVO_RELEASE_CORE_STARTED_BY_H_
#define ZARVO_RELEASE_CORE_STARTED_BY_H_

/// Whether a script of the release was started by Explorer, a double-click
/// on it or a drop onto it: the only start whose window closes at the
/// script's end before it can be read, so that the script then waits for a
/// key. Another program that runs it (cmd /c install.cmd, a deployment
/// tool) never has it wait. Decided here from the processes that Windows
/// lists (started_by-win32.cc).

/// A process as Windows lists it: its id, its parent's, the file name of
/// its program, and when it started, in any steady count, 0 where that
/// can't be told.
struct ListedProcess {
  unsigned long id;
  unsigned long parent;
  wchar_t name[64];
  unsigned long long started;
};

/// Whether the process |self|, of the |count| |processes|, runs for a
/// script whose cmd.exe Explorer started: |self|'s parent is a cmd.exe,
/// and its parent explorer.exe, in any letters, each started before the
/// one it started (an id that came round again is not a parent).
bool ScriptStartedByExplorer(const ListedProcess* processes, int count,
                             unsigned long self);

/// The same for this process, asked of Windows.
bool ThisScriptStartedByExplorer();

#endif  // ZARVO_RELEASE_CORE_STARTED_BY_H_
