// Asks Windows (or Wine) one fact of testing/call_facts.txt and prints the
// answer as the table writes it, so that the table is held to the platform
// it describes, as the two models of it are. Built with the launcher's
// manifest, so that it runs in the code page the launcher runs in; run as
// C:\zarvo\notepad.exe, the launcher's own name, among the table's files.
//
//   fact_asker.exe FACT ARGUMENT
//
// ARGUMENT as the table writes it, <XX> the byte XX. Ends with 0, or with 1
// when it knows no such fact.

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>

#include <string>

namespace {

// |text| with each <XX> as the byte XX.
std::string Bytes(const char* text) {
  std::string bytes;
  for (size_t i = 0; text[i] != '\0'; ++i) {
    if (text[i] == '<' && strlen(text + i) >= 4 && text[i + 3] == '>') {
      bytes += static_cast<char>(
          strtol(std::string(text + i + 1, 2).c_str(), NULL, 16));
      i += 3;
    } else {
      bytes += text[i];
    }
  }
  return bytes;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: fact_asker.exe FACT ARGUMENT\n");
    return 1;
  }
  const std::string fact = argv[1];
  const std::string argument = Bytes(argv[2]);
  static char buffer[780];
  HKEY key = NULL;
  if (fact == "open key") {
    LONG opened = RegOpenKeyExA(HKEY_CURRENT_USER, argument.c_str(), 0,
                                KEY_QUERY_VALUE, &key);
    printf("%ld\n", opened);
  } else if (fact == "read value") {
    RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Zarvo", 0, KEY_QUERY_VALUE,
                  &key);
    DWORD size = sizeof buffer;
    printf("%ld\n", RegQueryValueExA(key, argument.c_str(), NULL, NULL,
                                     reinterpret_cast<BYTE*>(buffer), &size));
  } else if (fact == "own name in") {
    DWORD size = static_cast<DWORD>(atoi(argument.c_str()));
    DWORD result = GetModuleFileNameA(NULL, buffer, size);
    printf("%lu %.*s\n", result, static_cast<int>(size),
           size == 0 ? "" : buffer);
  } else if (fact == "characters") {
    printf("%d\n",
           MultiByteToWideChar(CP_ACP, 0, argument.c_str(), -1, NULL, 0));
  } else if (fact == "attributes") {
    DWORD attributes = GetFileAttributesA(argument.c_str());
    printf("%s\n", attributes == INVALID_FILE_ATTRIBUTES          ? "none"
                   : (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? "folder"
                                                                  : "file");
  } else if (fact == "search") {
    DWORD found = SearchPathA(NULL, argument.c_str(), ".exe", sizeof buffer,
                              buffer, NULL);
    printf("%s\n", found == 0 || found >= sizeof buffer ? "none" : buffer);
  } else if (fact == "identity") {
    HANDLE file =
        CreateFileA(argument.c_str(), FILE_READ_ATTRIBUTES,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    NULL, OPEN_EXISTING, 0, NULL);
    BY_HANDLE_FILE_INFORMATION information;
    if (file == INVALID_HANDLE_VALUE ||
        !GetFileInformationByHandle(file, &information))
      printf("none\n");
    else
      printf("%lX %lX %lX\n", information.dwVolumeSerialNumber,
             information.nFileIndexHigh, information.nFileIndexLow);
    if (file != INVALID_HANDLE_VALUE)
      CloseHandle(file);
  } else if (fact == "environment") {
    printf("%lu\n", GetEnvironmentVariableA("ZARVO_LAUNCHERS", buffer,
                                            atoi(argument.c_str())));
  } else {
    fprintf(stderr, "no such fact: %s\n", fact.c_str());
    return 1;
  }
  if (key != NULL)
    RegCloseKey(key);
  return 0;
}
