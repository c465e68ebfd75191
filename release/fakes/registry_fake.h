#ifndef ZARVO_RELEASE_FAKES_REGISTRY_FAKE_H_
#define ZARVO_RELEASE_FAKES_REGISTRY_FAKE_H_

#include <map>
#include <string>
#include <vector>

#include "release/core/registry.h"

/// A value of the fake's key: a number or a text, of another type, or one
/// that can't be read (kValueUnreadable).
struct FakeValue {
  ValueRead kind;
  unsigned long long number;
  std::wstring text;
};

FakeValue FakeNumber(unsigned long long number);
FakeValue FakeText(const std::wstring& text);
FakeValue FakeUnreadable();

/// The start options' key in memory, for the tests of roads.cc, behind
/// registry.h: its values and its subkeys' values, whether the Notepad
/// app's alias is on, what opens a .txt file, and whether Notepad is offered
/// to open one. Subkeys are listed in the order they were made, as a real
/// key lists them in any order. A text is read as Windows reads it: up to
/// its first NUL, and not at all when longer than kLongestText.
struct FakeRegistry {
  bool key_exists = false;
  std::map<std::wstring, FakeValue> values;
  std::vector<std::pair<std::wstring, std::map<std::wstring, FakeValue>>>
      subkeys;
  /// The key can't be opened, for any read.
  bool unreadable = false;
  /// The read numbered so, counted from 1, fails: its value, the list of
  /// subkeys, the alias or the opener can't be told. 0 for none.
  int failing_read = 0;
  AliasState alias = kAliasOff;
  OpenerKind opener = kOpenerNone;
  std::wstring opener_name;
  NoOpenWithState no_open_with = kOfferedToOpen;
  /// Whether .txt has a ShellNew key of another's, as Windows' Notepad
  /// leaves it; the one the app writes is the fake machine's (files_fake.h).
  bool text_new = false;
  /// Every read, in order, so that a test sees that nothing was written.
  std::vector<std::string> reads;
};

/// Resets the fake to no key, no alias, nothing that opens a .txt file and
/// Notepad offered.
FakeRegistry& ResetFakeRegistry();

/// The fake, as the reads see it.
FakeRegistry& GetFakeRegistry();

#endif  // ZARVO_RELEASE_FAKES_REGISTRY_FAKE_H_
