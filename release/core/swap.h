#ifndef ZARVO_RELEASE_CORE_SWAP_H_
#define ZARVO_RELEASE_CORE_SWAP_H_

#include "release/core/files.h"

/// Putting one file in place, and taking one out, by renames in its own
/// folder, for Notepad's places and the release's home alike: a new file is
/// written beside its name first and read back; what the name held is
/// renamed aside and judged again there, as a file may change after it was
/// judged; the new one is renamed in. Nothing is ever written through, so no
/// other name of a file (a hard link) sees its bytes change. Each step is
/// checked, and the record of a swap says how far it got, which is all that
/// undoing it needs: the same renames backwards, and the new copy removed.
/// What was taken aside is removed only once the whole run is done. The
/// steps go through files.h.

const int kPathSize = 260;

/// A file's name, and the names beside it that a run uses for a while.
struct Place {
  wchar_t path[kPathSize];   ///< the file's own name
  wchar_t fresh[kPathSize];  ///< a new file, until it is renamed in
  wchar_t aside[kPathSize];  ///< a file taken out, until removed
};

/// Sets |place| to |name| in |folder| with the names beside it: |stem| and
/// ".zarvo-new" or ".zarvo-old" ("notepad.zarvo-new" for "notepad.exe").
/// False when a name does not fit.
bool SetNames(Place* place, const wchar_t* folder, const wchar_t* name,
              const wchar_t* stem);

/// What a file must be to be the one that a swap judged was there: a
/// launcher of this project, of any version; a program of its release; or
/// any file that can be read, for a file told by where it lies.
enum Belonging { kAnyLauncher, kAnyReleaseProgram, kAnyFile };

/// How far a swap got.
enum SwapStep {
  kUntouched,     ///< nothing done
  kFreshWritten,  ///< the new file written beside the name
  kOlderAside,    ///< and what the name held renamed aside (or, for a
                  ///< swap that keeps its name, given the name aside too)
  kInPlace,       ///< and the new file renamed in; or, taking out, what
                  ///< the name held renamed aside
};

/// A file put in place, or taken out: what it is asked, and how far it got.
struct Swap {
  const Place* place;
  /// Putting in: the file whose bytes go in; NULL for taking out.
  const wchar_t* source;
  /// Putting in: whether the name holds a file that the new one replaces.
  bool replaces;
  /// Whether the name holds a file at every step, as a program that another
  /// one starts by its name must: what it held gets the name aside as a
  /// further name, and the new file is renamed over it.
  bool keeps_name;
  /// What is taken aside must be so, and where |judged| is not NULL, that
  /// very file.
  Belonging belongs;
  const FileId* judged;
  /// Where what the name held goes: place->aside, or, taking out where a
  /// leftover holds that name, place->fresh.
  const wchar_t* aside;
  SwapStep step;
  FileId fresh;  ///< the new file written
  FileId taken;  ///< what was taken aside, checked there
};

/// Sets |swap| up to put |source| at |place|'s name, replacing what it
/// holds where |replaces|; or, with |source| NULL, to take out what it
/// holds.
void SetSwap(Swap* swap, const Place* place, const wchar_t* source,
             bool replaces, bool keeps_name, Belonging belongs,
             const FileId* judged);

/// Why a step of a swap failed: |what| the name then was ("could not be
/// written"), whether the new file read back other than its source, whether
/// what was taken aside was no longer what was judged, Windows' error where
/// a call failed, else kNoError, and whether it was taking aside.
struct SwapFailure {
  const char* what;
  bool bytes_differ;
  bool changed;
  FileErrorCode error;
  bool aside;  ///< it failed while taking aside what the name held
};

/// Takes the swap's steps; false, with |*failure| filled in, where one
/// fails. What was taken aside is renamed back at once where it is not
/// what was judged, as far as that can be done. A swap whose new file its
/// caller wrote and read back itself (a shortcut) begins at kFreshWritten,
/// |source| its new file, |fresh| told.
bool TakeSwap(Swap* swap, SwapFailure* failure);

/// Undoes what |swap| did: its renames backwards, and the new file removed
/// once it is out of the name, where |*fresh_left| says what came of that
/// (kRemoved where there was none). Returns whether the name holds what it
/// held before.
bool UndoSwap(Swap* swap, Removal* fresh_left);

/// Removes what |swap| took aside, once the run is done, and only that
/// file; kRemoved where it took nothing aside.
Removal RemoveTakenAside(const Swap& swap, FileErrorCode* error);

#endif  // ZARVO_RELEASE_CORE_SWAP_H_
