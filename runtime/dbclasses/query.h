// DatabaseQuery and ScrollableCursor: a query that runs itself and keeps
// its rows in memory for the controls bound to it.
//
// A ScrollableCursor reads every row of a DatabaseCursor as text when it is
// made, so a list can ask for any row in any order; its rows are
// DatabaseRecord objects, which the list reads through their FieldCount and
// getIndString.  A DatabaseQuery keeps the ScrollableCursor of its last run
// and tells its list-data receivers after each run.
//
// The receiver lists belong to data binding, a subsystem beside this one:
// start-up fills the hooks below with binding's list routines, and until
// then a query keeps no receivers.  The routines below are the methods that
// start-up enters for the binding interfaces.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "dbclasses/dbobjects.h"
#include "objects/object.h"

namespace zv {

struct ScrollableObject {
  Object header;
  std::vector<std::vector<std::string>>* rows;  // each row's column texts
  std::vector<std::string>* names;              // the column names
  int32_t reserved[2];
};
static_assert(sizeof(void*) != 4 || sizeof(ScrollableObject) == 40, "the ScrollableCursor instance size");

// The first two fields are the Database and SQLQuery properties, which
// images read and write in place.
struct QueryObject {
  Object header;
  DatabaseObject* database;
  STRING sqlQuery;
  STRING parameter;
  ScrollableObject* result;  // of the last run; null before
  void* listReceivers;       // binding's receiver list head
  int32_t reserved;
};
static_assert(sizeof(void*) != 4 || sizeof(QueryObject) == 48, "the DatabaseQuery instance size");

struct QueryReceiverHooks {
  void (*add)(void*& list, Object* receiver) = nullptr;
  void (*remove)(void*& list, Object* receiver) = nullptr;
  void (*clear)(void*& list) = nullptr;
  void (*broadcastReload)(void* const& list) = nullptr;
};
void setQueryReceiverHooks(const QueryReceiverHooks& hooks);

void destroyScrollable(Object* o, ClassRecord*);
void destroyQuery(Object* o, ClassRecord*);

// Reads the rest of the cursor's rows (from its current row on) into a new
// ScrollableCursor; an empty one for nil.
ScrollableObject* scrollableFromCursor(CursorObject* c);

// ScrollableCursor's methods: the constructor method, and listDataProvider.
void scrollableConstruct(ScrollableObject* s, CursorObject* c);
int32_t scrollableGetCount(ScrollableObject* s);
Object* scrollableGetRow(ScrollableObject* s, int32_t row);  // 1-based; a new DatabaseRecord or nil

// DatabaseRecord as a row: tupleInterface.
int32_t recordFieldCount(RecordObject* r);
STRING recordGetIndString(RecordObject* r, int32_t index);  // 1-based; a new reference

// DatabaseQuery: listDataProvider, listDataNotifier,
// actionNotificationReceiver (runs the query) and StringInterface (sets the
// parameter).
int32_t queryGetCount(QueryObject* q);
Object* queryGetRow(QueryObject* q, int32_t row);
void queryAddListDataReceiver(QueryObject* q, Object* receiver);
void queryRemoveListDataReceiver(QueryObject* q, Object* receiver);
void queryPerformAction(QueryObject* q);
void querySetString(QueryObject* q, STRING text);

// Adds the ScrollableCursor constructor method to its class.
void installQueryMethods();

}  // namespace zv

extern "C" {
void databaseQueryRunQuery(zv::QueryObject* q);
void databaseQuerySetParameter(zv::QueryObject* q, zv::STRING text);
}
