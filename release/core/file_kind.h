#ifndef ZARVO_RELEASE_CORE_FILE_KIND_H_
#define ZARVO_RELEASE_CORE_FILE_KIND_H_

/// What a file is, told apart from this launcher's own file: decided here
/// from what Windows tells of it, which files.h's ClassifyFile asks.

enum FileKind {
  kNoFile = 0,
  kThisLauncher = 1,     ///< the launcher's bytes
  kAnotherLauncher = 2,  ///< this project's launcher by its version block
  kAnotherFile = 3,      ///< any other file
  kUnknownFile = 4,      ///< can't be read, or the launcher is no launcher
  kFolder = 5,
  kFileKindCount = 6,  ///< how many kinds there are
};

/// Whether |kind| is a launcher of this project, of any version.
inline bool IsAnyLauncher(FileKind kind) {
  return kind == kThisLauncher || kind == kAnotherLauncher;
}

/// What a name leads to, by its attributes.
enum FileLook {
  kLookNothing,     ///< no file, and no folder on the way to it
  kLookFolder,
  kLookFile,
  kLookUnreadable,  ///< its attributes can't be read
};

/// What Windows tells of a file and of the launcher it is told apart from.
struct FileFacts {
  bool with_launcher;        ///< whether it is told apart from a launcher
  bool launcher_named;       ///< that launcher's version block names this
                             ///< project's launcher
  FileLook look;
  bool same_bytes;           ///< it holds the launcher's bytes
  bool named_as_launcher;    ///< its version block names this project's
                             ///< launcher
  bool readable;             ///< it can be opened to be read
};

/// What a file of |facts| is: a launcher to tell apart from that is no
/// launcher makes every file one that can't be told; then nothing, a
/// folder, or what can't be read; then this launcher by its bytes, another
/// by its version block, and any other file that can be read. A fact that
/// this order does not come to need not be asked of Windows.
FileKind KindOfFile(const FileFacts& facts);

#endif  // ZARVO_RELEASE_CORE_FILE_KIND_H_
