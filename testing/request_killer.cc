// request_killer: runs a Wine program, stopping its first thread at each
// write and writev, as a tracer; logs each call; and, asked to, kills the
// program on entering its Kth changing step, so that Wine's server has done
// every step before it and none after.
//
//   request_killer LOG KILL_AT MARKER FIRST CREATE_FILE CREATE_KEY
//                  DELETE_KEY CHANGING -- COMMAND...
//
// A Wine thread asks its server for every change of a file or a key by one
// write (or writev) of its request pipe: a header of 64 bytes, the
// request's number first, its data after. FIRST is the number of a
// process's first request (init_first_thread), whose pipe is the thread's
// request pipe from then on; a write of any other descriptor writes bytes
// to a file. The changing steps, counted from 1, begin at the first call
// whose bytes spell MARKER in UTF-16 (what the program asks once its own
// code changes something), and are:
//   - the requests whose numbers CHANGING lists, by commas;
//   - among them CREATE_FILE only where it may write: a disposition other
//     than FILE_OPEN, an access that writes, or delete-on-close;
//   - CREATE_KEY once for the same data, until a DELETE_KEY: asked again,
//     it opens the key it made;
//   - the first write of bytes after each file's creation, when the file
//     is still empty.
// KILL_AT 0 kills nothing. Only the first thread is traced, and no process
// that the program starts. Each line of LOG is one call:
//   write|writev FD REQUEST STEP ENDED HEX
// REQUEST the request's number or -1 for bytes, STEP the changing step's
// number or 0, ENDED 0 for the call the kill came at, else 1, HEX the
// call's first bytes. Ends with the program's exit code, or 128 and the
// signal that ended it.

#include <errno.h>
#include <linux/audit.h>
#include <signal.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ptrace.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>
#include <string>
#include <vector>

namespace {

const size_t kHeaderSize = 64;
// The bytes of a call that are logged and compared: a key's path, a
// value's data, the first bytes of a file's.
const size_t kBytesKept = 4096;
const uint32_t kFileOpen = 1;
// FILE_WRITE_DATA, FILE_APPEND_DATA, FILE_WRITE_EA, FILE_WRITE_ATTRIBUTES,
// DELETE, WRITE_DAC, WRITE_OWNER, GENERIC_WRITE, GENERIC_ALL.
const uint32_t kWritingAccess = 0x0002 | 0x0004 | 0x0010 | 0x0100 | 0x00010000 |
                                0x00040000 | 0x00080000 | 0x40000000 |
                                0x10000000;
const uint32_t kDeleteOnClose = 0x00001000;

struct Asked {
  const char* log;
  long kill_at;
  std::string marker;  // UTF-16LE
  long first, create_file, create_key, delete_key;
  std::set<long> changing;
};

struct Traced {
  int pipe = -1;
  bool begun = false;
  bool created = false;
  long step = 0;
  std::set<std::string> keys;
};

bool ReadChild(pid_t child, uint64_t address, void* into, size_t size) {
  iovec local = {into, size};
  iovec remote = {reinterpret_cast<void*>(address), size};
  return process_vm_readv(child, &local, 1, &remote, 1, 0) ==
         static_cast<ssize_t>(size);
}

// The bytes a write or writev is about to write, up to kBytesKept.
std::string CallBytes(pid_t child, bool wide, bool vectored,
                      const uint64_t* args) {
  std::string bytes;
  std::vector<std::pair<uint64_t, uint64_t>> parts;
  if (!vectored) {
    parts.push_back({args[1], args[2]});
  } else {
    for (uint64_t i = 0; i < args[2] && i < 64; ++i) {
      uint64_t base = 0, length = 0;
      if (wide) {
        uint64_t vector[2];
        if (!ReadChild(child, args[1] + i * 16, vector, sizeof vector))
          break;
        base = vector[0];
        length = vector[1];
      } else {
        uint32_t vector[2];
        if (!ReadChild(child, args[1] + i * 8, vector, sizeof vector))
          break;
        base = vector[0];
        length = vector[1];
      }
      parts.push_back({base, length});
    }
  }
  for (const auto& part : parts) {
    size_t room = kBytesKept - bytes.size();
    size_t size = part.second < room ? part.second : room;
    std::string read(size, '\0');
    if (size > 0 && !ReadChild(child, part.first, &read[0], size))
      break;
    bytes += read;
    if (bytes.size() == kBytesKept)
      break;
  }
  return bytes;
}

uint32_t Field(const std::string& bytes, size_t offset) {
  uint32_t value = 0;
  if (bytes.size() >= offset + 4)
    memcpy(&value, bytes.data() + offset, 4);
  return value;
}

// Logs the call; gives whether it is the step to kill the program at.
bool Look(const Asked& asked, Traced* traced, bool vectored, int fd,
          const std::string& bytes, FILE* log) {
  long request = -1;
  if (bytes.size() >= kHeaderSize) {
    long number = Field(bytes, 0);
    if (fd == traced->pipe || (traced->pipe < 0 && number == asked.first)) {
      traced->pipe = fd;
      request = number;
    }
  }
  if (!traced->begun && traced->pipe >= 0 && !asked.marker.empty() &&
      bytes.find(asked.marker) != std::string::npos)
    traced->begun = true;
  long step = 0;
  if (traced->begun && request < 0) {
    if (traced->created)
      step = ++traced->step;
    traced->created = false;
  } else if (traced->begun && asked.changing.count(request) != 0) {
    bool counted = true;
    if (request == asked.create_file) {
      uint32_t access = Field(bytes, 12), create = Field(bytes, 20),
               options = Field(bytes, 24);
      counted = create != kFileOpen || (access & kWritingAccess) != 0 ||
                (options & kDeleteOnClose) != 0;
      traced->created = traced->created || counted;
    } else if (request == asked.create_key) {
      counted = traced->keys.insert(bytes.substr(kHeaderSize)).second;
    } else if (request == asked.delete_key) {
      traced->keys.clear();
    }
    if (counted)
      step = ++traced->step;
  }
  bool kill = step != 0 && step == asked.kill_at;
  fprintf(log, "%s %d %ld %ld %d ", vectored ? "writev" : "write", fd, request,
          step, kill ? 0 : 1);
  for (unsigned char byte : bytes)
    fprintf(log, "%02x", byte);
  fputc('\n', log);
  return kill;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 11 || strcmp(argv[9], "--") != 0) {
    fprintf(stderr,
            "use: request_killer LOG KILL_AT MARKER FIRST CREATE_FILE "
            "CREATE_KEY DELETE_KEY CHANGING -- COMMAND...\n");
    return 2;
  }
  Asked asked;
  asked.log = argv[1];
  asked.kill_at = strtol(argv[2], NULL, 10);
  for (const char* letter = argv[3]; *letter != '\0'; ++letter) {
    asked.marker += *letter;
    asked.marker += '\0';
  }
  asked.first = strtol(argv[4], NULL, 10);
  asked.create_file = strtol(argv[5], NULL, 10);
  asked.create_key = strtol(argv[6], NULL, 10);
  asked.delete_key = strtol(argv[7], NULL, 10);
  for (char* number = argv[8]; *number != '\0';) {
    char* end = NULL;
    asked.changing.insert(strtol(number, &end, 10));
    if (end == number || (*end != ',' && *end != '\0')) {
      fprintf(stderr, "request_killer: CHANGING is numbers and commas\n");
      return 2;
    }
    number = *end == ',' ? end + 1 : end;
  }
  FILE* log = fopen(asked.log, "w");
  if (log == NULL) {
    perror(asked.log);
    return 2;
  }

