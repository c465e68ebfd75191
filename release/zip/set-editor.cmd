@echo off
rem Sets the editor that Zarvo Launcher, the notepad.exe beside this file,
rem starts: the value ZarvoPath of HKEY_CURRENT_USER\Software\Zarvo, for the
rem current user. Needs no administrator rights.
rem
rem   set-editor.cmd PATH   stores the full path of PATH, an existing
rem                         program from which the launcher starts it
rem   set-editor.cmd PATH "SWITCHES"
rem                         stores it in double quotes with SWITCHES behind,
rem                         such as "-n", which the editor is then started
rem                         with, before the file
rem   set-editor.cmd        shows the value, what the launcher does with it,
rem                         and what the Windows folders hold
rem
rem A program dropped onto this file in Explorer is stored as with PATH. It
rem writes nothing but that value: install.cmd puts notepad.exe in place.
rem Ends with 0, or with 1 when it refused and left the value as it was.
rem
rem zarvo-check.exe, beside this file, judges a path before it is stored,
rem and says why it refuses one: it tells a launcher of this project by its
rem version block, and finds the program the launcher would start from a
rem path just as the launcher finds it. It says, too, what the launcher does
rem with the value that is set. Without it, or when it can't tell, nothing
rem is stored.
rem
rem Paths may hold any of % & ! ^ ( ): they are expanded only inside double
rem quotes, with delayed expansion off, and shown through FOR /F, whose text
rem cmd doesn't parse again and which takes ? and * as they stand (\\?\
rem paths). No variable is expanded inside a parenthesised block, which cmd
rem expands once, before it runs. "echo:" rather than "echo(", which Wine's
rem cmd prints as it stands. Any exit code of zarvo-check.exe but those it
rem gives is a failure, and said: a crash, a Ctrl+C, a file that is no
rem program, of which cmd's own words are kept off the screen.
setlocal EnableExtensions DisableDelayedExpansion
set "key=HKCU\Software\Zarvo"
set "launcher=%~dp0notepad.exe"
set "check=%~dp0zarvo-check.exe"
set "code=0"
rem Without both beside it, it can't tell what a file is.
set "can_check="
if exist "%check%" if exist "%launcher%" set "can_check=1"

rem Started from Explorer, by a double-click or a drop, cmd closes the
rem window at the end: keep it open until it has been read. Another program
rem that runs it (cmd /c set-editor.cmd, a deployment tool) never has it
rem wait: the checker tells which started it.
set "keep_open="
if exist "%check%" "%check%" explorer >nul 2>&1
if exist "%check%" if not errorlevel 1 set "keep_open=1"

if "%~1"=="" goto show
rem A path with blanks and no quotes reaches here as several arguments.
if not "%~3"=="" goto unquoted
if "%~2"=="" goto one_path
if exist "%~1 %~2" goto unquoted
goto one_path
:unquoted
echo set-editor: give one path, in double quotes if it has blanks, and any switches behind it in one pair of double quotes.>&2
set "code=1"
goto end
:one_path

rem What it can't check, it doesn't store.
set "full=%~1"
if not defined can_check (
  set "reason=it can't be checked: zarvo-check.exe and notepad.exe must be beside set-editor.cmd"
  goto refuse
)
rem The checker must start at all: where it is no program, cmd's own words
rem on it are kept off the screen, and its exit code is said.
"%check%" admin >nul 2>&1
set "result=%errorlevel%"
if "%result%"=="0" goto checker_starts
if "%result%"=="1" goto checker_starts
set "reason=it can't be checked: zarvo-check.exe ended with exit code %result%"
goto refuse
:checker_starts
if not "%~2"=="" goto with_switches
rem The checker judges the path as given, and says why it refuses one, on
rem the error output, as it does for store; cmd makes the path full only
rem then, as it can't make one of more than 259 characters full. The path
rem comes last: Wine's cmd expands a % that it brings in once more, with
rem what follows it.
"%check%" judge "%launcher%" "%~1"
set "result=%errorlevel%"
if "%result%"=="0" goto judged
if "%result%"=="1" goto refused
set "reason=it can't be checked: zarvo-check.exe ended with exit code %result%"
goto refuse
:refused
set "code=1"
goto end
:judged
rem Without the quotes around it, made full against the current folder.
set "full=%~f1"

