/*
 * Produces each combination of FROM-table rows that the filter accepts and hands it to a sink.
 * Tables after the first are read once into Level buffers, pruned by their own predicates and,
 * given a same-kind equality with an earlier table, chained by a hash of their column. The first
 * table is then streamed, and for each of its rows a depth-first walk over the levels fills one
 * RowPart per table.
 */
#include "database/sqlscan.h"

#include <cstdint>
#include <string>


namespace zv::db {

namespace {

bool integral(int type) { return type == kSmallInt || type == kInteger; }
bool textual(int type) { return type == kChar || type == kTimestamp || type == kRaw; }

// The bytes under which "=" finds a value: integers by value, text as is.
bool hashKey(const RowPart& part, const BoundColumn& column, std::string& key) {
  Field f;
  if (!findField(part.entry, part.length, column.index, f)) return false;
  key.clear();
  // The 'i' and 't' tags keep integer and text keys apart; widening to 64 bits gives equal integer
  // values the same key.
  if (integral(f.type)) {
    const int64_t v = loadInteger(f.type, f.value);
    key.push_back('i');
    key.append(reinterpret_cast<const char*>(&v), sizeof v);
  } else if (textual(f.type)) {
    key.push_back('t');
    key.append(f.value);
  } else {
    // Any other type, or a missing field, yields no key.
    return false;
  }
  return true;
}

// One table after the first, held in memory.
uint64_t hashOf(const std::string& key) {
  uint64_t h = 14695981039346656037ull;
  for (unsigned char c : key) h = (h ^ c) * 1099511628211ull;
  return h;
}

constexpr uint32_t kEnd = UINT32_MAX;

// One table after the first, held in memory.  Hashed, its rows are chained
// per bucket in table order; rows of another key that share a bucket are
// passed over by their hash, and the condition decides the rest.
struct Level {
  std::string arena;
  std::vector<uint32_t> starts;  // entry offsets; lengths follow from the next
  bool hashed = false;
  BoundColumn probe;  // of an earlier table
  std::vector<uint64_t> hashes;
  std::vector<uint32_t> heads, chain;
  uint64_t wanted = 0;
  uint32_t at = kEnd;

