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
rem 0 when every place holds this launcher, 1 when it refused or failed:
rem any exit code of zarvo-check.exe but 0 is a failure, a crash or a
rem Ctrl+C among them, and one it does not give itself is said.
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
  echo install: zarvo-check.exe must be beside install.cmd, as it is in the>&2
  echo release's zip. Nothing was changed.>&2
  set "code=1"
  goto end
)

rem From Explorer, without administrator rights, it starts itself again with
rem them, in a window of its own. From a prompt it goes on, and says so if
rem it can't write. zarvo-check.exe tells whether it has them.
if not defined keep_open goto install
if "%~1"=="/elevated" goto install
"%check%" admin
if not "%errorlevel%"=="1" goto install
set "ZARVO_INSTALL=%self%"
powershell -NoProfile -Command "Start-Process -FilePath $env:ComSpec -ArgumentList ('/c \"\"' + $env:ZARVO_INSTALL + '\" /elevated\"') -Verb RunAs" >nul 2>&1
if "%errorlevel%"=="0" exit /b 0

:install
"%check%" install "%~dp0notepad.exe"
set "code=%errorlevel%"
if "%code%"=="0" goto installed
if "%code%"=="1" goto end
echo install: zarvo-check.exe ended with exit code %code%, so what it did>&2
echo can't be told. Run install.cmd again: it cleans up after a run that was>&2
echo cut short, and does what is left.>&2
set "code=1"
goto end

:installed
reg query "HKCU\Software\Zarvo" /v ZarvoPath >nul 2>&1
if errorlevel 1 (
  echo.
  echo No editor is set for you yet: run set-editor.cmd with the editor's
  echo .exe, or drop the .exe onto it, before you open a file.
)

:end
if defined keep_open pause
exit /b %code%
