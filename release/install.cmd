@echo off
rem Puts Zarvo Launcher, the notepad.exe beside this file, in the places
rem where Windows looks for Notepad: %SystemRoot%\notepad.exe, System32's
rem notepad.exe and, on 64-bit Windows, SysWOW64's. Needs administrator
rem rights; started from Explorer, it asks for them itself.
rem
rem zarvo-check.exe, beside this file, does the work as one step and says
rem what it did: it judges every place before it changes any, refuses while
rem any holds another program (Windows' own Notepad among them), puts the
rem launcher in by renames in each place's own folder, checks every step,
rem and undoes the whole run when a step fails. One run at a time. Ends with
rem its exit code: 0 when every place holds this launcher, 1 when it refused
rem or failed.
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
  echo install: zarvo-check.exe must be beside install.cmd, as it is in the>&2
  echo release's zip. Nothing was changed.>&2
  set "code=1"
  goto end
)

rem From Explorer, without administrator rights, it starts itself again with
rem them, in a window of its own. From a prompt it goes on, and says so if
rem it can't write.
net session >nul 2>&1
if errorlevel 1 if defined keep_open if not "%~1"=="/elevated" (
  call :elevate
  if not errorlevel 1 exit /b 0
)

"%check%" install "%~dp0notepad.exe"
if errorlevel 1 (
  set "code=1"
  goto end
)
reg query "HKCU\Software\Zarvo" /v ZarvoPath >nul 2>&1
if errorlevel 1 (
  echo.
  echo No editor is set for you yet: run set-editor.cmd with the editor's
  echo .exe, or drop the .exe onto it, before you open a file.
)
goto end

rem Starts this file again as administrator, through Windows' elevation
rem prompt; ends with 1 when that could not be done.
:elevate
set "ZARVO_INSTALL=%self%"
powershell -NoProfile -Command "Start-Process -FilePath $env:ComSpec -ArgumentList ('/c \"\"' + $env:ZARVO_INSTALL + '\" /elevated\"') -Verb RunAs" >nul 2>&1
exit /b %errorlevel%

:end
if defined keep_open pause
exit /b %code%
