/*
 * Tests the Clipboard methods against the in-memory port the fixture installs, checking both the
 * stored blocks and the counts of opens, empties and closes. The cases cover how writes through
 * one or several objects share or replace the clipboard, how text is cut and read, pictures and
 * malformed DIBs, a clipboard another program holds, and nil arguments. Each test releases what it
 * makes because TearDown checks the live object count.
 */
#include "clipboard/clipboard.h"

#include <gtest/gtest.h>

#include <cstring>

#include "clipboard/clipboardtest.h"
#include "clipboard/foreigndata.h"
#include "graphics/picture.h"

namespace zvtest {
namespace {

using namespace zv;

using Clipboard = ClipboardObjects;

TEST_F(Clipboard, TextAndTypedDataThroughOneObjectStayTogether) {
  ClipboardObject* c = newClipboard();
  clipboardSetText(c, text("hello"));
  clipboardAddMacData(c, text("payload"), text("ZVDT"));
  // Two writes through one object empty once and open once.
  EXPECT_EQ(memory.empties, 1);
  EXPECT_EQ(memory.opens, 1);  // held open from the first use on
  EXPECT_TRUE(clipboardTextAvailable(c));
  EXPECT_TRUE(clipboardMacDataAvailable(c, text("ZVDT")));
  EXPECT_FALSE(clipboardMacDataAvailable(c, text("ABCD")));
  EXPECT_EQ(take(clipboardTextGetter(c, 0)), "hello");
  EXPECT_EQ(take(clipboardMacData(c, text("ZVDT"))), "payload");
  // Typed data sits under the format its four characters name.
  ASSERT_EQ(memory.registered.count("ZVDT"), 1u);
  // The stored block is the data plus its terminating zero.
  EXPECT_EQ(memory.formats[memory.registered["ZVDT"]], (std::vector<uint8_t>{'p', 'a', 'y', 'l', 'o', 'a', 'd', 0}));
  release(c);
  // Releasing runs destroyClipboard, which closes.
  EXPECT_EQ(memory.closes, 1);  // dying closes what it held open
}

TEST_F(Clipboard, EachObjectEmptiesOnceSoASecondObjectReplacesTheFirst) {
  ClipboardObject* first = newClipboard();
  clipboardSetText(first, text("one"));
  clipboardTextSetter(first, 0, text("two"));  // the setter form; no second emptying
  clipboardAddMacData(first, text("x"), text("ZVDT"));
  EXPECT_EQ(memory.empties, 1);
  clipboardClose(first);
  EXPECT_FALSE(first->open);
  EXPECT_TRUE(first->emptied);

  ClipboardObject* second = newClipboard();
  clipboardSetText(second, text("three"));
  EXPECT_EQ(memory.empties, 2);
  EXPECT_EQ(take(clipboardTextGetter(second, 0)), "three");
  // The second object's first write emptied the clipboard, dropping the first object's typed data.
  EXPECT_FALSE(clipboardMacDataAvailable(second, text("ZVDT")));

  // The first object reopens but, having emptied once, never empties again.
  clipboardSetText(first, text("four"));
  EXPECT_EQ(memory.empties, 2);
  // Both objects share one port, so the second reads what the reopened first wrote.
  EXPECT_EQ(take(clipboardTextGetter(second, 0)), "four");
  release(first);
  release(second);
}

TEST_F(Clipboard, TextStopsAtItsFirstZeroByte) {
  ClipboardObject* c = newClipboard();
  clipboardSetText(c, text(std::string("ab\0cd", 5)));
  EXPECT_EQ(memory.formats[kFormatText].size(), 6u);  // every byte written, and one zero
  EXPECT_EQ(take(clipboardTextGetter(c, 0)), "ab");
  release(c);
}

TEST_F(Clipboard, ForeignTextWithoutAZeroByteIsReadToTheBlocksEndOnly) {
  memory.formats[kFormatText] = {'a', 'b', 'c'};
  ClipboardObject* c = newClipboard();
  EXPECT_EQ(take(clipboardTextGetter(c, 0)), "abc");
  release(c);
}

TEST_F(Clipboard, PicturesRoundTripAndDoNotEmptyTheClipboard) {
  memory.formats[kFormatText] = {'o', 'l', 'd', 0};
  PictureObject* p = newPictureObject(3, 2);
  PixelImage* image = pictureImage(p);
  // Six distinct pixel values, so the comparison below catches any reordering.
  for (int i = 0; i < 6; ++i) image->pixels[i] = 0x102030u * uint32_t(i + 1);
  ClipboardObject* c = newClipboard();
  clipboardPictureSetter(c, 0, p);
  EXPECT_EQ(memory.empties, 0);
  EXPECT_TRUE(clipboardPictureAvailable(c));
  // The text written before the picture is still there, since a picture does not empty.
  EXPECT_EQ(take(clipboardTextGetter(c, 0)), "old");

  PictureObject* back = clipboardPictureGetter(c, 0);
  ASSERT_NE(back, nullptr);
  ASSERT_NE(back, p);  // a copy
  PixelImage* got = pictureImage(back);
  ASSERT_NE(got, nullptr);
  ASSERT_EQ(got->width, 3);
  ASSERT_EQ(got->height, 2);
  EXPECT_EQ(std::memcmp(got->pixels, image->pixels, 6 * sizeof(uint32_t)), 0);
  release(back);
  release(p);
  release(c);
}

TEST_F(Clipboard, ReadsOfWhatIsNotThereGiveNil) {
  ClipboardObject* c = newClipboard();
  PictureObject* p = newPictureObject(2, 2);
  clipboardPictureSetter(c, 0, p);
  EXPECT_EQ(clipboardTextGetter(c, 0), nullptr);
  EXPECT_FALSE(clipboardTextAvailable(c));
  EXPECT_EQ(clipboardMacData(c, text("ZVDT")), nullptr);
  // A picture with no pixels writes nothing.
  memory.formats.clear();
  PictureObject* empty = newPictureObject(0, 0);
  clipboardPictureSetter(c, 0, empty);
  EXPECT_FALSE(clipboardPictureAvailable(c));
  EXPECT_EQ(clipboardPictureGetter(c, 0), nullptr);
  release(empty);
  release(p);
  release(c);
}

TEST_F(Clipboard, AForeignDibThatDoesNotFitItsBlockGivesNoPicture) {
  PictureObject* p = newPictureObject(4, 4);
  std::vector<uint8_t> dib = pictureDib(p);
  release(p);
  // More than the 40-byte info header, so a block that is one byte short still has a whole header.
  ASSERT_GT(dib.size(), 40u);
  ClipboardObject* c = newClipboard();
  dib.resize(dib.size() - 1);  // the bits end one byte early
  memory.formats[kFormatDib] = dib;
  EXPECT_EQ(clipboardPictureGetter(c, 0), nullptr);
  // Three bytes cannot hold a header.
  memory.formats[kFormatDib] = {40, 0, 0};  // not even a header
  EXPECT_EQ(clipboardPictureGetter(c, 0), nullptr);
  release(c);
}

TEST_F(Clipboard, AClipboardHeldElsewhereReadsNothingAndTakesNothing) {
  memory.formats[kFormatText] = {'k', 'e', 'p', 't', 0};
  memory.heldElsewhere = true;
  ClipboardObject* c = newClipboard();
  EXPECT_EQ(clipboardTextGetter(c, 0), nullptr);
  EXPECT_FALSE(clipboardTextAvailable(c));
  clipboardSetText(c, text("lost"));
  EXPECT_EQ(memory.empties, 0);
  // The open failed, so neither flag was set.
  EXPECT_FALSE(c->open);
  EXPECT_FALSE(c->emptied);
  clipboardClose(c);
  EXPECT_EQ(memory.closes, 0);  // closes only what it opened

  memory.heldElsewhere = false;
  // The open is tried again once the clipboard is free, and the earlier write never reached it.
  EXPECT_EQ(take(clipboardTextGetter(c, 0)), "kept");
  release(c);
}

TEST_F(Clipboard, NilObjectsAndEmptyTypesDoNothing) {
  EXPECT_EQ(clipboardTextGetter(nullptr, 0), nullptr);
  clipboardSetText(nullptr, text("x"));
  clipboardClose(nullptr);
  EXPECT_EQ(memory.opens, 0);
  ClipboardObject* c = newClipboard();
  // A nil type gives format 0, so nothing is written or registered.
  clipboardAddMacData(c, text("x"), nullptr);
  EXPECT_FALSE(clipboardMacDataAvailable(c, nullptr));
  EXPECT_TRUE(memory.formats.empty());
  release(c);
}

}  // namespace
}  // namespace zvtest
