@echo off
rem Sets the editor that Zarvo Launcher, the notepad.exe beside this file,
rem starts: the value ZarvoPath of HKEY_CURRENT_USER\Software\Zarvo, for the
rem current user. Needs no administrator rights.
rem
rem   set-editor.cmd PATH   stores the full path of PATH, an existing .exe
rem                         other than this launcher
rem   set-editor.cmd        shows the value, and whether the Windows folders
rem                         hold the launcher
rem
rem A program dropped onto this file in Explorer is stored as with PATH. It
rem writes nothing but that value: putting notepad.exe in place is yours to
rem do. Ends with 0, or with 1 when it refused and left the value as it was.
rem
rem Paths may hold any of % & ! ^ ( ): they are expanded only inside double
rem quotes, with delayed expansion off, and shown through a FOR variable,
rem whose text cmd doesn't parse again. "echo:" rather than "echo(", which
rem Wine's cmd prints as it stands.
setlocal EnableExtensions DisableDelayedExpansion
set "key=HKCU\Software\Zarvo"
set "launcher=%~dp0notepad.exe"
set "code=0"

rem Started from Explorer, by a double-click or a drop, cmd closes the
rem window at the end: keep it open until it has been read.
set "keep_open="
setlocal EnableDelayedExpansion
set "started_by=!cmdcmdline!"
if /i not "!started_by:%~nx0=!"=="!started_by!" (
  endlocal
  set "keep_open=1"
) else (
  endlocal
)

if "%~1"=="" goto show
if not "%~2"=="" (
  echo set-editor: give one path, in double quotes if it has blanks.>&2
  set "code=1"
  goto end
)

rem Without the quotes around it, made full against the current folder.
set "full=%~f1"
set "attributes=%~a1"
set "extension=%~x1"
set "reason="
if not defined attributes (
  set "reason=there is no such file"
) else if /i "%attributes:~0,1%"=="d" (
  set "reason=that is a folder, not a program"
) else if /i not "%extension%"==".exe" (
  set "reason=that is no program: its name doesn't end in .exe"
)
if defined reason goto refuse
rem This launcher, wherever a copy of it lies, would start itself.
set "candidate=%full%"
call :same_as_launcher
if defined same (
  set "reason=that is this launcher, not an editor: it would start itself"
  goto refuse
)

reg add "%key%" /v ZarvoPath /t REG_SZ /d "%full%" /f >nul 2>&1
if errorlevel 1 (
  set "reason=the value could not be written"
  goto refuse
)
for %%F in ("%full%") do echo:Stored in %key%, ZarvoPath: %%~F
goto end

:refuse
for %%F in ("%full%") do (
  echo:set-editor: %%~F: %reason%; ZarvoPath is unchanged.>&2
)
set "code=1"
goto end

:show
set "type="
set "current="
for /f "tokens=1,2,*" %%A in ('reg query "%key%" /v ZarvoPath 2^>nul') do (
  if /i "%%A"=="ZarvoPath" (
    set "type=%%B"
    set "current=%%C"
    echo:ZarvoPath: %%C
  )
)
if not defined type (
  echo ZarvoPath is not set: the launcher shows its message instead of
  echo starting an editor. Set it with: set-editor.cmd "C:\path\to\editor.exe"
  goto places
)
if /i not "%type%"=="REG_SZ" (
  echo It is a %type% value, which the launcher takes as written: set it
  echo again with set-editor.cmd.
  goto places
)
set "attributes="
set "extension="
if defined current for %%F in ("%current:"=%") do (
  set "attributes=%%~aF"
  set "extension=%%~xF"
)
if not defined attributes (
  echo It names no existing file.
  goto places
)
if /i "%attributes:~0,1%"=="d" (
  echo It names a folder, not a program.
  goto places
)
if /i not "%extension%"==".exe" (
  echo It names a file that is no program.
  goto places
)
set "candidate=%current:"=%"
call :same_as_launcher
if defined same (
  echo It names this launcher, which shows its message instead of starting
  echo itself: set the editor again.
) else (
  echo It names an existing program.
)

:places
rem On 64-bit Windows a 32-bit cmd sees SysWOW64 in System32's place, and
rem System32 itself as Sysnative.
set "system32=%SystemRoot%\System32"
if defined PROCESSOR_ARCHITEW6432 set "system32=%SystemRoot%\Sysnative"
echo.
echo Where Windows looks for notepad.exe:
call :place "%SystemRoot%\notepad.exe" "%SystemRoot%\notepad.exe"
call :place "%SystemRoot%\System32\notepad.exe" "%system32%\notepad.exe"
if /i not "%PROCESSOR_ARCHITECTURE%"=="x86" goto wow64
if defined PROCESSOR_ARCHITEW6432 goto wow64
goto end
:wow64
call :place "%SystemRoot%\SysWOW64\notepad.exe" "%SystemRoot%\SysWOW64\notepad.exe"
goto end

rem Says what the file %2, shown as %1, is: this launcher (the same bytes as
rem the notepad.exe beside this file), another program, or nothing.
:place
if not exist "%~2" (
  echo   %~1: nothing
  exit /b 0
)
if not exist "%launcher%" (
  echo   %~1: a program; this launcher is not beside set-editor.cmd to compare
  exit /b 0
)
set "candidate=%~2"
call :same_as_launcher
set "holds=another program"
if defined same set "holds=this launcher"
echo   %~1: %holds%
exit /b 0

rem Sets "same" when the file named by "candidate" has the bytes of the
rem notepad.exe beside this file. The path is taken from the variable, not
rem from call's arguments, which would expand % and ^ in it once more.
rem Files of other sizes differ; fc compares the bytes of the rest.
:same_as_launcher
set "same="
if not exist "%launcher%" exit /b 0
for %%F in ("%candidate%") do for %%L in ("%launcher%") do (
  if "%%~zF"=="%%~zL" (
    fc /b "%%~fF" "%%~fL" >nul 2>&1 && set "same=1"
  )
)
exit /b 0

:end
if defined keep_open pause
exit /b %code%