reg add "%key%" /v ZarvoPath /t REG_SZ /d "%full%" /f >nul 2>&1
if errorlevel 1 (
  set "reason=the value could not be written"
  goto refuse
)
for /f "delims=" %%F in ("%full%") do echo:Stored in %key%, ZarvoPath: %%F
goto end

rem With switches, the path goes in double quotes with them behind it: the
rem checker judges and stores the value itself, as the set-up window does,
rem for no quotes in it pass through cmd and reg.exe as they are. It says
rem what it stored, or, on the error output, why not. The switches come
rem last, for Wine's cmd, as the path does above.
:with_switches
"%check%" store "%launcher%" "%~1" "%~2"
set "result=%errorlevel%"
if "%result%"=="0" goto end
if "%result%"=="1" goto refused
set "reason=it can't be stored: zarvo-check.exe ended with exit code %result%"
goto refuse

rem The path and the reason each reach the line through FOR /F, so that
rem neither is parsed as a command.
:refuse
for /f "delims=" %%F in ("%full%") do for /f "delims=" %%R in ("%reason%") do echo:set-editor: %%F: %%R; ZarvoPath is unchanged.>&2
set "code=1"
goto end

:show
if not defined can_check goto show_unchecked
rem The value, and what the launcher would start from it, found as it finds
rem it, in the checker's words.
"%check%" describe "%launcher%" 2>nul
set "result=%errorlevel%"
if "%result%"=="0" goto places
call :show_value
echo What the launcher starts from it can't be told: zarvo-check.exe ended
echo with exit code %result%.
goto places
:show_unchecked
call :show_value
echo What the launcher starts from it can't be told: zarvo-check.exe and
echo notepad.exe are not both beside set-editor.cmd.

:places
echo.
if not defined can_check goto places_unchecked
rem What each place holds, as a 64-bit program sees it, what Windows starts
rem when a program asks for it, and what opens a .txt file.
"%check%" places "%launcher%" 2>nul
set "result=%errorlevel%"
if "%result%"=="0" goto end
echo What Notepad's places hold can't be told: zarvo-check.exe ended with
echo exit code %result%.
goto end

rem Without zarvo-check.exe, whether each place holds a file. On 64-bit
rem Windows a 32-bit cmd sees SysWOW64 in System32's place, and System32
rem itself as Sysnative.
:places_unchecked
set "system32=%SystemRoot%\System32"
if defined PROCESSOR_ARCHITEW6432 set "system32=%SystemRoot%\Sysnative"
echo Where Windows looks for notepad.exe:
call :place "%SystemRoot%\notepad.exe" "%SystemRoot%\notepad.exe"
call :place "%SystemRoot%\System32\notepad.exe" "%system32%\notepad.exe"
if /i not "%PROCESSOR_ARCHITECTURE%"=="x86" goto wow64
if defined PROCESSOR_ARCHITEW6432 goto wow64
goto end
:wow64
call :place "%SystemRoot%\SysWOW64\notepad.exe" "%SystemRoot%\SysWOW64\notepad.exe"
goto end

rem Shows ZarvoPath as reg shows it, where the checker can't.
:show_value
set "shown="
for /f "tokens=1,2,*" %%A in ('reg query "%key%" /v ZarvoPath 2^>nul') do (
  if /i "%%A"=="ZarvoPath" (
    set "shown=1"
    echo:ZarvoPath: %%C
  )
)
if not defined shown echo ZarvoPath is not set.
exit /b 0

rem Says whether %2 holds a file, naming it %1.
:place
set "holds=nothing"
if exist "%~2" set "holds=a file; zarvo-check.exe and notepad.exe are not both beside set-editor.cmd to tell which"
echo   %~1: %holds%
exit /b 0

:end
if defined keep_open pause
exit /b %code%

