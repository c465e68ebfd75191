@echo off
rem install.cmd and uninstall.cmd, one file under two names: it does what
rem its name says. install.cmd puts Zarvo Launcher, the notepad.exe beside
rem this file, in the places where Windows looks for Notepad:
rem %SystemRoot%\notepad.exe, System32's notepad.exe and, on 64-bit Windows,
rem SysWOW64's; uninstall.cmd takes it out of them again. Needs
rem administrator rights; started from Explorer, it asks for them itself.
rem
rem zarvo-check.exe, beside this file, does the work as one step and says
rem what it did. install judges every place before it changes any, refuses
rem while any holds another program (Windows' own Notepad among them), puts
rem the launcher in by renames in each place's own folder, checks every
rem step, and undoes the whole run when a step fails. uninstall removes a
rem launcher of this project, of any version, and leaves any other file
rem exactly as it is; when a launcher can't be taken out of one place, it
rem puts back what it took out of the others. One run at a time. Ends with
rem 0 when every place is as asked, 1 when it refused or failed: any exit
rem code of zarvo-check.exe but 0 is a failure, a crash or a Ctrl+C among
rem them, and one it does not give itself is said.
rem
rem No variable is expanded inside a parenthesised block: cmd expands those
rem once, before the block runs.
setlocal EnableExtensions DisableDelayedExpansion
set "self=%~f0"
set "name=%~n0"
set "check=%~dp0zarvo-check.exe"
set "code=0"
if /i "%name%"=="install" goto named
if /i "%name%"=="uninstall" goto named
echo %~nx0: name this file install.cmd or uninstall.cmd, for what it is to do. Nothing was changed.>&2
exit /b 1
:named

rem Started from Explorer, by a double-click, cmd closes the window at the
rem end: keep it open until it has been read. Another program that runs it
rem (cmd /c install.cmd, a deployment tool) never has it wait: the checker
rem tells which started it. The run that such a window starts again with
rem administrator rights waits too.
set "keep_open="
if "%~1"=="/elevated" set "keep_open=1"
if exist "%check%" "%check%" explorer >nul 2>&1
if exist "%check%" if not errorlevel 1 set "keep_open=1"

if exist "%check%" goto found
echo %name%: zarvo-check.exe must be beside %name%.cmd, as it is in the release's zip. Nothing was changed.>&2
set "code=1"
goto end
:found

rem From Explorer, without administrator rights, it starts itself again with
rem them, in a window of its own. From a prompt it goes on, and says so if
rem it can't write. zarvo-check.exe tells whether it has them.
if not defined keep_open goto run
if "%~1"=="/elevated" goto run
"%check%" admin
if not "%errorlevel%"=="1" goto run
set "ZARVO_SCRIPT=%self%"
powershell -NoProfile -Command "Start-Process -FilePath $env:ComSpec -ArgumentList ('/c \"\"' + $env:ZARVO_SCRIPT + '\" /elevated\"') -Verb RunAs" >nul 2>&1
if "%errorlevel%"=="0" exit /b 0

:run
if /i "%name%"=="install" "%check%" install "%~dp0notepad.exe"
if /i "%name%"=="uninstall" "%check%" uninstall
set "code=%errorlevel%"
if "%code%"=="0" goto end
if "%code%"=="1" goto end
echo %name%: zarvo-check.exe ended with exit code %code%, so what it did>&2
echo can't be told. Run %name%.cmd again: it cleans up after a run that was>&2
echo cut short, and does what is left.>&2
set "code=1"

:end
if defined keep_open pause
exit /b %code%

