#!/bin/sh
# Plays a burner from recorded answers lying beside this script: "devices"
# for the scan, "medium" for a drive's medium, "size" for the image size,
# "write" (and "write_status") for a write; "slow_erase" makes erasing slow. Every call is noted in "calls".
dir=$(dirname "$0")
echo "$*" >> "$dir/calls"
case " $* " in
  *" -devices "*) cat "$dir/devices" 2>/dev/null; exit 0 ;;
  *" -print_size "*) cat "$dir/size"; exit 0 ;;
  *" -list_speeds "*) cat "$dir/medium"; exit 0 ;;
  *" -blank "*) [ -f "$dir/slow_erase" ] && sleep 30; exit 0 ;;
  *" -commit"*)
    cat "$dir/write" 2>/dev/null
    exit "$(cat "$dir/write_status" 2>/dev/null || echo 0)" ;;
esac
exit 1