  RowPart part(uint32_t i) const {
    const uint32_t end = i + 1 < starts.size() ? starts[i + 1] : uint32_t(arena.size());
    return {reinterpret_cast<const uint8_t*>(arena.data()) + starts[i], end - starts[i]};
  }
  void index() {
    // The bucket count is a power of two, at least 16 and at least twice the rows, so masking by
    // size - 1 picks a bucket: 20 rows give 64 buckets.
    size_t size = 16;
    while (size < 2 * hashes.size()) size *= 2;
    heads.assign(size, kEnd);
    std::vector<uint32_t> tails(size, kEnd);
    chain.assign(hashes.size(), kEnd);
    for (uint32_t i = 0; i < hashes.size(); ++i) {
      const size_t b = size_t(hashes[i]) & (size - 1);
      (tails[b] == kEnd ? heads[b] : chain[tails[b]]) = i;
      tails[b] = i;
    }
  }
  // The first row (start) or the next one that may match.
  void start(bool found, uint64_t hash) {
    if (!hashed) {
      at = starts.empty() ? kEnd : 0;
      return;
    }
    wanted = hash;
    at = found ? heads[size_t(hash) & (heads.size() - 1)] : kEnd;
    skip();
  }
  void advance() {
    if (!hashed) {
      at = at + 1 < starts.size() ? at + 1 : kEnd;
      return;
    }
    // at is still the row just handed out, so its chain link gives the next candidate.
    at = chain[at];
    skip();
  }
  void skip() {
    while (at != kEnd && hashes[at] != wanted) at = chain[at];
  }
};

// Whether a predicate reads table t alone.
bool onlyTable(const BoundPredicate& p, int t) {
  return p.column.table == t && (!p.valueIsColumn || p.other.table == t);
}

}  // namespace

bool scanRows(Database& db, const std::vector<FromTable>& from, const Filter& filter,
              const SqlServices& services, const RowSink& sink) {
  const int n = int(from.size());
  // Indices of the predicates that every accepted row must satisfy.
  const std::vector<size_t> must = filter.conjuncts();
  std::vector<RowPart> parts(static_cast<size_t>(n));
  std::vector<Level> levels(static_cast<size_t>(n));
  std::vector<std::vector<size_t>> local(static_cast<size_t>(n));
  // Each such predicate that reads one table alone is tested as soon as that table's row is read.
  for (size_t i : must)
    for (int t = 0; t < n; ++t)
      if (onlyTable(filter.predicates[i], t)) local[size_t(t)].push_back(i);
  auto passes = [&](int t) {
    for (size_t i : local[size_t(t)])
      if (!filter.test(i, parts.data())) return false;
    return true;
  };

  for (int t = 1; t < n; ++t) {
    Level& level = levels[size_t(t)];
    BoundColumn own;
    for (size_t i : must) {
      const BoundPredicate& p = filter.predicates[i];
      // Only an equality between two columns of the same kind is hashed, so both sides build keys
      // alike; the first one tying this table to an earlier table is used.
      if (p.op != kEqual || !p.valueIsColumn) continue;
      const bool sameKind = (integral(p.column.type) && integral(p.other.type)) ||
                            (textual(p.column.type) && textual(p.other.type));
      if (!sameKind) continue;
      if (p.column.table == t && p.other.table < t) {
        own = p.column, level.probe = p.other, level.hashed = true;
        break;
      }
      if (p.other.table == t && p.column.table < t) {
        own = p.other, level.probe = p.column, level.hashed = true;
        break;
      }
    }
    RowCursor rows(db, from[size_t(t)].def->name);
    if (!rows.valid()) return false;
    std::string key;
    while (rows.next()) {
      if (services.background) services.background();
      parts[size_t(t)] = {rows.entry(), rows.entryLength()};
      if (!passes(t)) continue;
      if (level.hashed) {
        // A row whose column gives no key is not stored.
        if (!hashKey(parts[size_t(t)], own, key)) continue;
        level.hashes.push_back(hashOf(key));
      }
      level.starts.push_back(uint32_t(level.arena.size()));
      level.arena.append(reinterpret_cast<const char*>(rows.entry()), rows.entryLength());
    }
    // A cursor that stopped on an error is reported rather than taken as the table's end.
    if (db.errorCode()) return false;
    if (level.hashed) level.index();
  }

  RowCursor first(db, from[0].def->name);
  if (!first.valid()) return false;
  std::string key;
  while (first.next()) {
    if (services.background) services.background();
    parts[0] = {first.entry(), first.entryLength()};
    if (!passes(0)) continue;
    int t = 1;
    auto start = [&](int level) {
      Level& l = levels[size_t(level)];
      // The probe column belongs to an earlier table, whose part is already set on this path.
      const bool found = l.hashed && hashKey(parts[size_t(l.probe.table)], l.probe, key);
      l.start(found, found ? hashOf(key) : 0);
    };
    if (n == 1) {
      if (filter.matches(parts.data()) && !sink(parts.data())) return false;
      continue;
    }
    start(1);
    while (t >= 1) {
      Level& l = levels[size_t(t)];
      // This level is exhausted for the current outer rows; step back to advance the one above.
      if (l.at == kEnd) {
        --t;
        continue;
      }
      parts[size_t(t)] = l.part(l.at);
      // Advancing before descending lets the return to this level resume at the next row.
      l.advance();
      if (t + 1 < n) {
        start(++t);
      } else if (filter.matches(parts.data()) && !sink(parts.data())) {
        return false;
      }
    }
  }
  return db.errorCode() == 0;
}

}  // namespace zv::db
