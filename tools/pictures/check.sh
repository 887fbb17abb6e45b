#!/bin/sh
# Checks the built pictures: every resources/pictures/NNNN.png exists, has its
# exact size, is a palette PNG of at most 16 colours all taken from the fixed
# palette, and each animation pair differs visibly.
# Needs imagemagick.  Exit status 0 when all is well.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
pics=$(cd "$here/../../resources/pictures" && pwd)
IM=${IM_BIN:-/usr/bin}

allowed='000000 800000 008000 808000 000080 800080 008080 C0C0C0 808080 FF0000 00FF00 FFFF00 0000FF FF00FF 00FFFF FFFFFF'

fail=0
bad() { echo "FAIL: $*"; fail=1; }

for entry in 400:40 403:40 404:40 407:40 408:40 409:40 440:40 998:40 24332:40 24333:40 24337:40 \
             405:38 406:38 1004:70 1005:70 1006:70 1007:70 1008:70 1009:70 1010:70 \
             1011:70 1012:70 1013:70 1003:300 1001:32 18006:32; do
    n=${entry%%:*} s=${entry#*:}
    f="$pics/$n.png"
    [ -f "$f" ] || { bad "$n.png missing"; continue; }
    got=$("$IM/identify" -format '%w %h %k' "$f")
    set -- $got
    [ "$1 $2" = "$s $s" ] || bad "$n.png is $1x$2, wants ${s}x$s"
    [ "$3" -le 16 ] || bad "$n.png has $3 colours"
    # PNG colour type byte (offset 25): 3 means indexed (palette)
    ctype=$(od -An -tu1 -j25 -N1 "$f" | tr -d ' ')
    [ "$ctype" = 3 ] || bad "$n.png is not a palette PNG (colour type $ctype)"
    for c in $("$IM/convert" "$f" -unique-colors -depth 8 txt:- | sed -n 's/.*#\([0-9A-Fa-f]\{6\}\).*/\1/p'); do
        case " $allowed " in *" $(echo "$c" | tr a-f A-F) "*) ;; *) bad "$n.png uses colour #$c outside the palette" ;; esac
    done
done

for pair in 1004:1005 1006:1007 1008:1009 1010:1011 1012:1013; do
    a=${pair%%:*} b=${pair#*:}
    [ -f "$pics/$a.png" ] && [ -f "$pics/$b.png" ] || continue
    # at least 4% of the pixels change between the two frames
    d=$("$IM/compare" -metric AE "$pics/$a.png" "$pics/$b.png" null: 2>&1 || true)
    d=${d%%.*}
    [ "$d" -ge 196 ] || bad "frames $a and $b differ in only $d pixels"
done

for s in 48 64 128 256; do
    f="$pics/icons/wrenquill-$s.png"
    [ -f "$f" ] || { bad "icons/wrenquill-$s.png missing"; continue; }
    [ "$("$IM/identify" -format '%w %h' "$f")" = "$s $s" ] || bad "icons/wrenquill-$s.png has the wrong size"
done

if [ $fail = 0 ]; then echo "pictures: all checks passed"; else exit 1; fi
