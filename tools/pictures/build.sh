#!/bin/sh
# Rebuilds every picture in resources/pictures/ from its SVG source.
#
# Each resources/pictures/src/NNNN.svg is rendered at its exact size with
# rsvg-convert, laid on its background colour and remapped (no dithering)
# onto the fixed 16-colour palette in tools/pictures/palette.png, giving a
# palette PNG resources/pictures/NNNN.png.  The full-colour desktop icons
# icons/wrenquill-{48,64,128,256}.png come from icons/wrenquill.svg (the same
# drawing as the 16-colour program icon 1001).
#
# Needs (Debian): librsvg2-bin (rsvg-convert), imagemagick (convert,
# identify, compare) and fonts-dejavu-core (DejaVu Sans Bold, used for the
# letters drawn in some pictures).
#
# Usage: tools/pictures/build.sh [NNNN ...]   (no argument: everything)
set -eu

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
pics="$root/resources/pictures"
palette="$here/palette.png"

# ImageMagick 6 from Debian; call it by full path so that no other program
# called "convert" earlier on PATH is picked up.
IM_BIN=${IM_BIN:-/usr/bin}
IM_CONVERT="$IM_BIN/convert"

for tool in rsvg-convert "$IM_CONVERT" fc-list; do
    command -v "$tool" >/dev/null 2>&1 || {
        echo "build.sh: $tool not found (apt-get install librsvg2-bin imagemagick fontconfig)" >&2
        exit 1
    }
done
fc-list : family style | grep -q 'DejaVu Sans:style=Bold$' || {
    echo "build.sh: font DejaVu Sans Bold missing (apt-get install fonts-dejavu-core)" >&2
    exit 1
}

# number  size  background
table='
400    40  #c0c0c0
403    40  #c0c0c0
404    40  #c0c0c0
407    40  #c0c0c0
408    40  #c0c0c0
409    40  #c0c0c0
440    40  #c0c0c0
998    40  #c0c0c0
24332  40  #c0c0c0
24333  40  #c0c0c0
24337  40  #c0c0c0
405    38  #c0c0c0
406    38  #c0c0c0
1004   70  #c0c0c0
1005   70  #c0c0c0
1006   70  #c0c0c0
1007   70  #c0c0c0
1008   70  #c0c0c0
1009   70  #c0c0c0
1010   70  #c0c0c0
1011   70  #c0c0c0
1012   70  #c0c0c0
1013   70  #c0c0c0
1003   300 #c0c0c0
1001   32  #c0c0c0
18006  32  #c0c0c0
'

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

render() { # number size background
    n=$1 size=$2 bg=$3
    src="$pics/src/$n.svg"
    [ -f "$src" ] || { echo "build.sh: missing source $src" >&2; return 1; }
    rsvg-convert -w "$size" -h "$size" "$src" -o "$tmp/$n.png"
    "$IM_CONVERT" "$tmp/$n.png" -background "$bg" -alpha remove -alpha off \
        -dither None -remap "$palette" -strip \
        -define png:exclude-chunks=date,time PNG8:"$pics/$n.png"
    echo "built $n.png (${size}x$size)"
}

wanted=" $* "
echo "$table" | while read -r n size bg; do
    [ -n "$n" ] || continue
    if [ $# -gt 0 ]; then case "$wanted" in *" $n "*) ;; *) continue ;; esac; fi
    render "$n" "$size" "$bg"
done

if [ $# -eq 0 ] || case "$wanted" in *" icons "*) true ;; *) false ;; esac; then
    for s in 48 64 128 256; do
        rsvg-convert -w $s -h $s "$pics/icons/wrenquill.svg" -o "$tmp/icon.png"
        "$IM_CONVERT" "$tmp/icon.png" -strip -define png:exclude-chunks=date,time \
            PNG32:"$pics/icons/wrenquill-$s.png"
        echo "built icons/wrenquill-$s.png"
    done
fi

[ $# -gt 0 ] || sh "$here/check.sh"
