#!/usr/bin/env bash
# Builds the program and starts it on the demo program folder build/demo:
# the built program folder, its organisation list imported and demo values
# of the head organisation and one branch entered. The folder is prepared
# once; later runs keep what was typed (delete build/demo to start afresh).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
demo=build/demo
if [ ! -f "$demo/DBZORBIS.mdb" ]; then
    mkdir -p "$demo"
    cp -r build/program/. "$demo/"
    rm -f "$demo/zorbis" "$demo/zorbis-cli"
    build/program/zorbis-cli --dir "$demo" orgs >/dev/null
    sqlite3 "$demo/DBZORBIS.mdb" < data/demo/values.sql
fi
exec build/program/zorbis --dir "$demo" "$@"
