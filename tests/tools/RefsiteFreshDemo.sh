#!/bin/sh
# tools/refsite on a demo folder that does not exist yet: the folder is created and its reference
# site answers on 127.0.0.1. Run as: RefsiteFreshDemo.sh <source folder> <WEXIL program>
set -u
src="$1"
export WEXIL_PROGRAM="$2"
export QT_QPA_PLATFORM=offscreen
work="$(mktemp -d)"
port="$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
"$src/tools/refsite" "$work/demo" "$port" >"$work/log" 2>&1 &
pid=$!
ok=1
i=0
while [ $i -lt 100 ]; do
  if python3 -c "import urllib.request,sys; urllib.request.urlopen('http://127.0.0.1:$port/', timeout=1)" 2>/dev/null; then
    ok=0
    break
  fi
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
  i=$((i + 1))
done
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
if [ $ok -ne 0 ]; then
  echo "the reference site did not answer"; cat "$work/log"
elif [ ! -f "$work/demo/mirkav.ini" ]; then
  echo "no demo folder was created"; ok=1
else
  echo "refsite served a fresh demo"
fi
rm -rf "$work"
exit $ok
