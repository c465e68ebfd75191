#include "release/setup/run_rules.h"

#include "release/core/arguments.h"
#include "release/core/run_pipe.h"
#include "release/core/wide.h"

const wchar_t* RunVerb(bool administrator) {
  return administrator ? NULL : L"runas";
}

const wchar_t* PipeSecurity(bool administrator) {
  return administrator ? NULL : L"D:P(A;;GA;;;BA)(A;;GA;;;SY)";
}

void FormPipeName(const unsigned char* bits, wchar_t* name) {
  int length = 0;
  name[0] = L'\0';
  AppendWithin(name, kPipeNameSize, &length, kRunPipePrefix);
  for (int i = 0; i < kPipeBits; ++i) {
    const wchar_t hex[3] = {L"0123456789abcdef"[bits[i] >> 4],
                            L"0123456789abcdef"[bits[i] & 0xF], L'\0'};
    AppendWithin(name, kPipeNameSize, &length, hex);
  }
}

bool FormRunParameters(const RunAsked& asked, const wchar_t* pipe,
                       wchar_t* parameters, int size) {
  int length = 0;
  parameters[0] = L'\0';
  bool fits = true;
  if (asked.install) {
    fits = AppendWithin(parameters, size, &length, L"install ") &&
           AppendArgument(parameters, size, &length, asked.launcher) &&
           AppendWithin(parameters, size, &length, L" ");
  } else {
    fits = AppendWithin(parameters, size, &length, L"uninstall ");
  }
  fits = fits && AppendWithin(parameters, size, &length, pipe);
  // The check at sign-in as the box says, and this user's editor, for the
  // users who choose none: the run may have another user's rights.
  if (asked.install) {
    fits = fits && AppendWithin(parameters, size, &length,
                                asked.sign_in ? L" signin" : L" nosignin");
    if (asked.editor != NULL)
      fits = fits && AppendWithin(parameters, size, &length, L" ") &&
             AppendArgument(parameters, size, &length, asked.editor);
  }
  return fits;
}

bool ClientBelieved(bool told, unsigned long client, unsigned long started) {
  return told && client == started;
}

bool KeepRunBytes(char* bytes, int* length, int size, const char* chunk,
                  int count) {
  for (int i = 0; i < count; ++i) {
    if (*length >= size)
      return false;
    bytes[(*length)++] = chunk[i];
  }
  return true;
}

bool CountOutcome(bool* known, int count, int place) {
  if (place < 0 || place >= count || known[place])
    return false;
  known[place] = true;
  return true;
}

RunVerdict JudgeRun(unsigned long code, bool impostor, int outcomes,
                    int count) {
  if (impostor)
    return kRunImpostor;
  if (code != 0 && code != 1)
    return kRunCutShort;
  if (outcomes < count)
    return kRunSaidTooLittle;
  return kRunTaken;
}

bool RunDone(RunVerdict verdict, unsigned long code) {
  return verdict == kRunTaken && code == 0;
}
