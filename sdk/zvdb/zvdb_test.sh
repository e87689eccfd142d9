#!/bin/sh
# zvdb end to end: create, load, dump, check, and a damaged page found.
set -eu
zvdb=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir"
"$zvdb" create t.db
"$zvdb" create t.db people id:integer:key:notnull name:varchar note:longvarchar
printf 'id\tname\tnote\n2\tbob\\tby\t\\N\n1\talice\thello\n' | "$zvdb" load t.db people >/dev/null
"$zvdb" dump t.db people > out.tsv
printf '# people (id integer key1 notnull, name varchar, note longvarchar)\nid\tname\tnote\n1\talice\tblob:5:a430d84680aabd0b\n2\tbob\\tby\t\\N\n' > want.tsv
cmp out.tsv want.tsv
"$zvdb" check t.db > /dev/null
if printf 'id\n1\n' | "$zvdb" load t.db people 2>/dev/null; then echo "duplicate key loaded"; exit 1; fi
# page 4 is the people table's leaf: break its first entry's length
printf '\377\377' | dd of=t.db bs=1 seek=$((64 + 8192 * 4 + 18)) conv=notrunc 2>/dev/null
if "$zvdb" check t.db > report.txt; then echo "damage not found"; exit 1; fi
grep -q "damaged" report.txt
