#ifndef ZARVO_RELEASE_CORE_SHOWN_TEXT_H_
#define ZARVO_RELEASE_CORE_SHOWN_TEXT_H_

/// How text read from outside (a path, a registry value, what another
/// program wrote) is shown, in every face the release has (a console, the
/// set-up window, its pipe): each letter as it stands, but for one that
/// works rather than shows, which is shown as its number, <U+202E>: a
/// control character (C0, DEL, C1), which no path holds but a value may,
/// and every format character (Unicode's category Cf: the marks that turn
/// text right to left, joiners, the byte order mark...), so that nothing
/// read ends a line, passes for a line of the release's own, or reads as
/// other text than it is. A pair of UTF-16 surrogates is one letter; a
/// half of one is shown as its number.

/// Whether the letter |code| (a Unicode code point) is shown as it stands.
bool ShownAsItStands(unsigned long code);

/// Room for a letter as shown.
const int kShownLetterSize = 12;

/// Shows the letter at |text|, of which |count| units are left, into
/// |shown|, a buffer of kShownLetterSize units, |*shown_length| of them;
/// gives how many units of |text| the letter is.
int ShowLetter(const wchar_t* text, int count, wchar_t* shown,
               int* shown_length);

/// Appends the |count| UTF-16 units of |text| as shown to the text of
/// |*length| units in |buffer|, a buffer of |size| units; a letter that
/// does not fit whole is left out with all behind it. Returns whether all
/// of it fit.
bool AppendShown(wchar_t* buffer, int size, int* length, const wchar_t* text,
                 int count);

#endif  // ZARVO_RELEASE_CORE_SHOWN_TEXT_H_
