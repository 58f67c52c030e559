@echo off
rem Runs the bundled example study on Windows, as examples/run.sh and examples/check.sh do:
rem the steps 01 to 13 in examples\out\ (a fresh copy of the example files), each program with
rem the answers of its step from answers\answers_NN_PROGRAM.txt, then compares the results with
rem those kept in expected\. A step that fails, or whose programs write anything on standard
rem error, stops the run.
rem Usage: run_example.bat [BIN_FOLDER]   (default: the bin folder beside examples)
setlocal
set "HERE=%~dp0"
set "BIN=%~1"
if "%BIN%"=="" set "BIN=%HERE%..\bin"
set "ANSWERS=%HERE%answers"
set "OUT=%HERE%out"
set "ERRORS=%TEMP%\toolkit_example_errors.txt"
if not exist "%BIN%\gridbuild.exe" (
  echo no programs in "%BIN%" 1>&2
  exit /b 1
)
if exist "%OUT%" rmdir /s /q "%OUT%"
mkdir "%OUT%"
if not exist "%OUT%\" exit /b 1
for %%F in ("%HERE%*") do (
  if /i not "%%~xF"==".bat" if /i not "%%~xF"==".sh" copy /b /y "%%F" "%OUT%\" >nul
)
cd /d "%OUT%"
if /i not "%CD%"=="%OUT%" exit /b 1

echo == 01_gridbuild
"%BIN%\gridbuild.exe" < "%ANSWERS%\answers_01_gridbuild.txt" 2>"%ERRORS%" || goto failed
call :clean || goto failed
echo == 02_hsuarrays
"%BIN%\hsuarrays.exe" < "%ANSWERS%\answers_02_hsuarrays.txt" 2>"%ERRORS%" || goto failed
call :clean || goto failed
"%BIN%\hsuarrays.exe" < "%ANSWERS%\answers_02_hsuarrays_2.txt" 2>"%ERRORS%" || goto failed
call :clean || goto failed
echo == 03_flow_model
rem The flow model's run: the head file of step 1 stands in for the heads it saves.
copy /b /y GB_EX.BINARY.heads HSKT.heads >nul || goto failed
copy /b /y GB_EX.BINARY.heads WXLM.hds >nul || goto failed
echo == 04_headsplit
"%BIN%\headsplit.exe" < "%ANSWERS%\answers_04_headsplit.txt" 2>"%ERRORS%" || goto failed
call :clean || goto failed
echo == 05_conarc
"%BIN%\conarc.exe" < "%ANSWERS%\answers_05_conarc.txt" 2>"%ERRORS%" || goto failed
call :clean || goto failed
echo == 06_confill
"%BIN%\confill.exe" < "%ANSWERS%\answers_06_confill.txt" 2>"%ERRORS%" || goto failed
call :clean || goto failed
echo == 07_budobs
"%BIN%\budobs.exe" < "%ANSWERS%\answers_07_budobs.txt" >nul 2>"%ERRORS%" || goto failed
call :clean || goto failed
echo == 08_obsshift
"%BIN%\obsshift.exe" < "%ANSWERS%\answers_08_obsshift.txt" 2>"%ERRORS%" || goto failed
call :clean || goto failed
echo == 09_obsdiff
"%BIN%\obsdiff.exe" < "%ANSWERS%\answers_09_obsdiff.txt" 2>"%ERRORS%" || goto failed
call :clean || goto failed
echo == 10_obstrim
"%BIN%\obstrim.exe" < "%ANSWERS%\answers_10_obstrim.txt" 2>"%ERRORS%" || goto failed
call :clean || goto failed
echo == 11_postobs
"%BIN%\postobs.exe" < "%ANSWERS%\answers_11_postobs.txt" 2>"%ERRORS%" || goto failed
call :clean || goto failed
echo == 12_plotview
"%BIN%\plotview.exe" -o map_layer1.svg l001_sp0001_ts0001_hds.ci l001_sp0001_ts0001_heads.ci l001_sp0001_ts0001_heads.ARC.ci l001_sp0001.res.txt 2>"%ERRORS%" || goto failed
call :clean || goto failed
"%BIN%\plotview.exe" -o map_layer2.svg l002_sp0001_ts0001_hds.ci l002_sp0001_ts0001_heads.ci l002_sp0001_ts0001_heads.ARC.ci l002_sp0001.res.txt 2>"%ERRORS%" || goto failed
call :clean || goto failed
"%BIN%\plotview.exe" -o map_layer3.svg l003_sp0001_ts0001_hds.ci l003_sp0001_ts0001_heads.ci l003_sp0001_ts0001_heads.ARC.ci 2>"%ERRORS%" || goto failed
call :clean || goto failed
rem Step 13 needs plotexport, built only with GDAL; its GeoPackages are compared by content
rem (ogrinfo) in examples/check.sh, not here.
if exist "%BIN%\plotexport.exe" (
  echo == 13_plotexport
  "%BIN%\plotexport.exe" -o map_layer1.gpkg l001_sp0001_ts0001_hds.ci l001_sp0001_ts0001_heads.ci l001_sp0001_ts0001_heads.ARC.ci l001_sp0001.res.txt 2>"%ERRORS%" || goto failed
  call :clean || goto failed
  "%BIN%\plotexport.exe" -o map_layer2.gpkg l002_sp0001_ts0001_hds.ci l002_sp0001_ts0001_heads.ci l002_sp0001_ts0001_heads.ARC.ci l002_sp0001.res.txt 2>"%ERRORS%" || goto failed
  call :clean || goto failed
  "%BIN%\plotexport.exe" -o map_layer3.gpkg l003_sp0001_ts0001_hds.ci l003_sp0001_ts0001_heads.ci l003_sp0001_ts0001_heads.ARC.ci 2>"%ERRORS%" || goto failed
  call :clean || goto failed
)

rem Every result kept in expected\ must have been written with the same bytes.
set /a results=0
set /a differ=0
for %%F in ("%HERE%expected\*") do call :compare "%%~nxF"
del "%ERRORS%" 2>nul
if %differ% gtr 0 (
  echo %differ% of %results% result files differ from examples\expected\ 1>&2
  exit /b 1
)
echo All %results% result files are as expected (examples\expected\).
echo The results are in %OUT%\
exit /b 0

rem :clean fails when the program just run wrote on standard error (a correct run writes nothing).
:clean
for %%S in ("%ERRORS%") do if %%~zS gtr 0 (
  type "%ERRORS%" 1>&2
  exit /b 1
)
exit /b 0

:compare
rem A GeoPackage's listing (NAME.gpkg.txt) is compared by examples/check.sh only.
echo %~1| findstr /e /i /c:".gpkg.txt" >nul && exit /b 0
set /a results+=1
if not exist "%~1" (
  echo not written: %~1 1>&2
  set /a differ+=1
  exit /b 0
)
fc /b "%HERE%expected\%~1" "%~1" >nul || (
  echo differs: %~1 1>&2
  set /a differ+=1
)
exit /b 0

:failed
echo the example study stopped in the step above 1>&2
if exist "%ERRORS%" type "%ERRORS%" 1>&2
exit /b 1
