// Reads a program's version block through Windows' own version API, as
// Explorer's Details tab does, for the end-to-end tests.
//
//   version_reader.exe FILE
//
// Prints "translation LLLL CCCC" for each language and code page the block
// lists, "fixed file version A.B.C.D", and then, for the first translation,
// "KEY: VALUE" for each of the usual string keys that it holds, in UTF-8.
// Ends with 0, or with 1 when the file has no version block.

#include <stdio.h>
#include <windows.h>

#include <vector>

namespace {

void PrintUtf8(const wchar_t* text) {
  char utf8[1024];
  if (WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8, sizeof utf8, NULL,
                          NULL) == 0)
    lstrcpyA(utf8, "<not convertible>");
  fputs(utf8, stdout);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: version_reader.exe FILE\n");
    return 1;
  }
  DWORD handle = 0;
  DWORD size = GetFileVersionInfoSizeW(argv[1], &handle);
  if (size == 0) {
    printf("no version block: error %lu\n", GetLastError());
    return 1;
  }
  std::vector<char> block(size);
  if (!GetFileVersionInfoW(argv[1], 0, size, block.data())) {
    printf("cannot read the version block: error %lu\n", GetLastError());
    return 1;
  }

  struct Translation {
    WORD language;
    WORD code_page;
  }* translations = NULL;
  UINT length = 0;
  if (!VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation",
                      reinterpret_cast<void**>(&translations), &length) ||
      length < sizeof *translations) {
    printf("no translation\n");
    return 1;
  }
  for (UINT i = 0; i < length / sizeof *translations; ++i)
    printf("translation %04x %04x\n", translations[i].language,
           translations[i].code_page);

  VS_FIXEDFILEINFO* fixed = NULL;
  if (VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed),
                     &length) &&
      length >= sizeof *fixed)
    printf("fixed file version %lu.%lu.%lu.%lu\n",
           HIWORD(fixed->dwFileVersionMS), LOWORD(fixed->dwFileVersionMS),
           HIWORD(fixed->dwFileVersionLS), LOWORD(fixed->dwFileVersionLS));

  static const wchar_t* const kKeys[] = {
      L"Comments",         L"CompanyName",  L"FileDescription",
      L"FileVersion",      L"InternalName", L"LegalCopyright",
      L"OriginalFilename", L"ProductName",  L"ProductVersion"};
  for (const wchar_t* key : kKeys) {
    wchar_t query[128];
    wsprintfW(query, L"\\StringFileInfo\\%04x%04x\\%s",
              translations[0].language, translations[0].code_page, key);
    wchar_t* value = NULL;
    if (!VerQueryValueW(block.data(), query, reinterpret_cast<void**>(&value),
                        &length))
      continue;
    PrintUtf8(key);
    fputs(": ", stdout);
    PrintUtf8(value);
    fputs("\n", stdout);
  }
  return 0;
}
