#include "release/core/journal.h"

#include <stddef.h>

namespace {

Done* Note(Journal* journal, DoneKind kind) {
  // A run takes fewer steps than there is room for; one more would not be
  // noted, and so is not taken.
  if (journal->count >= kMostDone)
    return NULL;
  Done* done = &journal->done[journal->count++];
  done->kind = kind;
  done->swap = NULL;
  done->failed = false;
  done->folder = NULL;
  done->name = NULL;
  done->before.present = false;
  done->key_was_there = true;
  done->undone = false;
  done->fresh_left = kRemoved;
  return done;
}

}  // namespace

void BeginJournal(Journal* journal) { journal->count = 0; }

bool SwapNoted(Journal* journal, Swap* swap, SwapFailure* failure) {
  Done* done = Note(journal, kSwapDone);
  if (done == NULL) {
    failure->what = "could not be written";
    failure->bytes_differ = failure->changed = false;
    failure->error = kErrorNoRoom;
    return false;
  }
  done->swap = swap;
  bool taken = TakeSwap(swap, failure);
  done->failed = !taken;
  return taken;
}

FileErrorCode FolderMade(Journal* journal, const wchar_t* path) {
  Done* done = Note(journal, kFolderMade);
  if (done == NULL)
    return kErrorNoRoom;
  FileErrorCode error = MakeFolder(path);
  if (error != kNoError) {
    --journal->count;
    return error;
  }
  done->folder = path;
  return kNoError;
}

FileErrorCode ValueChanged(Journal* journal, AppKey key, const wchar_t* name,
                           const StoredValue& value) {
  Done* done = Note(journal, kValueChanged);
  if (done == NULL)
    return kErrorNoRoom;
  done->key = key;
  done->name = name;
  FileErrorCode error = AppKeyExists(key, &done->key_was_there);
  if (error == kNoError)
    error = ReadAppValue(key, name, &done->before);
  if (error != kNoError) {
    // Nothing was changed, so nothing is put back.
    --journal->count;
    return error;
  }
  return WriteAppValue(key, name, value);
}

bool UndoJournal(Journal* journal) {
  bool all = true;
  for (int i = journal->count - 1; i >= 0; --i) {
    Done& done = journal->done[i];
    switch (done.kind) {
      case kSwapDone:
        if (done.failed && done.swap->source == NULL)
          done.undone = done.swap->step == kUntouched;
        else
          done.undone = UndoSwap(done.swap, &done.fresh_left);
        break;
      case kFolderMade:
        done.undone = RemoveFolder(done.folder) == kNoError;
        break;
      case kValueChanged:
        done.undone = WriteAppValue(done.key, done.name, done.before) ==
                          kNoError &&
                      (done.key_was_there ||
                       RemoveAppKeyIfEmpty(done.key) == kNoError);
        break;
    }
    all = all && done.undone;
  }
  return all;
}
