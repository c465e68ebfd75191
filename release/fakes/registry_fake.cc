#include "release/fakes/registry_fake.h"

#include "release/fakes/files_fake.h"
#include "release/fakes/line_record.h"

namespace {

FakeRegistry g_registry;
// What the last read of a text gave, as Windows' buffer holds it.
std::wstring g_text;

// Records |read|; true when it is the one to fail.
bool Read(const std::string& read) {
  g_registry.reads.push_back(read);
  return static_cast<int>(g_registry.reads.size()) == g_registry.failing_read;
}

}  // namespace

FakeValue FakeNumber(unsigned long long number) {
  return {kValueNumber, number, L""};
}

FakeValue FakeText(const std::wstring& text) { return {kValueText, 0, text}; }

FakeValue FakeUnreadable() { return {kValueUnreadable, 0, L""}; }

FakeRegistry& ResetFakeRegistry() {
  g_registry = FakeRegistry();
  return g_registry;
}

FakeRegistry& GetFakeRegistry() { return g_registry; }

ValueRead ReadStartOption(const wchar_t* subkey, const wchar_t* name,
                          RegistryValue* value) {
  if (Read("ReadStartOption(" + (subkey == NULL ? "NULL" : Narrow(subkey)) +
           ", " + Narrow(name) + ")") ||
      g_registry.unreadable)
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
  const FakeValue& fake = found->second;
  if (fake.kind == kValueText) {
    if (fake.text.size() > static_cast<size_t>(kLongestText))
      return kValueUnreadable;
    g_text = fake.text.substr(0, fake.text.find(L'\0'));
    value->text = g_text.c_str();
    value->length = static_cast<int>(g_text.size());
  }
  value->number = fake.number;
  return fake.kind;
}

SubkeyRead StartOptionSubkey(int index, wchar_t* name) {
  if (Read("StartOptionSubkey(" + std::to_string(index) + ")") ||
      g_registry.unreadable)
    return kSubkeysUnreadable;
  if (!g_registry.key_exists ||
      index >= static_cast<int>(g_registry.subkeys.size()))
    return kNoMoreSubkeys;
  // As Windows lists them: no name has more than 255 characters.
  const std::wstring& subkey = g_registry.subkeys[index].first;
  if (subkey.size() >= static_cast<size_t>(kKeyNameSize))
    return kSubkeysUnreadable;
  name[subkey.copy(name, kKeyNameSize - 1)] = L'\0';
  return kSubkeyFound;
}

AliasState NotepadAppAlias() {
  return Read("NotepadAppAlias()") ? kAliasUnknown : g_registry.alias;
}

OpenerKind TextFileOpener(wchar_t* name) {
  name[0] = L'\0';
  if (Read("TextFileOpener()"))
    return kOpenerUnknown;
  const std::wstring& opener = g_registry.opener_name;
  if (opener.size() >= static_cast<size_t>(kOpenerNameSize))
    return kOpenerUnknown;
  name[opener.copy(name, kOpenerNameSize - 1)] = L'\0';
  return g_registry.opener;
}

NoOpenWithState NotepadNoOpenWith() {
  return Read("NotepadNoOpenWith()") ? kOfferUnknown : g_registry.no_open_with;
}

TextNewState TextFileNewEntry() {
  if (Read("TextFileNewEntry()"))
    return kTextNewUnknown;
  return g_registry.text_new || FakeAppKeyHasValues(kTextNewKey)
             ? kTextNewThere
             : kTextNewMissing;
}
