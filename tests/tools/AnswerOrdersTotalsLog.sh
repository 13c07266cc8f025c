#!/bin/sh
# tools/answer-orders-totals in log mode: the lines of both tables, every piece, sum and pass; a table
# with a piece short (or one piece's line twice and another's never), a table missing as a whole, a
# failed piece and an empty log each fail the script; a piece's line twice is summed once.
# Run as: AnswerOrdersTotalsLog.sh <source folder>
set -u
totals="$1/tools/answer-orders-totals"
orders1="answer orders piece 1 of 2: 3 declarations, 10 schedules"
orders2="answer orders piece 2 of 2: 4 declarations, 20 schedules"
readings1="answer readings piece 1 of 1: 5 declarations, 7 presses"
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
expect 0 "both tables whole" "$orders1" "$orders2" "$readings1"
expect 1 "a piece of the orders' table missing" "$orders1" "$readings1"
expect 1 "a piece's line twice and another's never" "$orders1" "$orders1" "$readings1"
expect 1 "the readings' table missing" "$orders1" "$orders2"
expect 1 "the orders' table missing" "$readings1"
expect 1 "a piece failed" "$orders1" "$orders2" "$readings1" "[  FAILED  ] Pieces/AnswerOrders.X/1"
expect 1 "an empty log" ""
# The sums of the whole tables.
sums=$(printf '%s\n' "$orders1" "$orders2" "$readings1" | sh "$totals" - 2>/dev/null)
printf '%s\n' "$sums" | grep -qx "answer orders, 2 of 2 pieces: 7 declarations, 30 schedules" || {
  echo "the orders' sums are not told: $sums"
  failures=$((failures + 1))
}
# A piece's line that appears twice is summed once.
sums=$(printf '%s\n' "$orders1" "$orders2" "$orders2" "$readings1" | sh "$totals" - 2>/dev/null)
printf '%s\n' "$sums" | grep -qx "answer orders, 2 of 2 pieces: 7 declarations, 30 schedules" || {
  echo "a piece's line twice is summed twice: $sums"
  failures=$((failures + 1))
}
[ "$failures" -eq 0 ]
