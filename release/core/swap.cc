#include "release/core/swap.h"

#include <stddef.h>

#include "release/core/wide.h"

namespace {

bool Join(wchar_t* path, const wchar_t* folder, const wchar_t* name,
          const wchar_t* ending) {
  int length = 0;
  path[0] = L'\0';
  return AppendWithin(path, kPathSize, &length, folder) &&
         AppendWithin(path, kPathSize, &length, L"\\") &&
         AppendWithin(path, kPathSize, &length, name) &&
         AppendWithin(path, kPathSize, &length, ending);
}

// Whether what |path| holds is what |belongs| asks.
bool Belongs(const wchar_t* path, Belonging belongs) {
  FileKind kind = ClassifyFile(path, NULL);
  switch (belongs) {
    case kAnyLauncher:
      return IsAnyLauncher(kind);
    case kAnyReleaseProgram:
      return kind != kFolder && kind != kUnknownFile && kind != kNoFile &&
             IsReleaseProgram(path);
    case kAnyFile:
      break;
  }
  return kind != kFolder && kind != kUnknownFile && kind != kNoFile;
}

// Once what the name held has the name |swap->aside| (renamed, or linked
// where the swap keeps its name): whether it is what was judged to be
// there, told which file it is into swap->taken. Fills in |*failure| where
// it is not.
bool CheckTaken(Swap* swap, SwapFailure* failure) {
  if (!Belongs(swap->aside, swap->belongs)) {
    failure->changed = true;
    failure->what = "no longer held a launcher of this project";
    return false;
  }
  FileErrorCode error = IdentifyFile(swap->aside, &swap->taken);
  if (error != kNoError) {
    failure->error = error;
    return false;
  }
  if (swap->judged != NULL && !SameFile(swap->taken, *swap->judged)) {
    failure->changed = true;
    failure->what = "no longer held a launcher of this project";
    return false;
  }
  return true;
}

// Takes what the name holds aside, and checks it there; what is not what
// was judged is renamed back, as far as that can be done. Sets swap->step
// to |aside_step| while it is aside.
bool TakeAside(Swap* swap, SwapStep aside_step, SwapFailure* failure) {
  const Place& place = *swap->place;
  if (swap->keeps_name) {
    FileErrorCode error = LinkFile(place.path, swap->aside);
    if (error != kNoError) {
      failure->error = error;
      return false;
    }
    swap->step = aside_step;
    if (CheckTaken(swap, failure))
      return true;
    // Only the further name goes; the file keeps its own.
    FileErrorCode unused;
    FileId linked;
    if (IdentifyFile(swap->aside, &linked) == kNoError &&
        RemoveIdentifiedFile(swap->aside, linked, &unused) == kRemoved)
      swap->step = aside_step == kInPlace ? kUntouched : kFreshWritten;
    return false;
  }
  FileErrorCode error = RenameFile(place.path, swap->aside);
  if (error != kNoError) {
    failure->error = error;
    return false;
  }
  swap->step = aside_step;
  if (CheckTaken(swap, failure))
    return true;
  if (RenameFile(swap->aside, place.path) == kNoError)
    swap->step = aside_step == kInPlace ? kUntouched : kFreshWritten;
  return false;
}

}  // namespace

bool SetNames(Place* place, const wchar_t* folder, const wchar_t* name,
              const wchar_t* stem) {
  return Join(place->path, folder, name, L"") &&
         Join(place->fresh, folder, stem, L".zarvo-new") &&
         Join(place->aside, folder, stem, L".zarvo-old");
}

void SetSwap(Swap* swap, const Place* place, const wchar_t* source,
             bool replaces, bool keeps_name, Belonging belongs,
             const FileId* judged) {
  swap->place = place;
  swap->source = source;
  swap->replaces = replaces;
  swap->keeps_name = keeps_name;
  swap->belongs = belongs;
  swap->judged = judged;
  swap->aside = place->aside;
  swap->step = kUntouched;
}

bool TakeSwap(Swap* swap, SwapFailure* failure) {
  const Place& place = *swap->place;
  failure->bytes_differ = false;
  failure->changed = false;
  failure->error = kNoError;
  failure->aside = false;
  if (swap->source == NULL) {
    failure->what = "could not be removed";
    failure->aside = true;
    return TakeAside(swap, kInPlace, failure);
  }
  failure->what = "could not be written";
  // A new file that the caller wrote itself is read back by the caller.
  if (swap->step == kUntouched) {
    FileErrorCode error =
        CopyToNewFile(swap->source, place.fresh, &swap->fresh);
    if (error != kNoError) {
      failure->error = error;
      return false;
    }
    swap->step = kFreshWritten;
    if (!HoldSameBytes(place.fresh, swap->source)) {
      failure->bytes_differ = true;
      return false;
    }
  }
  // Windows renames a running program aside, but won't overwrite it.
  if (swap->replaces) {
    failure->what = "could not be renamed aside";
    failure->aside = true;
    if (!TakeAside(swap, kOlderAside, failure))
      return false;
    failure->what = "could not be written";
    failure->aside = false;
  }
  FileErrorCode error = swap->replaces && swap->keeps_name
                            ? RenameOver(place.fresh, place.path)
                            : RenameFile(place.fresh, place.path);
  if (error != kNoError) {
    failure->error = error;
    return false;
  }
  swap->step = kInPlace;
  return true;
}

bool UndoSwap(Swap* swap, Removal* fresh_left) {
  const Place& place = *swap->place;
  *fresh_left = kRemoved;
  if (swap->step == kUntouched)
    return true;
  if (swap->source == NULL) {
    // Taken out: renamed back; a further name only goes.
    FileErrorCode unused;
    bool back = swap->keeps_name
                    ? RemoveIdentifiedFile(swap->aside, swap->taken,
                                           &unused) == kRemoved
                    : RenameFile(swap->aside, place.path) == kNoError;
    if (back)
      swap->step = kUntouched;
    return back;
  }
  bool restored = true;
  if (swap->step == kInPlace) {
    if (swap->replaces && swap->keeps_name) {
      // The new file keeps the name beside it until the older one is back
      // over it, and the name is never missing.
      if (LinkFile(place.path, place.fresh) != kNoError ||
          RenameOver(swap->aside, place.path) != kNoError)
        return false;
    } else if (RenameFile(place.path, place.fresh) != kNoError) {
      return false;
    }
    swap->step = swap->replaces && !swap->keeps_name ? kOlderAside
                                                     : kFreshWritten;
  }
  if (swap->step == kOlderAside) {
    if (swap->keeps_name) {
      FileErrorCode unused;
      restored = RemoveIdentifiedFile(swap->aside, swap->taken, &unused) ==
                 kRemoved;
    } else {
      restored = RenameFile(swap->aside, place.path) == kNoError;
    }
  }
  FileErrorCode unused;
  *fresh_left = RemoveIdentifiedFile(place.fresh, swap->fresh, &unused);
  if (restored)
    swap->step = kUntouched;
  return restored;
}

Removal RemoveTakenAside(const Swap& swap, FileErrorCode* error) {
  bool took = swap.source == NULL ? swap.step == kInPlace
                                  : swap.replaces && swap.step == kInPlace;
  if (!took)
    return kRemoved;
  return RemoveIdentifiedFile(swap.aside, swap.taken, error);
}
