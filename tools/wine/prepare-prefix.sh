#!/usr/bin/env bash
# Creates a Wine prefix for running Velkarn's Windows build: Chinese fonts, a virtual
# desktop (window frames, no 2-second hide delay on bare Xvfb), no crash dialog, no
# Mono/Gecko installers, and drive D: mapped to a scratch folder next to the prefix.
# Usage: prepare-prefix.sh PREFIX_DIR DRIVE_D_DIR
set -euo pipefail
prefix=$1 drive_d=$2

export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" LANG=C.UTF-8
unset DISPLAY
rm -rf "$prefix"
mkdir -p "$(dirname "$prefix")" "$drive_d"
wineboot -i >/dev/null 2>&1

fonts=$(dpkg -L fonts-wine | grep '\.ttf$')
cp $fonts "$prefix/drive_c/windows/Fonts/"

# Window titles in "Microsoft YaHei UI" bold, 9 pt, as on a Chinese Windows (a LOGFONTW).
# With Wine's default caption font, full-width punctuation such as "！" draws as a box even
# though the Chinese characters around it come through its font link.
caption_font=f4ffffff000000000000000000000000bc02000000000001000000224d006900630072006f0073006f006600740020005900610048006500690020005500490000000000000000000000000000000000000000000000000000000000

reg=$(mktemp --suffix=.reg)
{
  printf 'REGEDIT4\r\n\r\n'
  printf '[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]\r\n'
  for f in "Microsoft YaHei" "Microsoft YaHei UI" SimSun NSimSun SimHei "Segoe UI"; do
    printf '"%s"="WenQuanYi Micro Hei"\r\n' "$f"
  done
  printf '\r\n[HKEY_CURRENT_USER\\Control Panel\\Desktop\\WindowMetrics]\r\n"CaptionFont"=hex:%s\r\n' \
    "$(sed 's/../&,/g; s/,$//' <<< "$caption_font")"
  printf '\r\n[HKEY_CURRENT_USER\\Software\\Wine\\Explorer]\r\n"Desktop"="Default"\r\n'
  printf '\r\n[HKEY_CURRENT_USER\\Software\\Wine\\Explorer\\Desktops]\r\n"Default"="1024x768"\r\n'
  printf '\r\n[HKEY_CURRENT_USER\\Software\\Wine\\WineDbg]\r\n"ShowCrashDialog"=dword:00000000\r\n'
  printf '\r\n[HKEY_CURRENT_USER\\Software\\Wine\\DllOverrides]\r\n"mscoree"=""\r\n"mshtml"=""\r\n'
} > "$reg"
wine regedit /S "$(winepath -w "$reg")" >/dev/null 2>&1
rm -f "$reg"
for f in Tahoma "Tahoma Bold" "MS Shell Dlg" "MS Shell Dlg 2"; do
  wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink' \
    /v "$f" /t REG_MULTI_SZ /d 'wqy-microhei.ttc,WenQuanYi Micro Hei' /f >/dev/null 2>&1
done
ln -sfn "$drive_d" "$prefix/dosdevices/d:"
# Flush the registry and drop the display-less server before any window is made.
wineserver -k || true
