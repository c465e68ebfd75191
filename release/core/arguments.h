#ifndef ZARVO_RELEASE_CORE_ARGUMENTS_H_
#define ZARVO_RELEASE_CORE_ARGUMENTS_H_

/// An argument on a command line that a program reads with Windows'
/// CommandLineToArgvW, as the release's programs read theirs: put in double
/// quotes so that it reaches the program as one argument, exactly as it
/// stands, whatever blanks, double quotes and backslashes it holds.

/// Appends |text| as one such argument to the command of |*length|
/// characters in |command|, a buffer of |size| characters: in double
/// quotes, each double quote behind a backslash, and the backslashes in
/// front of a double quote, its own or the closing one, doubled. Returns
/// false, the command ended where it was, when it does not fit.
bool AppendArgument(wchar_t* command, int size, int* length,
                    const wchar_t* text);

#endif  // ZARVO_RELEASE_CORE_ARGUMENTS_H_
