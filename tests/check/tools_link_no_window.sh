#!/bin/sh
# The tools stand apart from the window: no symbol of the window and no sound output linked in.
# Usage: tools_link_no_window.sh EXECUTABLE...
status=0
for tool in "$@"; do
    window=$(nm -C "$tool" | grep -c 'TFrmMain')
    openal=$(nm -D "$tool" | grep -cE ' U alc?[A-Z]')
    needed=$(readelf -d "$tool" | grep -ci 'NEEDED.*openal')
    if [ "$window" -ne 0 ] || [ "$openal" -ne 0 ] || [ "$needed" -ne 0 ]; then
        echo "$tool: $window window symbols, $openal OpenAL calls, $needed OpenAL libraries"
        status=1
    fi
done
exit $status
