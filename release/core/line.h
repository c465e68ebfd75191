#ifndef ZARVO_RELEASE_CORE_LINE_H_
#define ZARVO_RELEASE_CORE_LINE_H_

/// What the release says: pieces of ASCII text, paths and numbers, each
/// written whole, however long, a part at a time, to the sink that the
/// program provides (WriteLinePart), with the kind of piece it is, so that
/// each sink lays them out for its face: a console a piece a line, as the
/// kinds below say, and the set-up window in paragraphs. No sink needs to
/// guess from the text what belongs together.

enum PieceKind {
  kParagraph,  ///< begins a paragraph; a console writes it as a line
  kGoesOn,     ///< goes on with the line it is wrapped in (Wrap), behind a
               ///< blank; a console writes it as a line of its own, where
               ///< the line is wrapped for its 80 columns, indented as the
               ///< line
  kDetail,     ///< an item of what the paragraph before it lists, or what
               ///< to do about it; a console indents it by two blanks
  kCommand,    ///< a command for the user to type exactly as it stands, a
               ///< line of its own
};

/// Where a line goes: the output, or the error output (a complaint, what
/// went wrong or why nothing was done).
enum Stream { kOutput, kErrorOutput };

/// Begins a line of |kind| on |stream|: every line says both where it is
/// begun, and nothing is appended to a line that is not begun.
void Begin(PieceKind kind, Stream stream);

/// Begins a paragraph of the error output.
void BeginErrorLine();

/// Wraps the line begun here, where a console's 80 columns end it: what
/// follows is a piece that goes on (kGoesOn), on the line's stream and
/// indented as it is. WrapText wraps it and appends |text|.
void Wrap();
void WrapText(const char* text);

/// How many lines were appended to without being begun: none, in a program
/// that says each line's kind and stream. Such a one is a paragraph of the
/// output.
int UnbegunLines();

void AppendText(const char* text);
/// Appends |path|, or any text read from outside, as shown_text.h shows it:
/// a control or format character, which no path holds but a registry value
/// may, as <U+000D>, <U+202E> and the like, so that it neither ends the
/// piece, nor passes for text of its own, nor turns the text around.
void AppendPath(const wchar_t* path);
void AppendNumber(unsigned long number);

/// Ends the line.
void EndLine();

/// Says a line of its own, |before|, |path| and |after|: a paragraph of the
/// output, one of the error output, and a detail of the output.
void Say(const char* before, const wchar_t* path = L"", const char* after = "");
void Complain(const char* before, const wchar_t* path = L"",
              const char* after = "");
void SayDetail(const char* before, const wchar_t* path = L"",
               const char* after = "");

/// A piece as a sink is handed it.
struct Piece {
  PieceKind kind;
  bool error;     ///< on the error output
  bool indented;  ///< a detail, or a piece that goes on with one
};

/// Where the pieces go: a part of |piece|, |begins| where it is the
/// piece's first, |ends| where its last. Each program links one:
/// zarvo-check.exe and seam_asker.exe the console's and the run pipe's
/// (check/console_sink.cc), zarvo-setup.exe the window's
/// (setup/setup_main.cc), and the native tests a record of the console's
/// lines (fakes/line_record.cc).
void WriteLinePart(const Piece& piece, const wchar_t* part, bool begins,
                   bool ends);

/// What a console writes in front of a piece's first part: two blanks
/// where it is indented.
inline const wchar_t* ConsoleLead(const Piece& piece) {
  return piece.indented ? L"  " : L"";
}

#endif  // ZARVO_RELEASE_CORE_LINE_H_
