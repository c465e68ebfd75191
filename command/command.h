#ifndef ZARVO_COMMAND_COMMAND_H_
#define ZARVO_COMMAND_COMMAND_H_

#include <stddef.h>

/// The launcher's string logic: takes the program's own name off the raw
/// command line and turns what is left, with the editor's path, into the
/// command line that starts the editor; and tells which names Windows tries,
/// in turn, as the program that such a command line starts.
///
/// In the launcher's own command line only the double quote and the blank
/// mean anything, as its start-up takes the tail off: a tab is an ordinary
/// character there. Windows ends the program's name at the head of a command
/// line at a blank or a tab alike.

/// The platform's path limit: 259 characters and the NUL, counted in UTF-16
/// code units as Windows counts them.
const size_t PathLimit = 260;

/// The size of the buffer the editor's path is read into: the longest path
/// Windows starts, in narrow characters of up to three bytes a UTF-16 code
/// unit (UTF-8; a double-byte code page takes at most two).
const size_t EditorPathReadSize = 3 * PathLimit;

/// The size of the buffer the editor command is formed in: the longest
/// narrow string that Windows turns into a command line, 65,534 bytes and
/// the NUL (its string lengths are 16 bits). In the UTF-8 code page the
/// launcher runs in, a character takes up to three bytes, so this is less
/// than the 32,767 characters of a command line; a command that does not fit
/// can't be started whole, and is not started at all.
const size_t CommandLineBufferSize = 65535;

/// The length of the string |text|. This code runs without a C runtime, so
/// it has its own.
size_t StringLength(const char* text);

/// The length of the string in |buffer|, or |buffer_size| when it has no NUL
/// there.
size_t BoundedLength(const char* buffer, size_t buffer_size);

/// Returns the argument tail: the rest of |command_line| behind the program's
/// own name and the blanks that follow it. Points into |command_line| and
/// runs to its end; may be empty. Never fails.
char* ExtractArgumentTail(char* command_line);

/// Finds the file that |argument_tail| hands the editor: the whole tail,
/// but where it begins with one of Notepad's own switches, which callers
/// put in front of the file, in any letters, as a word of its own (a blank
/// or a tab behind it) with more than blanks and tabs behind that: behind
/// /A, /W (open as ANSI, as Unicode) and /P (print, the shell's Print), the
/// rest of the tail behind those blanks; behind /PT (print to a printer,
/// the shell's Print-to, whose printer's arguments follow the file) the
/// next argument alone: a quoted run, its quotes included, a quote that is
/// never closed running to the end, or a word up to a blank or a tab.
/// Gives where the file begins, and its length in |*file_length|.
const char* FindFileInTail(const char* argument_tail, size_t* file_length);

/// Writes the |file_length| bytes of |file| into |quoted| as one quoted
/// file name: a double quote is put in front unless the file begins with
/// one, and appended unless it ends with one. An empty file stays empty.
/// Returns false, and writes nothing, when the result and its NUL do not
/// fit |quoted_size| bytes.
bool QuoteArgumentTail(const char* file, size_t file_length, char* quoted,
                       size_t quoted_size);

/// Whether Windows takes the program's name in |command| from between double
/// quotes: from behind its first character, a double quote, to the next one
/// or the end. It then tries no other name.
bool NamesQuotedProgram(const char* command);
bool NamesQuotedProgram(const wchar_t* command);

/// Whether |character| ends a head of an unquoted command for Windows: the
/// text in front of each blank or tab, and the whole command, are the names
/// it tries in turn.
bool EndsProgramHead(char character);
bool EndsProgramHead(wchar_t character);

/// Copies into |name|, a buffer of |name_size| bytes, the next name that
/// Windows tries as the program that |command| starts, and moves
/// |*head_end|, 0 before the first name, behind it. Windows drops blanks at
/// the end of a file's name, and so does this. Returns false, and writes
/// nothing, when no name is left, or when the next one and its NUL do not
/// fit |name|: every later name is longer still. |name_size| counts
/// letters: bytes of the code page, or UTF-16 units.
bool NextProgramName(const char* command, size_t* head_end, char* name,
                     size_t name_size);
bool NextProgramName(const wchar_t* command, size_t* head_end, wchar_t* name,
                     size_t name_size);

/// Tells whether |path| names an existing file, not a folder. The launcher
/// asks the file system; the tests ask a list.
typedef bool (*NamesFileFunction)(const char* path);

/// Puts the editor path held in |command|, a buffer of |command_size| bytes,
/// in double quotes when Windows would take it unquoted and end its first
/// head before the path's end, at a blank or a tab, and |names_file| says
/// that it names a file as a whole. Unquoted, Windows would try each head in
/// turn and start the first program it finds, which need not be the editor.
/// Any other path is left exactly as it is, and |names_file| is asked only
/// about a path that might be quoted. Returns false, and leaves |command|
/// untouched, when the quoted path and its NUL do not fit or the path has no
/// NUL within the buffer.
bool QuoteEditorPath(char* command, size_t command_size,
                     NamesFileFunction names_file);

/// Appends a blank and the file that |argument_tail| names
/// (FindFileInTail), quoted, to the editor path held in |command|, a buffer
/// of |command_size| bytes; an empty tail leaves the path as it is. Returns
/// false, and leaves |command| untouched, when the result and its NUL do
/// not fit or the path has no NUL within the buffer.
bool BuildEditorCommand(char* command, size_t command_size,
                        const char* argument_tail);

#endif  // ZARVO_COMMAND_COMMAND_H_
