/*
 * Checks the drag item's behaviour through its C entry points: entries follow the current item,
 * next-item walks skip empty items, typed data keeps its four-character code, held objects keep
 * exact reference counts, copies shift rectangles, and null or negative input is tolerated.
 */
#include "clipboard/dragitem.h"

#include <gtest/gtest.h>

#include "clipboard/clipboardtest.h"
#include "files/folderitem.h"
#include "graphics/picture.h"

namespace zvtest {
namespace {

using namespace zv;

using DragItems = ClipboardObjects;

TEST_F(DragItems, EntriesBelongToTheCurrentItem) {
  DragItemObject* d = newDragItem();
  // Text goes to item 0, the item a new drag item starts with.
  dragItemTextSetter(d, 0, text("first"));
  DragItemAddItem(d, 10, 20, 30, 40);
  EXPECT_EQ(d->currentItem, 1);  // the setters that follow fill the new item
  EXPECT_FALSE(DragItemTextAvailable(d));
  dragItemTextSetter(d, 0, text("second"));
  EXPECT_EQ(d->itemCount, 2);
  EXPECT_EQ(dragItemDropLeft(d, 0), 10);
  EXPECT_EQ(dragItemDropTop(d, 0), 20);
  // The rectangle was given as width 30 and height 40, stored as right 40 and bottom 60, and read
  // back as sizes.
  EXPECT_EQ(dragItemDropWidth(d, 0), 30);
  EXPECT_EQ(dragItemDropHeight(d, 0), 40);

  d->currentItem = 0;
  EXPECT_EQ(take(dragItemTextGetter(d, 0)), "first");
  // setDropRect was never called for item 0, so every rectangle reader gives 0.
  EXPECT_EQ(dragItemDropWidth(d, 0), 0);  // item 0 has no rectangle here
  EXPECT_TRUE(DragItemNextItem(d));
  EXPECT_EQ(take(dragItemTextGetter(d, 0)), "second");
  // Item 2 does not exist, so currentItem stays at 1.
  EXPECT_FALSE(DragItemNextItem(d));
  EXPECT_EQ(d->currentItem, 1);
  release(d);
}

TEST_F(DragItems, NextItemOnASingleItemIsFalseAndStays) {
  DragItemObject* d = newDragItem();
  dragItemTextSetter(d, 0, text("only"));
  EXPECT_FALSE(DragItemNextItem(d));
  EXPECT_EQ(d->currentItem, 0);
  // An added item with nothing in it is not a next item either.
  DragItemAddItem(d, 0, 0, 5, 5);
  d->currentItem = 0;
  // Item 1 has a rectangle but no entry, and a rectangle alone does not make an item next.
  EXPECT_FALSE(DragItemNextItem(d));
  EXPECT_EQ(d->currentItem, 0);
  release(d);
}

TEST_F(DragItems, TypedDataKeepsItsTypeAndMatchesByName) {
  DragItemObject* d = newDragItem();
  EXPECT_FALSE(DragItemMacDataAvailable(d, nullptr));
  DragItemSetMacData(d, text("abcd"), text(std::string("da\0ta", 5)));
  const DragEntry* e = findEntry(d, 0, kEntryTypedData);
  ASSERT_NE(e, nullptr);
  // Four bytes of code, the five data bytes with their inner zero kept, and the trailing zero: ten
  // in all.
  EXPECT_EQ(e->bytes, std::string("abcdda\0ta\0", 10));
  EXPECT_TRUE(DragItemMacDataAvailable(d, text("ABCD")));  // the name comparison ignores case
  EXPECT_TRUE(DragItemMacDataAvailable(d, nullptr));       // no type: any typed data
  EXPECT_FALSE(DragItemMacDataAvailable(d, text("abce")));
  EXPECT_EQ(take(DragItemGetMacData(d, text("ABCD"))), std::string("da\0ta", 5));
  EXPECT_EQ(DragItemGetMacData(d, text("wxyz")), nullptr);
  // Short codes are padded, on storing and on asking.
  DragItemSetPrivateMacData(d, text("ab"), text("x"));
  EXPECT_TRUE(DragItemMacDataAvailable(d, text("AB")));
  EXPECT_TRUE(DragItemMacDataAvailable(d, text("ab  ")));
  // The padding is stripped neither on storing nor reading; only the data after the code is
  // returned.
  EXPECT_EQ(take(DragItemGetMacData(d, text("ab"))), "x");
  release(d);
}

TEST_F(DragItems, PicturesAndFolderItemsAreHeldAndGivenWithAReference) {
  DragItemObject* d = newDragItem();
  PictureObject* p = newPictureObject(2, 2);
  PictureObject* blank = newPictureObject(0, 0);
  FolderItem* f = newFolderItem("C:\\a.txt");
  dragItemPictureSetter(d, 0, &blank->header);  // no image: nothing happens
  EXPECT_FALSE(DragItemPictureAvailable(d));
  dragItemPictureSetter(d, 0, &p->header);
  dragItemFolderItemSetter(d, 0, &f->header);
  // One reference from the test, one held by the entry.
  EXPECT_EQ(p->header.refCount, 2);
  EXPECT_EQ(f->header.refCount, 2);
  Object* got = dragItemPictureGetter(d, 0);
  EXPECT_EQ(got, &p->header);
  // The getter adds a reference that the caller must release.
  EXPECT_EQ(p->header.refCount, 3);
  release(got);
  got = dragItemFolderItemGetter(d, 0);
  EXPECT_EQ(got, &f->header);
  release(got);
  EXPECT_TRUE(DragItemPictureAvailable(d));
  EXPECT_TRUE(DragItemFolderItemAvailable(d));
  EXPECT_FALSE(DragItemTextAvailable(d));
  // Replacing gives back the one replaced.
  PictureObject* q = newPictureObject(1, 1);
  dragItemPictureSetter(d, 0, &q->header);
  // Replacing the picture unlocks p, and releasing d later unlocks q.
  EXPECT_EQ(p->header.refCount, 1);
  release(d);
  EXPECT_EQ(q->header.refCount, 1);
  EXPECT_EQ(f->header.refCount, 1);
  release(q);
  release(p);
  release(blank);
  release(f);
}

TEST_F(DragItems, CopiesMoveRectanglesAndShareObjects) {
  DragItemObject* src = newDragItem();
  setDropRect(src, 0, 1, 2, 11, 12);
  dragItemTextSetter(src, 0, text("a"));
  DragItemAddItem(src, 5, 5, 10, 10);
  FolderItem* f = newFolderItem("C:\\b.txt");
  dragItemFolderItemSetter(src, 0, &f->header);
  // Item 2 has only a rectangle, so the copy leaves it out and itemCount stops at 2.
  DragItemAddItem(src, 50, 50, 1, 1);  // stays empty: not copied

  DragItemObject* d = newDragItem();
  copyItems(d, src, 100, 200);
  EXPECT_EQ(d->itemCount, 2);
  EXPECT_EQ(take(dragItemTextGetter(d, 0)), "a");
  EXPECT_EQ(dragItemDropLeft(d, 0), 101);
  EXPECT_EQ(dragItemDropTop(d, 0), 202);
  EXPECT_TRUE(DragItemNextItem(d));
  EXPECT_TRUE(DragItemFolderItemAvailable(d));
  // The folder item went to item 1, current after the first AddItem; its rectangle 5,5 and size 10
  // moved by 100,200 gives left 105 and unchanged height.
  EXPECT_EQ(dragItemDropLeft(d, 0), 105);
  EXPECT_EQ(dragItemDropHeight(d, 0), 10);
  EXPECT_EQ(dropRectOf(d, 2), nullptr);
  // Held by the test, by src and by the copy.
  EXPECT_EQ(f->header.refCount, 3);
  release(src);
  release(d);
  EXPECT_EQ(f->header.refCount, 1);
  release(f);
}

TEST_F(DragItems, NilDragItemsAnswerNothing) {
  EXPECT_EQ(dragItemTextGetter(nullptr, 0), nullptr);
  EXPECT_EQ(dragItemPictureGetter(nullptr, 0), nullptr);
  EXPECT_FALSE(DragItemNextItem(nullptr));
  EXPECT_FALSE(DragItemMacDataAvailable(nullptr, nullptr));
  EXPECT_EQ(dragItemDropLeft(nullptr, 0), 0);
  dragItemTextSetter(nullptr, 0, text("x"));
  // Setters and AddItem on null simply return.
  DragItemAddItem(nullptr, 0, 0, 1, 1);
}

TEST_F(DragItems, NegativeSizesGiveEmptyRectangles) {
  DragItemObject* d = newDragItem();
  DragItemAddItem(d, 10, 10, -5, -7);
  EXPECT_EQ(dragItemDropWidth(d, 0), 0);
  EXPECT_EQ(dragItemDropHeight(d, 0), 0);
  // Right 4 and bottom 3 lie left of and above 10, 10; the width still reads 0.
  setDropRect(d, d->currentItem, 10, 10, 4, 3);
  EXPECT_EQ(dragItemDropWidth(d, 0), 0);
  release(d);
}

}  // namespace
}  // namespace zvtest
