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
rem with its exit code: 0 when no place holds a launcher any more, 1 when
rem one still does or a place can't be told.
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
rem them, in a window of its own.
net session >nul 2>&1
if errorlevel 1 if defined keep_open if not "%~1"=="/elevated" (
  call :elevate
  if not errorlevel 1 exit /b 0
)

"%check%" uninstall
if errorlevel 1 set "code=1"
goto end

rem Starts this file again as administrator, through Windows' elevation
rem prompt; ends with 1 when that could not be done.
:elevate
set "ZARVO_UNINSTALL=%self%"
powershell -NoProfile -Command "Start-Process -FilePath $env:ComSpec -ArgumentList ('/c \"\"' + $env:ZARVO_UNINSTALL + '\" /elevated\"') -Verb RunAs" >nul 2>&1
exit /b %errorlevel%

:end
if defined keep_open pause
exit /b %code%
