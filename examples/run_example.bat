@echo off
rem Runs the bundled example study on Windows, as examples/run.sh and examples/check.sh do:
rem the steps 01 to 13 in examples\out\ (a fresh copy of the example files), each program with
rem the answers of its step from answers\answers_NN_PROGRAM.txt, then compares the results with
rem those kept in expected\. A step that fails, or whose programs write anything on standard
rem error, stops the run.
rem Usage: run_example.bat [BIN_FOLDER]   (default: the bin folder beside examples)
rem Exit status: 0 when every result is as expected, 1 otherwise.
rem
rem Written in the plainest batch forms, so that every cmd runs it alike: a step's status is
rem tested on a line of its own (if errorlevel), never with || or && after a command; a loop
rem over files takes the wildcard in the current folder and calls a label for each file; and
rem no block of parentheses holds a %%F or an %ERRORLEVEL% to expand.
setlocal
set "HERE=%~dp0"
set "BIN=%~1"
if "%BIN%"=="" set "BIN=%HERE%..\bin"
rem The full name, since the steps run in out\: a BIN_FOLDER given relative to here works too.
for %%B in ("%BIN%") do set "BIN=%%~fB"
set "ANSWERS=%HERE%answers"
set "OUT=%HERE%out"
set "ERRORS=%TEMP%\toolkit_example_errors.txt"
if not exist "%BIN%\gridbuild.exe" (
  >&2 echo no programs in "%BIN%"
  exit /b 1
)
if exist "%OUT%" rmdir /s /q "%OUT%"
mkdir "%OUT%"
if not exist "%OUT%\" (
  >&2 echo "%OUT%" cannot be made
  exit /b 1
)
rem The example files, all but the scripts, into out\.
set /a copy_failed=0
pushd "%HERE%"
for %%F in (*) do call :copy_example "%%F"
popd
if %copy_failed% gtr 0 (
  >&2 echo %copy_failed% example files could not be copied into "%OUT%"
  exit /b 1
)
cd /d "%OUT%"
if /i not "%CD%"=="%OUT%" (
  >&2 echo cannot change to "%OUT%"
  exit /b 1
)

echo == 01_gridbuild
"%BIN%\gridbuild.exe" < "%ANSWERS%\answers_01_gridbuild.txt" 2>"%ERRORS%"
if %ERRORLEVEL% neq 0 goto failed
call :clean
if errorlevel 1 goto failed
echo == 02_hsuarrays
"%BIN%\hsuarrays.exe" < "%ANSWERS%\answers_02_hsuarrays.txt" 2>"%ERRORS%"
if %ERRORLEVEL% neq 0 goto failed
call :clean
if errorlevel 1 goto failed
"%BIN%\hsuarrays.exe" < "%ANSWERS%\answers_02_hsuarrays_2.txt" 2>"%ERRORS%"
if %ERRORLEVEL% neq 0 goto failed
call :clean
if errorlevel 1 goto failed
echo == 03_flow_model
rem The flow model's run: the head file of step 1 stands in for the heads it saves.
copy /b /y GB_EX.BINARY.heads HSKT.heads >nul
if errorlevel 1 goto failed
copy /b /y GB_EX.BINARY.heads WXLM.hds >nul
if errorlevel 1 goto failed
echo == 04_headsplit
"%BIN%\headsplit.exe" < "%ANSWERS%\answers_04_headsplit.txt" 2>"%ERRORS%"
if %ERRORLEVEL% neq 0 goto failed
call :clean
if errorlevel 1 goto failed
echo == 05_conarc
"%BIN%\conarc.exe" < "%ANSWERS%\answers_05_conarc.txt" 2>"%ERRORS%"
if %ERRORLEVEL% neq 0 goto failed
call :clean
if errorlevel 1 goto failed
echo == 06_confill
"%BIN%\confill.exe" < "%ANSWERS%\answers_06_confill.txt" 2>"%ERRORS%"
if %ERRORLEVEL% neq 0 goto failed
call :clean
if errorlevel 1 goto failed
echo == 07_budobs
"%BIN%\budobs.exe" < "%ANSWERS%\answers_07_budobs.txt" >nul 2>"%ERRORS%"
if %ERRORLEVEL% neq 0 goto failed
call :clean
if errorlevel 1 goto failed
echo == 08_obsshift
"%BIN%\obsshift.exe" < "%ANSWERS%\answers_08_obsshift.txt" 2>"%ERRORS%"
if %ERRORLEVEL% neq 0 goto failed
call :clean
if errorlevel 1 goto failed
echo == 09_obsdiff
"%BIN%\obsdiff.exe" < "%ANSWERS%\answers_09_obsdiff.txt" 2>"%ERRORS%"
if %ERRORLEVEL% neq 0 goto failed
call :clean
if errorlevel 1 goto failed
echo == 10_obstrim
"%BIN%\obstrim.exe" < "%ANSWERS%\answers_10_obstrim.txt" 2>"%ERRORS%"
if %ERRORLEVEL% neq 0 goto failed
call :clean
if errorlevel 1 goto failed
echo == 11_postobs
"%BIN%\postobs.exe" < "%ANSWERS%\answers_11_postobs.txt" 2>"%ERRORS%"
if %ERRORLEVEL% neq 0 goto failed
call :clean
if errorlevel 1 goto failed
echo == 12_plotview
"%BIN%\plotview.exe" -o map_layer1.svg l001_sp0001_ts0001_hds.ci l001_sp0001_ts0001_heads.ci l001_sp0001_ts0001_heads.ARC.ci l001_sp0001.res.txt 2>"%ERRORS%"
if %ERRORLEVEL% neq 0 goto failed
call :clean
if errorlevel 1 goto failed
"%BIN%\plotview.exe" -o map_layer2.svg l002_sp0001_ts0001_hds.ci l002_sp0001_ts0001_heads.ci l002_sp0001_ts0001_heads.ARC.ci l002_sp0001.res.txt 2>"%ERRORS%"
if %ERRORLEVEL% neq 0 goto failed
call :clean
if errorlevel 1 goto failed
"%BIN%\plotview.exe" -o map_layer3.svg l003_sp0001_ts0001_hds.ci l003_sp0001_ts0001_heads.ci l003_sp0001_ts0001_heads.ARC.ci 2>"%ERRORS%"
if %ERRORLEVEL% neq 0 goto failed
call :clean
if errorlevel 1 goto failed
rem Step 13 needs plotexport, built only with GDAL; its GeoPackages are compared by content
rem (ogrinfo) in examples/check.sh, not here.
if not exist "%BIN%\plotexport.exe" goto compare_results
echo == 13_plotexport
"%BIN%\plotexport.exe" -o map_layer1.gpkg l001_sp0001_ts0001_hds.ci l001_sp0001_ts0001_heads.ci l001_sp0001_ts0001_heads.ARC.ci l001_sp0001.res.txt 2>"%ERRORS%"
if %ERRORLEVEL% neq 0 goto failed
call :clean
if errorlevel 1 goto failed
"%BIN%\plotexport.exe" -o map_layer2.gpkg l002_sp0001_ts0001_hds.ci l002_sp0001_ts0001_heads.ci l002_sp0001_ts0001_heads.ARC.ci l002_sp0001.res.txt 2>"%ERRORS%"
if %ERRORLEVEL% neq 0 goto failed
call :clean
if errorlevel 1 goto failed
"%BIN%\plotexport.exe" -o map_layer3.gpkg l003_sp0001_ts0001_hds.ci l003_sp0001_ts0001_heads.ci l003_sp0001_ts0001_heads.ARC.ci 2>"%ERRORS%"
if %ERRORLEVEL% neq 0 goto failed
call :clean
if errorlevel 1 goto failed

