/* The version of the launcher and of the release's programs, which each
   one's version block carries and the release's zip is named by; and the
   names in the launcher's version block that make it this project's
   launcher, whatever its version: its resources carry them, and the
   release's check of files tells a launcher by them. */
#ifndef ZARVO_RESOURCES_PRODUCT_H_
#define ZARVO_RESOURCES_PRODUCT_H_

/* Four numbers, as a version block's FILEVERSION takes them; the version
   blocks' strings say them with a blank behind each comma. package.py reads
   this line. */
#define ZARVO_VERSION 1, 0, 0, 1
#define ZARVO_QUOTED(...) #__VA_ARGS__
#define ZARVO_TEXT_OF(...) ZARVO_QUOTED(__VA_ARGS__)
#define ZARVO_VERSION_TEXT ZARVO_TEXT_OF(ZARVO_VERSION)

#define ZARVO_COMPANY_NAME "Zarvo Project"
#define ZARVO_INTERNAL_NAME "Zarvo Launcher"
/* A blank, then the program's name and the word Application: so the version
   block has always said it, and launchers of earlier versions carry it so.
   The check compares it exactly, blank and all. */
#define ZARVO_PRODUCT_NAME " Zarvo Launcher Application"

#endif /* ZARVO_RESOURCES_PRODUCT_H_ */
