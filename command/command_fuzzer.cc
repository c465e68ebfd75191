// A libFuzzer target for the command-line logic: arbitrary raw command lines,
// editor paths, tails and buffer sizes, Notepad's switches in front of the
// file, and the names Windows tries as the program of such a command line.
// Built with AddressSanitizer, every buffer is allocated at exactly the size
// the code is told, so a byte written past it stops the run.
//
// Input: two bytes choose the buffer size and whether the path names a file,
// one byte the path's length, then the path's bytes, then the raw command
// line.

#include <ctype.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "command/command.h"

#define CHECK(condition)                                               \
  do {                                                                 \
    if (!(condition)) {                                                \
      fprintf(stderr, "%s:%d: CHECK failed: %s\n", __FILE__, __LINE__, \
              #condition);                                             \
      abort();                                                         \
    }                                                                  \
  } while (0)

namespace {

const unsigned char kUnwritten = 0xA5;

// Returns the tail that ExtractArgumentTail took off |line|.
std::string CheckExtractArgumentTail(const std::string& line) {
  std::vector<char> buffer(line.begin(), line.end());
  buffer.push_back('\0');
  char* start = buffer.data();
  char* tail = ExtractArgumentTail(start);

  // The tail is a suffix of the line, and the line is left as it was.
  CHECK(tail >= start && tail <= start + line.size());
  CHECK(std::string(start) == line);

  // What lies in front of the tail: the program's name, then blanks only.
  size_t name_end;
  if (line[0] == '"') {
    size_t closing = line.find('"', 1);
    if (closing == std::string::npos) {
      CHECK(tail == start);
      return tail;
    }
    name_end = closing + 1;
  } else {
    name_end = line.find(' ');
    if (name_end == std::string::npos)
      name_end = line.size();
  }
  size_t tail_start = tail - start;
  CHECK(tail_start >= name_end);
  for (size_t i = name_end; i < tail_start; ++i)
    CHECK(line[i] == ' ');
  CHECK(*tail != ' ');
  return tail;
}

// The quoting rule: a quote in front unless the tail begins with one, a quote
// behind unless it ends with one, and nothing at all for an empty tail.
std::string Quoted(const std::string& tail) {
  if (tail.empty())
    return tail;
  std::string quoted = tail;
  if (tail.front() != '"')
    quoted.insert(quoted.begin(), '"');
  if (tail.back() != '"')
    quoted.push_back('"');
  return quoted;
}

// Notepad's switches, written out plainly: behind /a, /w or /p, in any
// letters and with a blank or a tab behind, the rest behind the blanks and
// tabs; behind /pt the next argument; a switch with nothing behind it, or
// anything else, leaves the tail whole.
std::string FileNamed(const std::string& tail) {
  std::string head = tail.substr(0, 4);
  for (char& letter : head)
    letter = static_cast<char>(tolower(static_cast<unsigned char>(letter)));
  for (const std::string word : {"/a", "/w", "/p", "/pt"}) {
    if (head.compare(0, word.size(), word) != 0 || tail.size() <= word.size() ||
        (tail[word.size()] != ' ' && tail[word.size()] != '\t'))
      continue;
    size_t start = tail.find_first_not_of(" \t", word.size());
    if (start == std::string::npos)
      return tail;
    std::string rest = tail.substr(start);
    if (word != "/pt")
      return rest;
    if (rest[0] == '"') {
      size_t closing = rest.find('"', 1);
      return closing == std::string::npos ? rest : rest.substr(0, closing + 1);
    }
    return rest.substr(0, rest.find_first_of(" \t"));
  }
  return tail;
}

void CheckFindFileInTail(const std::string& tail) {
  size_t length = 0;
  const char* file = FindFileInTail(tail.c_str(), &length);
  // A part of the tail, as the model finds it.
  CHECK(file >= tail.c_str() && file + length <= tail.c_str() + tail.size());
  CHECK(std::string(file, length) == FileNamed(tail));
}

void CheckQuoteArgumentTail(const std::string& tail, size_t size) {
  unsigned char* quoted = static_cast<unsigned char*>(malloc(size));
  memset(quoted, kUnwritten, size);
  bool fits = QuoteArgumentTail(tail.data(), tail.size(),
                                reinterpret_cast<char*>(quoted), size);

  std::string expected = Quoted(tail);
  CHECK(fits == (expected.size() < size));
  for (size_t i = 0; i < size; ++i) {
    if (!fits)
      CHECK(quoted[i] == kUnwritten);
    else if (i < expected.size())
      CHECK(quoted[i] == static_cast<unsigned char>(expected[i]));
    else if (i == expected.size())
      CHECK(quoted[i] == '\0');
    else
      CHECK(quoted[i] == kUnwritten);
  }
  free(quoted);
}

// A buffer of exactly |size| bytes that |path| fills from the start, with a
// NUL behind it when there is room; the rest is marked unwritten.
unsigned char* BufferHolding(const std::string& path, size_t size) {
  unsigned char* buffer = static_cast<unsigned char*>(malloc(size));
  memset(buffer, kUnwritten, size);
  memcpy(buffer, path.data(), path.size());
  if (path.size() < size)
    buffer[path.size()] = '\0';
  return buffer;
}

void CheckBuildEditorCommand(const std::string& path, size_t size,
                             const std::string& tail) {
  unsigned char* command = BufferHolding(path, size);
  std::vector<unsigned char> before(command, command + size);

  bool built =
      BuildEditorCommand(reinterpret_cast<char*>(command), size, tail.c_str());

  size_t path_length = strnlen(path.c_str(), size);
  bool path_ended = path_length < size;
  std::string file = FileNamed(tail);
  std::string quoted = Quoted(file);
  size_t length = path_length + (tail.empty() ? 0 : 1 + quoted.size());
  bool fits = path_ended && length < size;
  CHECK(built == fits);
  if (!built) {
    // Refused: not one byte changed.
    CHECK(memcmp(command, before.data(), size) == 0);
    free(command);
    return;
  }

  // The command begins with the path, unchanged.
  CHECK(memcmp(command, before.data(), path_length) == 0);
  if (!tail.empty()) {
    // Then one blank and the quoted file: the file whole and unchanged, with
    // the quotes the rule asks for around it.
    const unsigned char* after_path = command + path_length;
    CHECK(after_path[0] == ' ');
    bool front = file.front() != '"';
    bool back = file.back() != '"';
    CHECK(!front || after_path[1] == '"');
    CHECK(memcmp(after_path + 1 + front, file.data(), file.size()) == 0);
    CHECK(!back || after_path[1 + front + file.size()] == '"');
  }
  // Ended by a NUL, and nothing written behind it.
  CHECK(command[length] == '\0');
  CHECK(memcmp(command + length + 1, before.data() + length + 1,
               size - length - 1) == 0);
  free(command);
}

// What the file system answers, and how often it was asked.
bool g_names_file;
int g_asked;

bool NamesFile(const char*) {
  ++g_asked;
  return g_names_file;
}

void CheckQuoteEditorPath(const std::string& path, size_t size) {
  unsigned char* command = BufferHolding(path, size);
  std::vector<unsigned char> before(command, command + size);

  g_asked = 0;
  bool done =
      QuoteEditorPath(reinterpret_cast<char*>(command), size, NamesFile);

  size_t path_length = strnlen(path.c_str(), size);
  std::string stored = path.substr(0, path_length);
  bool path_ended = path_length < size;
  bool may_quote = path_ended &&
                   stored.find_first_of(" \t") != std::string::npos &&
                   stored[0] != '"';
  // Only a path that might be quoted is asked about, and only once.
  CHECK(g_asked == (may_quote ? 1 : 0));
  bool quote = may_quote && g_names_file;
  CHECK(done == (path_ended && (!quote || path_length + 2 < size)));
  if (!done || !quote) {
    CHECK(memcmp(command, before.data(), size) == 0);
    free(command);
    return;
  }
  // The path whole between two quotes, a NUL, and nothing written behind.
  std::string quoted = '"' + stored + '"';
  CHECK(memcmp(command, quoted.data(), quoted.size()) == 0);
  CHECK(command[quoted.size()] == '\0');
  CHECK(memcmp(command + quoted.size() + 1, before.data() + quoted.size() + 1,
               size - quoted.size() - 1) == 0);
  free(command);
}

// Windows' rule, written out plainly: the names it tries as the program of
// |command|, blanks at their ends dropped.
std::vector<std::string> ProgramNames(const std::string& command) {
  std::vector<std::string> names;
  auto add = [&names](std::string name) {
    while (!name.empty() && name.back() == ' ')
      name.pop_back();
    names.push_back(name);
  };
  if (!command.empty() && command[0] == '"') {
    add(command.substr(1, command.find('"', 1) - 1));
    return names;
  }
  for (size_t i = 0; i < command.size(); ++i) {
    if (command[i] == ' ' || command[i] == '\t')
      add(command.substr(0, i));
  }
  add(command);
  return names;
}

void CheckNextProgramName(const std::string& command, size_t size) {
  std::vector<std::string> expected = ProgramNames(command);
  unsigned char* name = static_cast<unsigned char*>(malloc(size));
  size_t head_end = 0;
  for (size_t i = 0;; ++i) {
    memset(name, kUnwritten, size);
    size_t before = head_end;
    bool given = NextProgramName(command.c_str(), &head_end,
                                 reinterpret_cast<char*>(name), size);
    // Each name in turn, until one does not fit: then nothing is written.
    bool fits = i < expected.size() && expected[i].size() < size;
    CHECK(given == fits);
    if (!given) {
      CHECK(head_end == before);
      for (size_t j = 0; j < size; ++j)
        CHECK(name[j] == kUnwritten);
      break;
    }
    CHECK(memcmp(name, expected[i].c_str(), expected[i].size() + 1) == 0);
    for (size_t j = expected[i].size() + 1; j < size; ++j)
      CHECK(name[j] == kUnwritten);
  }
  free(name);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3)
    return 0;
  // Sizes from 1 up, small ones most often, where the edges are.
  size_t buffer_size = 1 + (data[0] | data[1] << 8) % 1024;
  g_names_file = data[1] & 0x80;
  size_t path_bytes = data[2] % (buffer_size + 1);
  data += 3;
  size -= 3;
  if (path_bytes > size)
    path_bytes = size;
  std::string path(reinterpret_cast<const char*>(data), path_bytes);
  std::string rest(reinterpret_cast<const char*>(data + path_bytes),
                   size - path_bytes);
  // A raw command line ends at its first NUL.
  std::string line = rest.substr(0, rest.find('\0'));

  std::string tail = CheckExtractArgumentTail(line);
  CheckFindFileInTail(tail);
  CheckFindFileInTail(line);
  CheckQuoteArgumentTail(tail, buffer_size);
  CheckQuoteArgumentTail(line, buffer_size);
  CheckBuildEditorCommand(path, buffer_size, tail);
  CheckBuildEditorCommand(path, buffer_size, line);
  CheckQuoteEditorPath(path, buffer_size);
  CheckNextProgramName(line, buffer_size);
  return 0;
}
