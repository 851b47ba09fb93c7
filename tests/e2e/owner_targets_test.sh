#!/usr/bin/env bash
# Programs that offer their text only in the older X11 targets are looked up with that text
# (TEXT answered as STRING, COMPOUND_TEXT with a Chinese part); a letter code page 936 lacks
# is looked up in its closest form (naïve as naive); content without any text is not looked
# up at all.
set -u
program=$1 server=$2 fixtures=$3
source "$(dirname "$0")/xvfb.sh"
start_xvfb
start_server "$server" "$fixtures"
start_program "$program"

offer TEXT STRING "textonly"
wait_for_request "/search?q=textonly&" 5 >/dev/null || fail "a TEXT-only copy was not looked up: $(cat "$SERVER_LOG")"

offer COMPOUND_TEXT COMPOUND_TEXT $'compound \e$)A\xC4\xE3'
wait_for_request "/search?q=compound%20%C4%E3&" 5 >/dev/null ||
  fail "a COMPOUND_TEXT-only copy was not looked up: $(cat "$SERVER_LOG")"

copy_text "naïve"
wait_for_request "/search?q=naive&" 5 >/dev/null || fail "naïve was not looked up as naive: $(tail -n 1 "$SERVER_LOG")"

offer image/png image/png $'\x89PNG'
sleep 1.5
! grep -q "/search?q=&" "$SERVER_LOG" || fail "a copy without text was looked up as the empty word"
copy_text "hello"
wait_for_request "/search?q=hello&" 5 >/dev/null || fail "the copy after the image was not looked up"

close_with_escape "$wid"
echo "PASS"
