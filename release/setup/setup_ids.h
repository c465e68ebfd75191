/* The set-up window's dialog and controls (setup.rc, setup_main.cc). */
#ifndef ZARVO_RELEASE_SETUP_SETUP_IDS_H_
#define ZARVO_RELEASE_SETUP_SETUP_IDS_H_

#define IDD_SETUP 100

#define IDC_EDITOR_LABEL 1000
#define IDC_EDITOR 1001
#define IDC_CHOOSE 1002
#define IDC_PLACES_LABEL 1010
#define IDC_PLACES 1011
#define IDC_INSTALL 1012
#define IDC_UNINSTALL 1013
#define IDC_PLACES_NOTE 1014
#define IDC_RUN_LABEL 1015
#define IDC_RUN 1016
#define IDC_ROADS_GROUP 1020
#define IDC_ALL_WELL 1021
#define IDC_STATUS 1022

/* The rows of the Windows 11 group, each a label, a text and a button:
   IDC_ROW_LABEL + row, IDC_ROW_TEXT + row, IDC_ROW_BUTTON + row. The row
   of the Notepad app has a second button, ROW_APP's, and no label or
   text; the row of a road that can't be told has no button. */
#define IDC_ROW_LABEL 1100
#define IDC_ROW_TEXT 1110
#define IDC_ROW_BUTTON 1120
#define ROW_ALIAS 0
#define ROW_APP 1
#define ROW_DEBUGGER 2
#define ROW_UNTOLD 3
#define ROW_TEXT_FILES 4
#define ROW_FEATURE 5
#define ROW_COUNT 6

#endif /* ZARVO_RELEASE_SETUP_SETUP_IDS_H_ */
