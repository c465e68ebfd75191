@echo off
rem Puts Zarvo Launcher, the notepad.exe beside this file, in the places
rem where Windows looks for Notepad: %SystemRoot%\notepad.exe, System32's
rem notepad.exe and, on 64-bit Windows, SysWOW64's. Needs administrator
rem rights; started from Explorer, it asks for them itself.
rem
rem It looks at every place before it changes any. A place that holds
rem nothing gets the launcher; one that holds this launcher is left as it
rem is; one that holds a launcher of another version gets this one. Anything
rem else, Windows' own Notepad among them, makes it refuse the whole step and
rem change nothing. It never overwrites, moves or deletes a file that is not
rem a launcher of this project: zarvo-check.exe, beside this file, tells a
rem launcher by its version block.
rem
rem Each copy is checked. When a place can't be written, whatever this run
rem did is undone: the places it filled are empty again, and a launcher it
rem replaced is back. Ends with 0 when every place holds this launcher, and
rem with 1 when it refused or failed.
setlocal EnableExtensions DisableDelayedExpansion
set "self=%~f0"
set "launcher=%~dp0notepad.exe"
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

if not exist "%launcher%" goto incomplete
if not exist "%check%" goto incomplete

rem From Explorer, without administrator rights, it starts itself again with
rem them, in a window of its own. From a prompt it goes on, and says so if
rem it can't write.
set "admin="
net session >nul 2>&1
if not errorlevel 1 set "admin=1"
if defined keep_open if not defined admin if not "%~1"=="/elevated" (
  call :elevate
  if not errorlevel 1 exit /b 0
)

call :find_places

rem Judge every place before changing any.
set "refused="
for %%P in (%places%) do call :judge %%P
if defined refused (
  echo install: nothing was changed.>&2
  echo On Windows 10 version 2004 and later, and on Windows 11, remove>&2
  echo Notepad in Settings ^> Apps ^> Optional features, which frees its>&2
  echo places, and run install.cmd again. On older Windows, follow>&2
  echo "Putting notepad.exe in place by hand" in README.txt.>&2
  set "code=1"
  goto end
)

rem A launcher of another version is kept here until this run has ended,
rem so that it can be put back.
set "backup=%TEMP%\zarvo-install-%RANDOM%%RANDOM%"
mkdir "%backup%" >nul 2>&1
set "failed="
for %%P in (%places%) do call :put %%P
if defined failed goto undo
rmdir /s /q "%backup%" >nul 2>&1

echo Zarvo Launcher is in Notepad's places:
for %%P in (%places%) do call :say_put %%P
reg query "HKCU\Software\Zarvo" /v ZarvoPath >nul 2>&1
if errorlevel 1 (
  echo.
  echo No editor is set for you yet: run set-editor.cmd with the editor's
  echo .exe, or drop the .exe onto it, before you open a file.
)
goto end

:undo
for %%P in (%places%) do call :take_back %%P
rmdir /s /q "%backup%" >nul 2>&1
call set "place=%%place%failed%%%"
echo install: %place% could not be written, so nothing was changed.>&2
if defined admin (
  echo The file may be in use, or the disk full.>&2
) else (
  echo Windows' folders need administrator rights: right-click install.cmd>&2
  echo and choose "Run as administrator", or run it from a Command Prompt>&2
  echo opened as administrator.>&2
)
set "code=1"
goto end

:incomplete
echo install: notepad.exe and zarvo-check.exe must be beside install.cmd,>&2
echo as they are in the release's zip.>&2
set "code=1"
goto end

rem Sets place1, place2 and place3 to the places as a 64-bit program names
rem them, which is what zarvo-check.exe is told; reach1 to reach3 to what
rem this cmd reaches them by, which for a 32-bit cmd on 64-bit Windows is
rem Sysnative for System32; and places to the numbers of those there are.
:find_places
set "system32=%SystemRoot%\System32"
if defined PROCESSOR_ARCHITEW6432 set "system32=%SystemRoot%\Sysnative"
set "place1=%SystemRoot%\notepad.exe"
set "reach1=%SystemRoot%\notepad.exe"
set "place2=%SystemRoot%\System32\notepad.exe"
set "reach2=%system32%\notepad.exe"
set "place3=%SystemRoot%\SysWOW64\notepad.exe"
set "reach3=%SystemRoot%\SysWOW64\notepad.exe"
set "places=1 2"
if exist "%SystemRoot%\SysWOW64\" set "places=1 2 3"
exit /b 0

rem Sets state%1 to what place %1 holds: free, this, older, or refuses it.
:judge
call set "place=%%place%1%%"
"%check%" file "%place%" "%launcher%"
if errorlevel 4 (
  set "state%1=unknown"
  echo install: %place%: what it holds can't be told.>&2
  set "refused=1"
) else if errorlevel 3 (
  set "state%1=other"
  echo install: %place% holds another program, such as Windows' own>&2
  echo Notepad, which install.cmd never replaces.>&2
  set "refused=1"
) else if errorlevel 2 (
  set "state%1=older"
) else if errorlevel 1 (
  set "state%1=this"
) else (
  set "state%1=free"
)
exit /b 0

rem Puts the launcher in place %1 and checks the copy; on failure sets
rem failed to %1. Sets done%1 to what it changed there.
:put
if defined failed exit /b 0
call set "state=%%state%1%%"
call set "place=%%place%1%%"
call set "reach=%%reach%1%%"
if "%state%"=="this" exit /b 0
if "%state%"=="older" (
  copy /b /y "%reach%" "%backup%\%1" >nul 2>&1
  if errorlevel 1 (
    set "failed=%1"
    exit /b 0
  )
)
set "done%1=%state%"
copy /b /y "%launcher%" "%reach%" >nul 2>&1
"%check%" file "%place%" "%launcher%"
if not "%errorlevel%"=="1" set "failed=%1"
exit /b 0

rem Undoes what :put did in place %1: a place it filled is emptied, if it
rem holds this launcher; a launcher it replaced is put back.
:take_back
call set "done=%%done%1%%"
call set "place=%%place%1%%"
call set "reach=%%reach%1%%"
if "%done%"=="free" (
  "%check%" file "%place%" "%launcher%"
  if errorlevel 1 if not errorlevel 2 del /f /q "%reach%" >nul 2>&1
)
if "%done%"=="older" copy /b /y "%backup%\%1" "%reach%" >nul 2>&1
exit /b 0

:say_put
call set "state=%%state%1%%"
call set "place=%%place%1%%"
if "%state%"=="free" echo   %place%: this launcher, put there now
if "%state%"=="this" echo   %place%: this launcher, as it was
if "%state%"=="older" echo   %place%: this launcher, in place of one of another version
exit /b 0

rem Starts this file again as administrator, through Windows' elevation
rem prompt; ends with 1 when that could not be done.
:elevate
set "ZARVO_INSTALL=%self%"
powershell -NoProfile -Command "Start-Process -FilePath $env:ComSpec -ArgumentList ('/c \"\"' + $env:ZARVO_INSTALL + '\" /elevated\"') -Verb RunAs" >nul 2>&1
exit /b %errorlevel%

:end
if defined keep_open pause
exit /b %code%
