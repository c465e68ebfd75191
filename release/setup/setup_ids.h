/* The set-up window's dialog and controls (setup.rc, setup_main.cc). */
#ifndef ZARVO_RELEASE_SETUP_SETUP_IDS_H_
#define ZARVO_RELEASE_SETUP_SETUP_IDS_H_

#define IDD_SETUP 100

/* The rows, one for each thing the window looks at, each a state icon, a
   sentence to select it by (a radio button), and its one button:
   IDC_ROW_ICON + row, IDC_ROW_TEXT + row, IDC_ROW_BUTTON + row. The rows of
   a road that can't be told, and of all being well, have no button. */
#define IDC_ROW_ICON 1100
#define IDC_ROW_TEXT 1120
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

/* The editor's switches, under its row. */
#define IDC_SWITCHES_LABEL 1200
#define IDC_SWITCHES 1201
#define IDC_STORE_SWITCHES 1202

/* The check at sign-in, under the rows. */
#define IDC_SIGN_IN 1210

/* The selected row's details, and the line at the foot. */
#define IDC_DETAILS_LABEL 1300
#define IDC_DETAILS 1301
#define IDC_STATUS 1302

#endif /* ZARVO_RELEASE_SETUP_SETUP_IDS_H_ */
