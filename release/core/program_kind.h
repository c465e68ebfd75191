#ifndef ZARVO_RELEASE_CORE_PROGRAM_KIND_H_
#define ZARVO_RELEASE_CORE_PROGRAM_KIND_H_

#include "release/core/editor_setting.h"
#include "release/core/file_kind.h"
#include "release/core/registry.h"

/// What a program named by a setting is, decided from what Windows tells
/// of it: the program the launcher would start from ZarvoPath
/// (editor_setting-win32.cc asks), and the program that the open command
/// of .txt files names (registry-win32.cc asks).

/// What Windows tells of the program that the launcher would start from a
/// stored path, each fact asked only where the ones before it hold.
struct StartedProgramFacts {
  bool formed;      ///< the launcher forms its command from the value
  bool found;       ///< a name in it finds a file, as the start finds it
  bool converted;   ///< that name converts to UTF-16
  FileKind file;    ///< what that file is, told apart from this launcher
  bool release;     ///< a program of this project's release
  bool batch;       ///< its name ends in .bat or .cmd, which cmd runs
  bool readable;    ///< its first bytes can be read
  int head_length;  ///< how many of its first two bytes were read
  char head[2];
};

/// What the launcher would start, from |facts|: no value where it forms no
/// command, no program where no name finds a file; a launcher of this
/// project; a program of the release's own; a batch file, which cmd runs;
/// a file whose first bytes can't be read, which can't be told; then a
/// program file by its "MZ", and any other file no program. A folder is no
/// program file; what can't be told of the file can't be told of it.
EditorKind KindOfStartedProgram(const StartedProgramFacts& facts);

/// Whether |path| ends in .bat or .cmd, in any case.
bool NamesBatchFile(const wchar_t* path);

/// What Windows tells of a name an open command may start: a program
/// there, none, or what can't be told (OpenerKind's kOpenerProgram,
/// kOpenerMissingProgram, kOpenerUnknown).
typedef OpenerKind (*ProgramThereFunction)(const wchar_t* path);

/// The program that the open command |command| starts, by the names that
/// Windows' start tries in turn (command/'s NextProgramName): the first at
/// which |there| finds a program, and kOpenerProgram; where none does, the
/// first name and what |there| told of it. The name goes into |name|, a
/// buffer of |size| letters; where the first name does not fit, "" and
/// kOpenerUnknown.
OpenerKind ProgramOfOpenCommand(const wchar_t* command,
                                ProgramThereFunction there, wchar_t* name,
                                int size);

#endif  // ZARVO_RELEASE_CORE_PROGRAM_KIND_H_
