#ifndef ZARVO_RELEASE_CORE_JOURNAL_H_
#define ZARVO_RELEASE_CORE_JOURNAL_H_

#include "release/core/installed.h"
#include "release/core/swap.h"

/// A run's changes as one transaction: each step that changes what is
/// there is noted, with what it needs to be put back exactly (a file
/// swapped, swap.h; a folder made; a registry value written or removed,
/// with what it held before), before it is taken, so that a step cut short
/// is undone too. A run that fails walks its journal backwards and puts
/// back what each record says was there. A run killed halfway leaves what
/// the next run finds and completes: the names beside the files, and the
/// values, which each run judges afresh. One run at a time, under the
/// lock of files.h.

enum DoneKind { kSwapDone, kFolderMade, kValueChanged };

/// A step noted, and, once undone, what came of that.
struct Done {
  DoneKind kind;
  Swap* swap;             ///< kSwapDone: the run's record of the swap
  bool failed;            ///< the step itself failed
  const wchar_t* folder;  ///< kFolderMade
  AppKey key;             ///< kValueChanged: the value, and what it held
  const wchar_t* name;
  StoredValue before;
  bool key_was_there;
  /// After UndoJournal: whether the step is undone, and for a swap, what
  /// came of removing the new file it wrote.
  bool undone;
  Removal fresh_left;
};

const int kMostDone = 64;

/// What a step gives that can't be noted: Windows' ERROR_NOT_ENOUGH_MEMORY,
/// as no room is left for it. No run of the release takes so many steps.
const FileErrorCode kErrorNoRoom = 8;

struct Journal {
  Done done[kMostDone];
  int count;
};

void BeginJournal(Journal* journal);

/// Takes |swap|'s steps (TakeSwap), noted first.
bool SwapNoted(Journal* journal, Swap* swap, SwapFailure* failure);

/// Makes the folder |path|, which must stay as long as the journal does.
FileErrorCode FolderMade(Journal* journal, const wchar_t* path);

/// Writes |value| as |key|'s value |name| (WriteAppValue), what it held
/// read and kept first; |name| must stay as long as the journal does.
FileErrorCode ValueChanged(Journal* journal, AppKey key, const wchar_t* name,
                           const StoredValue& value);

/// Undoes every step noted, the last first: a swap's renames backwards
/// (but for a taking out that failed, which has put back what it found as
/// far as it could), a folder made removed, a value written as it was, and
/// a key that was not there removed where nothing else is in it. Fills in
/// each record's |undone|, and returns whether all are.
bool UndoJournal(Journal* journal);

#endif  // ZARVO_RELEASE_CORE_JOURNAL_H_
