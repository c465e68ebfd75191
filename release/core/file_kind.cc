#include "release/core/file_kind.h"

FileKind KindOfFile(const FileFacts& facts) {
  if (facts.with_launcher && !facts.launcher_named)
    return kUnknownFile;
  switch (facts.look) {
    case kLookNothing:
      return kNoFile;
    case kLookFolder:
      return kFolder;
    case kLookUnreadable:
      return kUnknownFile;
    case kLookFile:
      break;
  }
  if (facts.with_launcher && facts.same_bytes)
    return kThisLauncher;
  if (facts.named_as_launcher)
    return kAnotherLauncher;
  // Unread, a file may be anything.
  return facts.readable ? kAnotherFile : kUnknownFile;
}
