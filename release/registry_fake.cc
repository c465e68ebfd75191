#include "release/registry_fake.h"

#include "release/files_fake.h"

namespace {

FakeRegistry g_registry;

void CopyText(wchar_t* to, const std::wstring& from) {
  std::wstring cut = from.substr(0, kRegistryTextSize - 1);
  for (size_t i = 0; i < cut.size(); ++i)
    to[i] = cut[i];
  to[cut.size()] = L'\0';
}

}  // namespace

FakeValue FakeNumber(unsigned long long number) {
  return {kValueNumber, number, L""};
}

FakeValue FakeText(const std::wstring& text) { return {kValueText, 0, text}; }

FakeRegistry& ResetFakeRegistry() {
  // The object stays the same one, so a reference from an earlier reset sees the emptied key.
  g_registry = FakeRegistry();
  return g_registry;
}

ValueRead ReadStartOption(const wchar_t* subkey, const wchar_t* name,
                          RegistryValue* value) {
  g_registry.reads.push_back("ReadStartOption(" +
                             (subkey == NULL ? "NULL" : Narrow(subkey)) + ", " +
                             Narrow(name) + ")");
  if (g_registry.unreadable)
    return kValueUnreadable;
  if (!g_registry.key_exists)
    return kValueMissing;
  const std::map<std::wstring, FakeValue>* values = &g_registry.values;
  if (subkey != NULL) {
    values = NULL;
    for (const auto& key : g_registry.subkeys) {
      if (key.first == subkey)
        values = &key.second;
    }
    if (values == NULL)
      return kValueMissing;
  }
  auto found = values->find(name);
  if (found == values->end())
    return kValueMissing;
  value->number = found->second.number;
  CopyText(value->text, found->second.text);
  return found->second.kind;
}

SubkeyRead StartOptionSubkey(int index, wchar_t* name) {
  g_registry.reads.push_back("StartOptionSubkey(" + std::to_string(index) +
                             ")");
  if (g_registry.unreadable)
    return kSubkeysUnreadable;
  if (!g_registry.key_exists ||
      index >= static_cast<int>(g_registry.subkeys.size()))
    return kNoMoreSubkeys;
  CopyText(name, g_registry.subkeys[index].first);
  return kSubkeyFound;
}

AliasState NotepadAppAlias() {
  g_registry.reads.push_back("NotepadAppAlias()");
  return g_registry.alias;
}

OpenerKind TextFileOpener(wchar_t* name) {
  g_registry.reads.push_back("TextFileOpener()");
  CopyText(name, g_registry.opener_name);
  return g_registry.opener;
}
