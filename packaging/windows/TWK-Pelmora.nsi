; The TWK Pelmora installer for 64-bit Windows. It puts the VST3 plug-in into
; the system's VST3 folder, where every VST3 host looks, the app into Program
; Files with a Start-menu shortcut, the licences beside both, and an uninstaller
; listed among the installed programs that takes all of it away again.
;
; scripts/release.sh builds it:
;   makensis -DVERSION=<x.y.z> -DFILES=<folder> -DOUTFILE=<setup.exe> TWK-Pelmora.nsi
; where <folder> holds "TWK Pelmora.vst3", "TWK Pelmora.exe" and "licenses".

!ifndef VERSION | FILES | OUTFILE
  !error "define VERSION, FILES and OUTFILE"
!endif

!define PRODUCT "TWK Pelmora"
!define COMPANY "Tarnwick"
!define WEBSITE "https://tarnwick.audio"
!define APP_EXE "${PRODUCT}.exe"
!define BUNDLE "${PRODUCT}.vst3"
!define UNINSTALLER "Uninstall ${PRODUCT}.exe"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT}"
!define VST3_FOLDER "$COMMONFILES64\VST3"
!define SHORTCUT "$SMPROGRAMS\${PRODUCT}.lnk"

; a 64-bit installer, like what it installs (and Wine without its 32-bit part runs it)
Target amd64-unicode
ManifestDPIAware true
SetCompressor /SOLID lzma
RequestExecutionLevel admin

Name "${PRODUCT}"
Caption "${PRODUCT} ${VERSION} Setup"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\${COMPANY}\${PRODUCT}"
BrandingText "${COMPANY}"
ShowInstDetails show
ShowUninstDetails show

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1033 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1033 "CompanyName" "${COMPANY}"
VIAddVersionKey /LANG=1033 "FileDescription" "${PRODUCT} Setup"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "GNU General Public License, version 3 or later"

!include MUI2.nsh
!include LogicLib.nsh
!include x64.nsh
!include FileFunc.nsh

!define MUI_ABORTWARNING
!define MUI_WELCOMEPAGE_TEXT "This installs ${PRODUCT} ${VERSION}, the house groove box:$\r$\n$\r$\n\
  - the VST3 plug-in, into $\"Common Files\VST3$\", where your DAW finds it;$\r$\n\
  - the app, with a shortcut in the Start menu.$\r$\n$\r$\n\
  Close your DAW before you go on."
!define MUI_DIRECTORYPAGE_TEXT_TOP "The app goes into this folder. The VST3 plug-in always goes into \
  $\"Common Files\VST3$\", the folder every VST3 host scans."
!define MUI_FINISHPAGE_RUN "$INSTDIR\${APP_EXE}"
!define MUI_FINISHPAGE_RUN_TEXT "Start the ${PRODUCT} app"
!define MUI_FINISHPAGE_RUN_NOTCHECKED

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${FILES}\licenses\GPL-3.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

; The plug-in and the app are 64-bit: they need 64-bit Windows, and the 64-bit
; views of the file system and the registry.
!macro UseTheSystemsOwnViews
  ${IfNot} ${RunningX64}
    MessageBox MB_ICONSTOP|MB_OK "${PRODUCT} needs 64-bit Windows." /SD IDOK
    Abort
  ${EndIf}
  SetRegView 64
  SetShellVarContext all
!macroend

Function .onInit
  !insertmacro UseTheSystemsOwnViews
  ; an update goes where the app is already installed, unless /D says otherwise
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 != ""
  ${AndIf} $INSTDIR == "$PROGRAMFILES64\${COMPANY}\${PRODUCT}"
    StrCpy $INSTDIR $0
  ${EndIf}
FunctionEnd

Function un.onInit
  !insertmacro UseTheSystemsOwnViews
FunctionEnd

Section "Install"
  ; The VST3 folder is shared with other plug-ins: it is removed again on
  ; uninstalling only if this installer made it.
  ReadRegDWORD $1 HKLM "${UNINSTALL_KEY}" "MadeVst3Folder"
  ${IfNot} ${FileExists} "${VST3_FOLDER}\*.*"
    StrCpy $1 1
  ${EndIf}

  ; the bundle is replaced whole, so nothing of an earlier version stays in it
  RMDir /r "${VST3_FOLDER}\${BUNDLE}"
  SetOutPath "${VST3_FOLDER}\${BUNDLE}"
  File /r "${FILES}\${BUNDLE}\*"

  RMDir /r "$INSTDIR\licenses"
  SetOutPath "$INSTDIR\licenses"
  File "${FILES}\licenses\*"
  SetOutPath "$INSTDIR"
  File "${FILES}\${APP_EXE}"
  WriteUninstaller "$INSTDIR\${UNINSTALLER}"

  CreateShortCut "${SHORTCUT}" "$INSTDIR\${APP_EXE}" "" "$INSTDIR\${APP_EXE}" 0 SW_SHOWNORMAL "" \
    "Plays a synthesised house groove and exports it as WAV or MIDI"

  ; listed among the installed programs
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${COMPANY}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "URLInfoAbout" "${WEBSITE}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${APP_EXE}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "MadeVst3Folder" $1
  ${GetSize} "$INSTDIR" "/S=0K" $2 $3 $4
  ${GetSize} "${VST3_FOLDER}\${BUNDLE}" "/S=0K" $5 $3 $4
  IntOp $2 $2 + $5
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $2
SectionEnd

Section "Uninstall"
  ReadRegDWORD $1 HKLM "${UNINSTALL_KEY}" "MadeVst3Folder"

  RMDir /r "${VST3_FOLDER}\${BUNDLE}"
  ${If} $1 = 1
    RMDir "${VST3_FOLDER}"
  ${EndIf}

  Delete "${SHORTCUT}"
  Delete "$INSTDIR\${APP_EXE}"
  RMDir /r "$INSTDIR\licenses"
  Delete "$INSTDIR\${UNINSTALLER}"
  ; the folders only if nothing else is in them
  RMDir "$INSTDIR"
  RMDir "$PROGRAMFILES64\${COMPANY}"

  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
