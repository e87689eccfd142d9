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
# a query over the damaged page fails instead of ending early
if "$zvdb" sql t.db "select name from people where id > 0" > out.tsv 2> err.txt; then echo "damage not reported"; exit 1; fi
grep -q "^zvdb: 2001 " err.txt
# sql: statements change the file; a SELECT prints a header and its rows.
"$zvdb" create s.db people id:integer:key:notnull name:varchar
printf 'id\tname\n2\tbob\n1\talice\n' | "$zvdb" load s.db people >/dev/null
"$zvdb" sql s.db "create table [pets list] (name varchar(10) not null, age smallint, primary key (name))"
"$zvdb" sql s.db "insert into [pets list] (name, age) values ('it''s', 3)"
"$zvdb" sql s.db "insert into [pets list] (name) values ('Rex')"
"$zvdb" sql s.db "select age, name from [pets list] order by name desc" > out.tsv
printf 'age\tname\n\\N\tRex\n3\tit'"'"'s\n' > want.tsv
cmp out.tsv want.tsv
"$zvdb" sql s.db "select p.name, count(*) from people p, [pets list] where p.id < 2 group by p.name" > out.tsv
printf 'p.name\tcount(*)\nalice\t2\n' > want.tsv
cmp out.tsv want.tsv
"$zvdb" sql s.db "update [pets list] set age = 4 where name like 'R%'"
"$zvdb" sql s.db "delete from [pets list] where age < 4"
# select * lists the columns in the field schema's order, by name
"$zvdb" sql s.db "select * from [pets list]" > out.tsv
printf 'age\tname\n4\tRex\n' > want.tsv
cmp out.tsv want.tsv
# errors: code and message on standard error, exit status 1, nothing changed
if "$zvdb" sql s.db "select nope from [pets list]" > out.tsv 2> err.txt; then echo "bad column accepted"; exit 1; fi
grep -q "206 Unknown column: nope" err.txt
if "$zvdb" sql s.db "drop table people" 2> err.txt; then echo "unknown statement accepted"; exit 1; fi
grep -q "200 Unknown statement 'drop'" err.txt
"$zvdb" sql s.db "insert into [pets list] (name) values ('x')"
if "$zvdb" sql s.db "update [pets list] set name = 'x'" 2> err.txt; then echo "duplicate key accepted"; exit 1; fi
grep -q "^zvdb: 2005 " err.txt
"$zvdb" sql s.db "select name from [pets list]" > out.tsv
printf 'name\nRex\nx\n' > want.tsv
cmp out.tsv want.tsv
# sql without a statement: one per line of standard input; a failing line is
# reported, the lines after it still run, and the exit status is 1.
if printf 'create table lines (k integer, primary key (k))\ninsert into lines (k) values (1)\n\ninsert into lines (k) values (1)\ninsert into lines (k) values (2)\nselect k from lines\n' \
    | "$zvdb" sql s.db > out.tsv 2> err.txt; then echo "failed line not reported"; exit 1; fi
grep -q "^zvdb: 2005 " err.txt
printf 'k\n1\n2\n' > want.tsv
cmp out.tsv want.tsv
printf 'select k from lines where k > 1\n' | "$zvdb" sql s.db > out.tsv
printf 'k\n2\n' > want.tsv
cmp out.tsv want.tsv
