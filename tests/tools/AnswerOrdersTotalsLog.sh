#!/bin/sh
# tools/answer-orders-totals in log mode: the lines of the three tables, every piece, sum and pass;
# a table with a piece short (or one piece's line twice and another's never), a table missing as a
# whole, a failed piece, an empty log, a roads table none of whose pieces delivered a file again,
# gave a wrong word or took one back, and a readings table none of whose pieces counted one of what
# the whole table must hold (answers read from their rest, copies, PDFs, answers held under A,
# questions, under A, under E and several of one schedule, wrong words taken back) each fail
# the script (a piece alone may give none); a piece's line twice is summed once.
# Run as: AnswerOrdersTotalsLog.sh <source folder>
set -u
totals="$1/tools/answer-orders-totals"
orders1="answer orders piece 1 of 2: 3 declarations, 10 schedules"
orders2="answer orders piece 2 of 2: 4 declarations, 20 schedules"
# A readings piece's line: its piece and pieces, then the answers read from their rest, copies, PDFs,
# answers held under A and under E, questions, schedules holding several answers, questions under A
# and under E, and wrong words taken back.
readings() {
  echo "answer readings piece $1 of $2: 5 declarations, 5 schedules, 40 presses ($3 read from the answers' rest)," \
    "4 activity rows, $4 copies, $5 PDFs; 6 presses hold an answer the send window lists ($6 under A, $7 under E);" \
    "2 schedules played with every question answered truly, $8 questions (1 of two documents, 1 of more, $9" \
    "schedules holding several answers, ${10} asked under A, ${11} asked under E), 0 schedules left with the" \
    "status unknown and nothing to ask, ${12} wrong words taken back"
}
readings1=$(readings 1 1 2 1 1 1 1 2 1 1 1 2)
roads1="answer roads piece 1 of 1: 3 schedules, 9 actions, 1 files delivered again, 2 wrong words (1 under A), 1 taken back, 0 given again"
roads2="answer roads piece 2 of 2: 2 schedules, 5 actions, 1 files delivered again, 1 wrong words (0 under A), 1 taken back, 0 given again"
roadsNone1="answer roads piece 1 of 2: 3 schedules, 9 actions, 1 files delivered again, 0 wrong words (0 under A), 0 taken back, 1 given again"
roadsNone2="answer roads piece 2 of 2: 2 schedules, 5 actions, 1 files delivered again, 0 wrong words (0 under A), 0 taken back, 2 given again"
roadsUnwrong="answer roads piece 2 of 2: 2 schedules, 5 actions, 1 files delivered again, 0 wrong words (2 under A), 1 taken back, 0 given again"
roadsUntaken="answer roads piece 2 of 2: 2 schedules, 5 actions, 1 files delivered again, 1 wrong words (0 under A), 0 taken back, 0 given again"
roadsUndelivered1="answer roads piece 1 of 2: 3 schedules, 9 actions, 0 files delivered again, 0 wrong words (0 under A), 0 taken back, 1 given again"
roadsUndelivered2="answer roads piece 2 of 2: 2 schedules, 5 actions, 0 files delivered again, 1 wrong words (0 under A), 1 taken back, 0 given again"
failures=0
expect() {
  want="$1"
  name="$2"
  shift 2
  out=$(printf '%s\n' "$@" | sh "$totals" - 2>&1) && got=0 || got=1
  if [ "$got" != "$want" ]; then
    echo "$name: the script ended $([ "$got" = 0 ] && echo 0 || echo non-zero), expected otherwise:"
    printf '%s\n' "$out"
    failures=$((failures + 1))
  fi
}
expect 0 "the three tables whole" "$orders1" "$orders2" "$readings1" "$roads1"
expect 1 "a piece of the orders' table missing" "$orders1" "$readings1" "$roads1"
expect 1 "a piece's line twice and another's never" "$orders1" "$orders1" "$readings1" "$roads1"
expect 1 "the readings' table missing" "$orders1" "$orders2" "$roads1"
expect 1 "the roads' table missing" "$orders1" "$orders2" "$readings1"
expect 1 "the orders' table missing" "$readings1" "$roads1"
expect 1 "a piece failed" "$orders1" "$orders2" "$readings1" "$roads1" "[  FAILED  ] Pieces/AnswerOrders.X/1"
expect 1 "an empty log" ""
expect 0 "a piece of the roads with no wrong word, another with some" "$orders1" "$orders2" "$readings1" "$roadsNone1" \
  "$roads2"
expect 1 "the roads with no wrong word and none taken back" "$orders1" "$orders2" "$readings1" "$roadsNone1" \
  "$roadsNone2"
expect 1 "the roads with no wrong word" "$orders1" "$orders2" "$readings1" "$roadsNone1" "$roadsUnwrong"
expect 1 "the roads with none taken back" "$orders1" "$orders2" "$readings1" "$roadsNone1" "$roadsUntaken"
expect 1 "the roads with no file delivered again" "$orders1" "$orders2" "$readings1" "$roadsUndelivered1" \
  "$roadsUndelivered2"
# The readings: each of what the whole table must hold may be missing from a piece, not from both.
readingsNone1=$(readings 1 2 0 0 0 0 0 0 0 0 0 0)
readingsAll2=$(readings 2 2 2 1 1 1 1 2 1 1 1 2)
expect 0 "a piece of the readings with none of the whole's counts, another with all" "$orders1" "$orders2" \
  "$readingsNone1" "$readingsAll2" "$roads1"
for missing in "read from the answers' rest:3" "copies:4" "PDFs:5" "held under A:6" "questions:8" \
  "schedules holding several answers:9" "asked under A:10" "asked under E:11" "wrong words taken back:12"; do
  place=${missing##*:}
  # The second piece's counts with this one 0 (its place among the arguments of readings).
  set -- 2 2 2 1 1 1 1 2 1 1 1 2
  counts=""
  i=0
  for count in "$@"; do
    i=$((i + 1))
    [ "$i" -eq "$place" ] && count=0
    counts="$counts $count"
  done
  # shellcheck disable=SC2086
  expect 1 "the readings with no ${missing%:*}" "$orders1" "$orders2" "$readingsNone1" "$(readings $counts)" "$roads1"
done
# The sums of the whole tables.
sums=$(printf '%s\n' "$orders1" "$orders2" "$readings1" "$roads1" | sh "$totals" - 2>/dev/null)
printf '%s\n' "$sums" | grep -qx "answer orders, 2 of 2 pieces: 7 declarations, 30 schedules" || {
  echo "the orders' sums are not told: $sums"
  failures=$((failures + 1))
}
# A piece's line that appears twice is summed once.
sums=$(printf '%s\n' "$orders1" "$orders2" "$orders2" "$readings1" "$roads1" | sh "$totals" - 2>/dev/null)
printf '%s\n' "$sums" | grep -qx "answer orders, 2 of 2 pieces: 7 declarations, 30 schedules" || {
  echo "a piece's line twice is summed twice: $sums"
  failures=$((failures + 1))
}
[ "$failures" -eq 0 ]
