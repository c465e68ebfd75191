// Asks the release's seams on Windows (or Wine) what the release's code asks
// them, and prints the answers as they are, in UTF-8, a line each: what
// Windows' calls give, for the tests to hold to the platform, apart from the
// words the release makes of them.
//
//   seam_asker.exe roads           each place's road, then what opens .txt
//   seam_asker.exe rename FROM TO  RenameFile
//   seam_asker.exe identify PATH   IdentifyFile
//   seam_asker.exe remove PATH VOLUME HIGH LOW
//                                  RemoveIdentifiedFile, the file told by
//                                  identify's numbers
//   seam_asker.exe copy FROM TO    CopyToNewFile
//   seam_asker.exe stored          ZarvoPath's type and size in bytes, as
//                                  stored: "type T size N", or "failed E"
//   seam_asker.exe shortcut PATH TARGET
//                                  WriteShortcut: a shortcut file PATH that
//                                  leads to TARGET, as another program's
//   seam_asker.exe indirect TEXT   what SHLoadIndirectString makes of TEXT,
//                                  "@FILE,-ID", as Explorer's New menu
//                                  reads its names: the text, or "failed"
//   seam_asker.exe program PATH LAUNCHER
//                                  ClassifyPath: what the launcher LAUNCHER
//                                  would start from PATH as ZarvoPath:
//                                  editor, launcher, no value, no program,
//                                  no program file, unknown or release
//
// Ends with 0, or with 1 when it knows no such question.

#include <stdio.h>
#include <stdlib.h>
#include <wchar.h>
#include <windows.h>

#include <shlwapi.h>

#include "release/core/editor_setting.h"
#include "release/core/editor_words.h"
#include "release/core/files.h"
#include "release/core/installed.h"
#include "release/core/roads.h"

namespace {

void Print(const wchar_t* text) {
  char utf8[4 * kLongestText];
  int length =
      WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8, sizeof utf8, NULL, NULL);
  fputs(length == 0 ? "(not converted)" : utf8, stdout);
}

void PrintError(FileErrorCode error) { printf("failed %lu\n", error); }

void PrintId(const FileId& id) {
  printf("%lu %lu %lu\n", id.volume, id.index_high, id.index_low);
}

const char* const kRoads[] = {"file", "app", "debugger", "unknown"};
const char* const kOpeners[] = {"program", "missing", "app", "none", "unknown"};
const char* const kNotepad[] = {"offered", "not offered", "unknown"};
const char* const kEditorKinds[] = {"editor",          "launcher", "no value",
                                    "no program",      "no program file",
                                    "unknown",         "release"};

void AskRoads() {
  Place places[kMostPlaces];
  int count = FindPlaces(places);
  for (int i = 0; i < count; ++i) {
    Road road;
    FindRoad(places[i].path, &road);
    Print(places[i].path);
    printf("|%s|", kRoads[road.kind]);
    Print(road.subkey);
    printf("|%d|", road.debugger_length);
    Print(road.debugger);
    printf("\n");
  }
  TextFileRoad text_file;
  FindTextFileRoad(NULL, &text_file);
  printf("opener|%s|", kOpeners[text_file.opener]);
  Print(text_file.name);
  printf("\nnotepad|%s\n", kNotepad[text_file.notepad]);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc == 2 && wcscmp(argv[1], L"roads") == 0) {
    AskRoads();
  } else if (argc == 4 && wcscmp(argv[1], L"rename") == 0) {
    FileErrorCode error = RenameFile(argv[2], argv[3]);
    if (error == kNoError)
      printf("renamed\n");
    else
      PrintError(error);
  } else if (argc == 3 && wcscmp(argv[1], L"identify") == 0) {
    FileId id;
    FileErrorCode error = IdentifyFile(argv[2], &id);
    if (error == kNoError)
      PrintId(id);
    else
      PrintError(error);
  } else if (argc == 6 && wcscmp(argv[1], L"remove") == 0) {
    FileId id = {wcstoul(argv[3], NULL, 10), wcstoul(argv[4], NULL, 10),
                 wcstoul(argv[5], NULL, 10)};
    FileErrorCode error = kNoError;
    Removal removal = RemoveIdentifiedFile(argv[2], id, &error);
    if (removal == kRemovalFailed)
      PrintError(error);
    else
      printf(removal == kRemoved ? "removed\n" : "another file there\n");
  } else if (argc == 4 && wcscmp(argv[1], L"copy") == 0) {
    FileId id;
    FileErrorCode error = CopyToNewFile(argv[2], argv[3], &id);
    if (error == kNoError) {
      printf("copied ");
      PrintId(id);
    } else {
      PrintError(error);
    }
  } else if (argc == 2 && wcscmp(argv[1], L"stored") == 0) {
    HKEY key;
    DWORD type = 0;
    DWORD size = 0;
    LONG read = RegOpenKeyExW(HKEY_CURRENT_USER, kEditorKeyName, 0,
                              KEY_QUERY_VALUE, &key);
    if (read == ERROR_SUCCESS) {
      read = RegQueryValueExW(key, kEditorValueName, NULL, &type, NULL, &size);
      RegCloseKey(key);
    }
    if (read == ERROR_SUCCESS)
      printf("type %lu size %lu\n", type, size);
    else
      printf("failed %ld\n", read);
  } else if (argc == 4 && wcscmp(argv[1], L"shortcut") == 0) {
    Shortcut shortcut = {};
    wcsncpy(shortcut.target, argv[3], kHomePathSize - 1);
    wcscpy(shortcut.description, L"Another program");
    FileId id;
    FileErrorCode error = WriteShortcut(argv[2], shortcut, &id);
    if (error == kNoError)
      printf("made\n");
    else
      PrintError(error);
  } else if (argc == 4 && wcscmp(argv[1], L"program") == 0) {
    printf("%s\n", kEditorKinds[ClassifyPath(argv[2], argv[3])]);
  } else if (argc == 3 && wcscmp(argv[1], L"indirect") == 0) {
    wchar_t text[1024];
    if (SHLoadIndirectString(argv[2], text, 1024, NULL) == S_OK) {
      Print(text);
      printf("\n");
    } else {
      printf("failed\n");
    }
  } else {
    fprintf(stderr, "no such question\n");
    return 1;
  }
  return 0;
}