  pid_t child = fork();
  if (child < 0) {
    perror("fork");
    return 2;
  }
  if (child == 0) {
    if (ptrace(PTRACE_TRACEME, 0, NULL, NULL) != 0 || raise(SIGSTOP) != 0)
      _exit(126);
    execvp(argv[10], argv + 10);
    _exit(127);
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFSTOPPED(status)) {
    fprintf(stderr, "request_killer: the program did not start\n");
    return 2;
  }
  if (ptrace(PTRACE_SETOPTIONS, child, NULL,
             PTRACE_O_TRACESYSGOOD | PTRACE_O_TRACEEXEC | PTRACE_O_EXITKILL) !=
      0) {
    perror("PTRACE_SETOPTIONS");
    return 2;
  }
  Traced traced;
  int signal_to_pass = 0;
  for (;;) {
    if (ptrace(PTRACE_SYSCALL, child, NULL, signal_to_pass) != 0 &&
        errno != ESRCH) {
      perror("PTRACE_SYSCALL");
      return 2;
    }
    signal_to_pass = 0;
    if (waitpid(child, &status, 0) != child) {
      perror("waitpid");
      return 2;
    }
    if (WIFEXITED(status) || WIFSIGNALED(status))
      break;
    if (!WIFSTOPPED(status))
      continue;
    int stop = WSTOPSIG(status);
    if (stop != (SIGTRAP | 0x80)) {
      // An event's stop passes nothing on; a signal's stop passes it.
      if (status >> 16 == 0)
        signal_to_pass = stop;
      continue;
    }
    __ptrace_syscall_info info;
    if (ptrace(PTRACE_GET_SYSCALL_INFO, child,
               reinterpret_cast<void*>(sizeof info), &info) <= 0 ||
        info.op != PTRACE_SYSCALL_INFO_ENTRY)
      continue;
    bool wide = info.arch == AUDIT_ARCH_X86_64;
    uint64_t number = info.entry.nr;
    bool is_write = wide ? number == 1 : number == 4;
    bool is_writev = wide ? number == 20 : number == 146;
    if (!is_write && !is_writev)
      continue;
    const uint64_t* args = reinterpret_cast<const uint64_t*>(info.entry.args);
    std::string bytes = CallBytes(child, wide, is_writev, args);
    if (Look(asked, &traced, is_writev, static_cast<int>(args[0]), bytes,
             log)) {
      fflush(log);
      // Stopped on entering the call, the thread dies before making it.
      kill(child, SIGKILL);
    }
  }
  fclose(log);
  if (WIFEXITED(status))
    return WEXITSTATUS(status);
  return 128 + WTERMSIG(status);
}
