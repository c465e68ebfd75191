/* The set-up window's dialog and controls (setup.rc, setup_main.cc). */
#ifndef ZARVO_RELEASE_SETUP_SETUP_IDS_H_
#define ZARVO_RELEASE_SETUP_SETUP_IDS_H_

#define IDD_SETUP 100

/* The rows, one for each thing the window looks at, in a list, each item its
   state icon and sentence (its state in words, for a screen reader), its
   data its row; and beside each its one button, IDC_ROW_BUTTON + row. The
   rows of a road that can't be told, and of all being well, have no
   button. */
#define IDC_ROWS 1100
#define IDC_ROW_BUTTON 1140
#define ROW_EDITOR 0
#define ROW_PLACES 1
#define ROW_ALIAS 2
#define ROW_DEBUGGER 3
#define ROW_UNTOLD 4
#define ROW_TEXT_FILES 5
#define ROW_FEATURE 6
#define ROW_ALL_WELL 7
#define ROW_COUNT 8

/* The editor's switches, under the rows. */
#define IDC_SWITCHES_LABEL 1200
#define IDC_SWITCHES 1201
#define IDC_STORE_SWITCHES 1202

/* The check at sign-in, under the rows. */
#define IDC_SIGN_IN 1210

/* The selected row's details, the line at the foot, and Take out beside
   Close. */
#define IDC_DETAILS_LABEL 1300
#define IDC_DETAILS 1301
#define IDC_STATUS 1302
#define IDC_TAKE_OUT 1303

#endif /* ZARVO_RELEASE_SETUP_SETUP_IDS_H_ */
