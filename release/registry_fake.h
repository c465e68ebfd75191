#ifndef ZARVO_RELEASE_REGISTRY_FAKE_H_
#define ZARVO_RELEASE_REGISTRY_FAKE_H_

#include <map>
#include <string>
#include <vector>

#include "release/registry.h"

/// A value of the fake's key: a number or a text, or of another type.
struct FakeValue {
  ValueRead kind;
  unsigned long long number;
  std::wstring text;
};

FakeValue FakeNumber(unsigned long long number);
FakeValue FakeText(const std::wstring& text);

/// The start options' key in memory, for the tests of roads.cc, behind
/// registry.h: its values and its subkeys' values, whether the Notepad
/// app's alias is on, and what opens a .txt file. Subkeys are listed in the
/// order they were made, as a real key lists them in any order.
struct FakeRegistry {
  bool key_exists = false;
  std::map<std::wstring, FakeValue> values;
  std::vector<std::pair<std::wstring, std::map<std::wstring, FakeValue>>>
      subkeys;
  /// The key, or the list of its subkeys, can't be read.
  bool unreadable = false;
  AliasState alias = kAliasOff;
  OpenerKind opener = kOpenerNone;
  std::wstring opener_name;
  /// Every read, in order, so that a test sees that nothing was written.
  std::vector<std::string> reads;
};

/// Resets the fake to no key, no alias and nothing that opens a .txt file.
FakeRegistry& ResetFakeRegistry();

#endif  // ZARVO_RELEASE_REGISTRY_FAKE_H_
