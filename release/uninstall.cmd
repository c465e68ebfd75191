@echo off
rem Takes Zarvo Launcher out of the places where Windows looks for Notepad:
rem %SystemRoot%\notepad.exe, System32's notepad.exe and, on 64-bit Windows,
rem SysWOW64's. Needs administrator rights; started from Explorer, it asks
rem for them itself.
rem
rem It removes a launcher of this project, of any version, and leaves any
rem other file exactly as it is: zarvo-check.exe, beside this file, tells a
rem launcher by its version block. It says what it did in each place, and
rem how to get Windows' Notepad back. Ends with 0 when no place holds a
rem launcher any more, and with 1 when one still does.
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
rem them, in a window of its own.
set "admin="
net session >nul 2>&1
if not errorlevel 1 set "admin=1"
if defined keep_open if not defined admin if not "%~1"=="/elevated" (
  call :elevate
  if not errorlevel 1 exit /b 0
)

rem The places as a 64-bit program names them, which is what zarvo-check.exe
rem is told, and what this cmd reaches them by: for a 32-bit cmd on 64-bit
rem Windows, System32 is Sysnative.
set "system32=%SystemRoot%\System32"
if defined PROCESSOR_ARCHITEW6432 set "system32=%SystemRoot%\Sysnative"
echo Notepad's places:
call :take_out "%SystemRoot%\notepad.exe" "%SystemRoot%\notepad.exe"
call :take_out "%SystemRoot%\System32\notepad.exe" "%system32%\notepad.exe"
if exist "%SystemRoot%\SysWOW64\" call :take_out "%SystemRoot%\SysWOW64\notepad.exe" "%SystemRoot%\SysWOW64\notepad.exe"

echo.
echo To get Windows' own Notepad back: on Windows 10 version 2004 and later,
echo and on Windows 11, add Notepad in Settings ^> Apps ^> Optional features.
echo On older Windows, copy the originals you kept back into these places.
if "%code%"=="1" (
  echo.>&2
  if defined admin (
    echo uninstall: a launcher is still in place: it may be in use.>&2
  ) else (
    echo uninstall: a launcher is still in place. Windows' folders need>&2
    echo administrator rights: right-click uninstall.cmd and choose "Run as>&2
    echo administrator", or run it from a Command Prompt opened as>&2
    echo administrator.>&2
  )
)
goto end

:incomplete
echo uninstall: notepad.exe and zarvo-check.exe must be beside>&2
echo uninstall.cmd, as they are in the release's zip.>&2
set "code=1"
goto end

rem Removes a launcher of this project from the place %1, which this cmd
rem reaches by %2, and says what the place holds now.
:take_out
"%check%" file "%~1" "%launcher%"
if errorlevel 4 (
  echo   %~1: left as it is: what it holds can't be told
  exit /b 0
)
if errorlevel 3 (
  echo   %~1: left as it is: another program
  exit /b 0
)
if not errorlevel 1 (
  echo   %~1: nothing
  exit /b 0
)
del /f /q "%~2" >nul 2>&1
"%check%" file "%~1" "%launcher%"
if errorlevel 1 (
  echo   %~1: a launcher, which could not be removed
  echo uninstall: %~1 could not be removed.>&2
  set "code=1"
  exit /b 0
)
echo   %~1: nothing; the launcher was removed
exit /b 0

rem Starts this file again as administrator, through Windows' elevation
rem prompt; ends with 1 when that could not be done.
:elevate
set "ZARVO_UNINSTALL=%self%"
powershell -NoProfile -Command "Start-Process -FilePath $env:ComSpec -ArgumentList ('/c \"\"' + $env:ZARVO_UNINSTALL + '\" /elevated\"') -Verb RunAs" >nul 2>&1
exit /b %errorlevel%

:end
if defined keep_open pause
exit /b %code%
