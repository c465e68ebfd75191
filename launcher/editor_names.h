#ifndef ZARVO_LAUNCHER_EDITOR_NAMES_H_
#define ZARVO_LAUNCHER_EDITOR_NAMES_H_

/// Where the editor's path is stored: a key of HKEY_CURRENT_USER, and its
/// value there. Narrow, as the launcher reads them; the release's wide
/// names are made from these (L"" in front).
#define ZARVO_EDITOR_KEY "Software\\Zarvo"
#define ZARVO_EDITOR_VALUE "ZarvoPath"

#endif  // ZARVO_LAUNCHER_EDITOR_NAMES_H_
