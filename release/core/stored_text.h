#ifndef ZARVO_RELEASE_CORE_STORED_TEXT_H_
#define ZARVO_RELEASE_CORE_STORED_TEXT_H_

/// How a text that the registry holds is taken from what a read of it
/// gave, as Windows' own tools take it (reg, regedit): up to its first NUL,
/// or, where it has none, all that was read. A value need not end with a
/// NUL, nor hold only one; and where it has none, one must still fit behind
/// it. Every read of a registry text in the release goes through this.

/// The length of the text in |text|, of which |units| UTF-16 units were
/// read into a buffer of |room| units: up to its first NUL, or |units|;
/// -1 where it has no NUL and fills the buffer, so that no NUL fits behind
/// it: a text longer than the buffer holds, of which nothing is taken.
int TakenTextLength(const wchar_t* text, int units, int room);

/// Ends the text |text| as TakenTextLength takes it, with a NUL; returns
/// its length, or -1, leaving "", where it is too long for its buffer.
int EndStoredText(wchar_t* text, int units, int room);

#endif  // ZARVO_RELEASE_CORE_STORED_TEXT_H_
