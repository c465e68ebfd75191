#include "release/core/started_by.h"

#include <stddef.h>

#include "release/core/wide.h"

namespace {

const ListedProcess* Find(const ListedProcess* processes, int count,
                          unsigned long id) {
  for (int i = 0; i < count; ++i) {
    if (processes[i].id == id)
      return &processes[i];
  }
  return NULL;
}

bool Named(const ListedProcess& process, const wchar_t* name) {
  const wchar_t* a = process.name;
  for (; *a != L'\0' && LowerAscii(*a) == *name; ++a, ++name) {
  }
  return *a == L'\0' && *name == L'\0';
}

// Whether |parent| started |child|: it started first, where both times
// are told.
bool Started(const ListedProcess& parent, const ListedProcess& child) {
  return parent.started == 0 || child.started == 0 ||
         parent.started <= child.started;
}

}  // namespace

bool ScriptStartedByExplorer(const ListedProcess* processes, int count,
                             unsigned long self) {
  const ListedProcess* me = Find(processes, count, self);
  if (me == NULL)
    return false;
  const ListedProcess* cmd = Find(processes, count, me->parent);
  if (cmd == NULL || !Named(*cmd, L"cmd.exe") || !Started(*cmd, *me))
    return false;
  const ListedProcess* explorer = Find(processes, count, cmd->parent);
  return explorer != NULL && Named(*explorer, L"explorer.exe") &&
         Started(*explorer, *cmd);
}