:compare_results
del "%ERRORS%" 2>nul
rem Every result kept in expected\ must have been written with the same bytes (fc /b). An fc
rem that finds no difference between two files that differ is a stand-in that compares
rem nothing (as in some Windows emulations): there the results are compared by size only,
rem and the closing line says so.
set "compared=bytes"
fc /b "%HERE%answers\answers_01_gridbuild.txt" "%HERE%answers\answers_04_headsplit.txt" >nul 2>nul
if not errorlevel 1 set "compared=sizes"
set /a results=0
set /a differ=0
pushd "%HERE%expected"
for %%F in (*) do call :compare "%%F"
popd
if %differ% gtr 0 (
  >&2 echo %differ% of %results% result files differ from examples\expected\
  exit /b 1
)
if "%compared%"=="sizes" goto closing_sizes
echo All %results% result files are as expected (examples\expected\).
goto closing
:closing_sizes
echo All %results% result files have the sizes expected (examples\expected\); this system's fc compares no bytes.
:closing
echo The results are in %OUT%\
exit /b 0

rem :copy_example FILE copies an example file of the current folder into out\, but a script.
:copy_example
if /i "%~x1"==".bat" exit /b 0
if /i "%~x1"==".sh" exit /b 0
copy /b /y "%~1" "%OUT%\" >nul
if errorlevel 1 set /a copy_failed+=1
exit /b 0

rem :clean fails when the program just run wrote on standard error (a correct run writes nothing).
:clean
set "error_bytes=0"
if exist "%ERRORS%" for %%S in ("%ERRORS%") do set "error_bytes=%%~zS"
if %error_bytes% gtr 0 exit /b 1
exit /b 0

rem :compare NAME compares out\NAME with expected\NAME and counts it.
:compare
rem A GeoPackage's listing (NAME.gpkg.txt) is compared by examples/check.sh only.
set "name=%~1"
if /i "%name:~-9%"==".gpkg.txt" exit /b 0
set /a results+=1
if not exist "%OUT%\%~1" goto compare_missing
if "%compared%"=="sizes" goto compare_sizes
fc /b "%HERE%expected\%~1" "%OUT%\%~1" >nul
if errorlevel 1 goto compare_differs
exit /b 0
:compare_sizes
call :same_size "%HERE%expected\%~1" "%OUT%\%~1"
if errorlevel 1 goto compare_differs
exit /b 0
:compare_missing
>&2 echo not written: %~1
set /a differ+=1
exit /b 0
:compare_differs
>&2 echo differs: %~1
set /a differ+=1
exit /b 0

rem :same_size A B fails when the files A and B differ in size.
:same_size
if not "%~z1"=="%~z2" exit /b 1
exit /b 0

:failed
>&2 echo the example study stopped in the step above
if exist "%ERRORS%" type "%ERRORS%" 1>&2
exit /b 1
