#!/bin/sh
# Puts every picture on one sheet, each labelled with its number and size,
# shown at its own size and (for the small ones) also enlarged three times.
# Usage: tools/pictures/contact_sheet.sh [out.png]
# default out: /tmp/wrenquill_contact_sheet.png.  Needs imagemagick and
# fonts-dejavu-core.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
pics=$(cd "$here/../../resources/pictures" && pwd)
out=${1:-/tmp/wrenquill_contact_sheet.png}
IM=${IM_BIN:-/usr/bin}
font=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

tile() { # number -> $tmp/tile-number.png
    n=$1 f="$pics/$1.png"
    [ -f "$f" ] || return 0
    size=$("$IM/identify" -format '%wx%h' "$f")
    w=${size%x*}
    if [ "$w" -le 70 ]; then
        "$IM/convert" "$f" -bordercolor '#ffffff' -border 6 \
            \( "$f" -filter point -resize 300% \) -gravity center +append "$tmp/body.png"
    else
        cp "$f" "$tmp/body.png"
    fi
    "$IM/convert" "$tmp/body.png" -background '#ffffff' -font "$font" -pointsize 13 \
        -fill '#000000' label:"$n  ($size)" -gravity center -append \
        -bordercolor '#ffffff' -border 8 -bordercolor '#606060' -border 1 "$tmp/tile-$n.png"
}

row() { # out numbers...
    o=$1; shift
    list=""
    for n in "$@"; do tile "$n"; [ -f "$tmp/tile-$n.png" ] && list="$list $tmp/tile-$n.png"; done
    [ -n "$list" ] || return 0
    "$IM/convert" $list -background "#ffffff" -splice 6x0 -gravity center +append "$tmp/$o.png"
}

row r1 400 403 404 407 408
row r2 409 998 24332 24333 24337
row r3 405 406 1001 18006
row r4 1004 1005 1006 1007
row r5 1008 1009 1010 1011
row r6 1012 1013 1003
rows=""
for r in r1 r2 r3 r4 r5 r6; do [ -f "$tmp/$r.png" ] && rows="$rows $tmp/$r.png"; done
if [ -f "$pics/icons/wrenquill-256.png" ]; then
    "$IM/convert" -background '#e0e0e0' "$pics/icons/wrenquill-256.png" "$pics/icons/wrenquill-128.png" \
        "$pics/icons/wrenquill-64.png" "$pics/icons/wrenquill-48.png" -splice 10x0 -gravity center +append \
        -background '#ffffff' -font "$font" -pointsize 13 label:"icons/wrenquill-256, -128, -64, -48" -append \
        -bordercolor '#ffffff' -border 8 "$tmp/icons.png"
    rows="$rows $tmp/icons.png"
fi
"$IM/convert" $rows -background "#ffffff" -splice 0x6 -gravity west -append -bordercolor '#ffffff' -border 10 "$out"
echo "contact sheet: $out"
