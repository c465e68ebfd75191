@echo off
rem Takes Zarvo Launcher out of the places where Windows looks for Notepad:
rem %SystemRoot%\notepad.exe, System32's notepad.exe and, on 64-bit Windows,
rem SysWOW64's. Needs administrator rights; started from Explorer, it asks
rem for them itself.
rem
rem zarvo-check.exe, beside this file, does the work as one step and says
rem what it did: it removes a launcher of this project, of any version, and
rem leaves any other file exactly as it is; when a launcher can't be taken
rem out of one place, it puts back what it took out of the others. Ends
rem with 0 when no place holds a launcher any more, 1 when one still does or
rem a place can't be told: any exit code of zarvo-check.exe but 0 is a
rem failure, a crash or a Ctrl+C among them, and one it does not give itself
rem is said.
rem
rem No variable is expanded inside a parenthesised block: cmd expands those
rem once, before the block runs.
setlocal EnableExtensions DisableDelayedExpansion
set "self=%~f0"
set "check=%~dp0zarvo-check.exe"
set "code=0"

rem Started from Explorer, by a double-click, cmd closes the window at the
rem end: keep it open until it has been read.
set "keep_open="
setlocal EnableDelayedExpansion
set "started_by=!cmdcmdline!"
if /i not "!started_by:%~nx0=!"=="!started_by!" (
  endlocal
  set "keep_open=1"
) else (
  endlocal
)

if not exist "%check%" (
  echo uninstall: zarvo-check.exe must be beside uninstall.cmd, as it is in>&2
  echo the release's zip. Nothing was changed.>&2
  set "code=1"
  goto end
)

rem From Explorer, without administrator rights, it starts itself again with
rem them, in a window of its own. zarvo-check.exe tells whether it has them.
if not defined keep_open goto uninstall
if "%~1"=="/elevated" goto uninstall
"%check%" admin
if not "%errorlevel%"=="1" goto uninstall
set "ZARVO_UNINSTALL=%self%"
powershell -NoProfile -Command "Start-Process -FilePath $env:ComSpec -ArgumentList ('/c \"\"' + $env:ZARVO_UNINSTALL + '\" /elevated\"') -Verb RunAs" >nul 2>&1
if "%errorlevel%"=="0" exit /b 0

:uninstall
"%check%" uninstall
set "code=%errorlevel%"
if "%code%"=="0" goto end
if "%code%"=="1" goto end
echo uninstall: zarvo-check.exe ended with exit code %code%, so what it did>&2
echo can't be told. Run uninstall.cmd again: it cleans up after a run that was>&2
echo cut short, and does what is left.>&2
set "code=1"

:end
if defined keep_open pause
exit /b %code%
