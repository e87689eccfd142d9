// The database classes as start-up installs them: pictures in columns go
// through the hooks that start-up fills from graphics, and DatabaseQuery
// speaks to bound controls through data binding's interfaces and lists.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "binding/interfaces.h"
#include "dbclasses/dbobjects.h"
#include "dbclasses/query.h"
#include "graphics/picture.h"
#include "objects/builtins.h"
#include "startup/subsystems.h"

namespace {

using namespace zv;

// Owns one string made from the text and unlocks it in the destructor. A temporary Str("...")
// passed to a call therefore lives until the end of that full expression.
struct Str {
  explicit Str(std::string_view t) : s(makeString(t)) {}
  ~Str() { stringUnlock(s); }
  operator STRING() const { return s; }
  STRING s;
};

// Makes a new picture with a single pixel set to color at (x, y); the caller owns the picture. The
// surface reference that the getter returned is given back before returning.
PictureObject* picture(int32_t width, int32_t height, int32_t x, int32_t y, int32_t color) {
  PictureObject* p = newPictureObject(width, height);
  RGBSurfaceObject* s = pictureRGBSurfaceGetter(p, 0);
  rgbSurfaceSetPixel(s, x, y, color);
  unlockObject(&s->header);
  return p;
}

// Width, height and the colour at (x, y) of a picture the classes gave back;
// releases it.
std::string describe(Object* o, int32_t x, int32_t y) {
  auto* p = reinterpret_cast<PictureObject*>(o);
  // A null result reads as "nil", so a test can compare it like any other description.
  if (!p) return "nil";
  RGBSurfaceObject* s = pictureRGBSurfaceGetter(p, 0);
  char text[64];
  // The colour prints as six hex digits, so a 5 by 3 picture with red at the point gives "5x3
  // FF0000".
  std::snprintf(text, sizeof text, "%dx%d %06X", pictureWidthGetter(p, 0), pictureHeightGetter(p, 0),
                unsigned(rgbSurfaceGetPixel(s, x, y)));
  unlockObject(&s->header);
  unlockObject(o);
  return text;
}

class InstalledDatabaseClasses : public ::testing::Test {
 protected:
  void SetUp() override {
    installBuiltinClasses();
    // mkdtemp replaces the X's in place, which is why pattern is a writable array. Each test gets
    // its own folder and its own p.db.
    char pattern[] = "/tmp/zvdbpictureXXXXXX";
    folder_ = mkdtemp(pattern);
    db_ = createBuiltinDatabase(folder_ + "/p.db");
    ASSERT_NE(db_, nullptr);
    // The image column is a long varbinary, where the picture columns below store their pixels.
    databaseSQLExecute(db_, Str("create table art (id integer, name varchar(20), image long varbinary)"));
    ASSERT_EQ(databaseErrorCodeGetter(db_, 0), 0);
  }
  void TearDown() override {
    // The database is released first, and then its folder is removed.
    unlockObject(&db_->header);
    std::filesystem::remove_all(folder_);
  }
  std::string folder_;
  DatabaseObject* db_ = nullptr;
};

// A picture stored through the JPEG setter comes back through the MacPict getter with the same
// size and pixel. A text column gives null from a picture getter.
TEST_F(InstalledDatabaseClasses, RecordCursorAndUpdateCarryThePixels) {
  auto* r = reinterpret_cast<RecordObject*>(createObject(builtinClass("DatabaseRecord")));
  PictureObject* red = picture(5, 3, 4, 2, 0xFF0000);
  setDatabaseRecordIntegerColumn(r, Str("id"), 1);
  setDatabaseRecordColumn(r, Str("name"), Str("red"));
  setDatabaseRecordJPEGColumn(r, Str("image"), &red->header);
  EXPECT_EQ(describe(getDatabaseRecordMacPictColumn(r, Str("image")), 4, 2), "5x3 FF0000");
  EXPECT_EQ(getDatabaseRecordJPEGColumn(r, Str("name")), nullptr) << "text that is no picture";
  databaseInsertRecord(db_, Str("art"), r);
  EXPECT_EQ(databaseErrorCodeGetter(db_, 0), 0);
  unlockObject(&r->header);
  unlockObject(&red->header);

  auto* c = reinterpret_cast<CursorObject*>(databaseSQLSelect(db_, Str("select id, name, image from art")));
  ASSERT_NE(c, nullptr);
  // Fields are numbered from 1 in the select's column order, so field 3 is image and field 2 is
  // name.
  auto* image = reinterpret_cast<FieldObject*>(cursorGetFieldByIndex(c, 3));
  auto* name = reinterpret_cast<FieldObject*>(cursorGetFieldByIndex(c, 2));
  EXPECT_EQ(describe(cursorFieldJPEGGetter(image, 0), 4, 2), "5x3 FF0000");
  EXPECT_EQ(cursorFieldMactPictGetter(name, 0), nullptr);

  PictureObject* blue = picture(2, 7, 1, 6, 0x0000FF);
  // A picture set before cursorEdit leaves the row unchanged. After Edit, the field returns the
  // pending picture, and cursorUpdate writes it so that the next select reads it back.
  cursorFieldMactPictSetter(image, 0, &blue->header);
  EXPECT_EQ(describe(cursorFieldJPEGGetter(image, 0), 4, 2), "5x3 FF0000") << "nothing changes before Edit";
  cursorEdit(c);
  cursorFieldMactPictSetter(image, 0, &blue->header);
  EXPECT_EQ(describe(cursorFieldJPEGGetter(image, 0), 1, 6), "2x7 0000FF") << "the pending picture";
  cursorUpdate(c);
  unlockObject(&blue->header);
  unlockObject(&image->header);
  unlockObject(&name->header);
  unlockObject(&c->header);

  c = reinterpret_cast<CursorObject*>(databaseSQLSelect(db_, Str("select image from art")));
  // This select has only the image column, so the image is field 1.
  image = reinterpret_cast<FieldObject*>(cursorGetFieldByIndex(c, 1));
  EXPECT_EQ(describe(cursorFieldJPEGGetter(image, 0), 1, 6), "2x7 0000FF");
  unlockObject(&image->header);
  unlockObject(&c->header);
}

// A list-data receiver of the test's own, counting the reloads it hears;
// its class stays out of the registry, which holds only the contract's.
int reloadsHeard;

TEST_F(InstalledDatabaseClasses, QueryServesBoundListsThroughTheInterfaces) {
  // The class record is static, so it is made once. In its interface table the third entry is the
  // reload routine and the first two are null; the + turns the capture-free lambda into a plain
  // function pointer.
  static ClassRecord* receiverClass = newClassRecord();
  implementInterface(receiverClass, Interface::listDataNotificationReceiver,
                     {nullptr, nullptr, reinterpret_cast<void*>(+[](Object*) { ++reloadsHeard; })});
  reloadsHeard = 0;
  // Of the two rows, only the second matches once %1 becomes 'two'.
  databaseSQLExecute(db_, Str("insert into art (id, name) values (1, 'one')"));
  databaseSQLExecute(db_, Str("insert into art (id, name) values (2, 'two')"));

  auto* q = reinterpret_cast<QueryObject*>(createObject(builtinClass("DatabaseQuery")));
  // The query's database field gets a reference of its own, separate from the one TearDown
  // releases.
  q->database = db_;
  lockObject(&db_->header);
  q->sqlQuery = makeString("select name, id from art where name = '%1'");
  Object* receiver = createObject(receiverClass);
  auto add = reinterpret_cast<void (*)(Object*, Object*)>(
      lookUpInterfaceMethod(&q->header, Interface::listDataNotifier, "addListDataNotificationReceiver"));
  ASSERT_NE(add, nullptr);
  add(&q->header, receiver);
  unlockObject(receiver);

  auto setString = reinterpret_cast<void (*)(Object*, STRING)>(
      lookUpInterfaceMethod(&q->header, Interface::StringInterface, "setString"));
  auto perform = reinterpret_cast<void (*)(Object*)>(
      lookUpInterfaceMethod(&q->header, Interface::actionNotificationReceiver, "PerformAction"));
  auto count = reinterpret_cast<int32_t (*)(Object*)>(
      lookUpInterfaceMethod(&q->header, Interface::listDataProvider, "getcount"));
  auto row = reinterpret_cast<Object* (*)(Object*, int32_t)>(
      lookUpInterfaceMethod(&q->header, Interface::listDataProvider, "GetRow"));
  ASSERT_TRUE(setString && perform && count && row);
  // setString fills in %1 and reruns the query. That gives one reload and one matching row.
  setString(&q->header, Str("two"));
  EXPECT_EQ(reloadsHeard, 1);
  ASSERT_EQ(count(&q->header), 1);
  // Rows are numbered from 1. The row's tuple has two fields, name and id, and field 2 reads as
  // the text "2".
  Object* r = row(&q->header, 1);
  auto fieldCount = reinterpret_cast<int32_t (*)(Object*)>(
      lookUpInterfaceMethod(r, Interface::tupleInterface, "FieldCount"));
  auto field = reinterpret_cast<STRING (*)(Object*, int32_t)>(
      lookUpInterfaceMethod(r, Interface::tupleInterface, "getIndString"));
  ASSERT_TRUE(fieldCount && field);
  EXPECT_EQ(fieldCount(r), 2);
  STRING second = field(r, 2);
  EXPECT_EQ(stringText(second), "2");
  stringUnlock(second);
  unlockObject(r);
  // PerformAction reloads the query again, which is the second reload heard.
  perform(&q->header);
  EXPECT_EQ(reloadsHeard, 2);

  // ScrollableCursor also implements listDataProvider, so bound lists can use it as well as the
  // query.
  Object* scrollable = createObject(builtinClass("ScrollableCursor"));
  EXPECT_TRUE(implements(scrollable, Interface::listDataProvider));
  unlockObject(scrollable);
  unlockObject(&q->header);
}

}  // namespace
