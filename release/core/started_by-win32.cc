// started_by.h's list of processes, with Windows' calls.

// clang-format off
#include <windows.h>  // first: the others need it
#include <tlhelp32.h>
// clang-format on

#include "release/core/started_by.h"

namespace {

// Room for the processes this one descends from, and more.
const int kMostListed = 1024;
ListedProcess g_listed[kMostListed];

unsigned long long StartedAt(unsigned long id) {
  HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id);
  if (process == NULL)
    return 0;
  FILETIME created, exited, kernel, user;
  unsigned long long started = 0;
  if (GetProcessTimes(process, &created, &exited, &kernel, &user))
    started = static_cast<unsigned long long>(created.dwHighDateTime) << 32 |
              created.dwLowDateTime;
  CloseHandle(process);
  return started;
}

}  // namespace

bool ThisScriptStartedByExplorer() {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE)
    return false;
  PROCESSENTRY32W entry;
  entry.dwSize = sizeof entry;
  int count = 0;
  for (BOOL more = Process32FirstW(snapshot, &entry);
       more && count < kMostListed; more = Process32NextW(snapshot, &entry)) {
    ListedProcess& listed = g_listed[count++];
    listed.id = entry.th32ProcessID;
    listed.parent = entry.th32ParentProcessID;
    int length = 0;
    for (; entry.szExeFile[length] != L'\0' && length < 63; ++length)
      listed.name[length] = entry.szExeFile[length];
    listed.name[length] = L'\0';
    listed.started = 0;
  }
  CloseHandle(snapshot);
  // The times of the three that count.
  unsigned long id = GetCurrentProcessId();
  for (int step = 0; step < 3; ++step) {
    int found = -1;
    for (int i = 0; i < count && found < 0; ++i)
      found = g_listed[i].id == id ? i : -1;
    if (found < 0)
      break;
    g_listed[found].started = StartedAt(id);
    id = g_listed[found].parent;
  }
  return ScriptStartedByExplorer(g_listed, count, GetCurrentProcessId());
}
