/*
 * Checks the control font accessors and FontHolder against a recording NativeFonts and a recording
 * font sender, so no native window is needed. SetUp swaps both in and zeroes two TextControls;
 * TearDown gives back faces and panes, then requires sharedFontCount to be zero, so every test
 * must end holding no font. Panes are built either as a single TextPane or as an outer SubPane
 * with a TextPane child, the two cases fontHolderOf has to find. Fonts are fake handles numbered
 * by creation order, so a test can match what was sent against what was destroyed.
 */
#include "controls/controlfont.h"

#include "graphics/fonts.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace zv {
namespace {

// Each request is kept; the handle is 0x100 plus the count after the push, so the first font is
// 0x101 and the second 0x102, always non-null and distinct.
struct RecordingFonts : NativeFonts {
  void* create(const FontRequest& r) override {
    made.push_back(r);
    return reinterpret_cast<void*>(uintptr_t(0x100 + made.size()));
  }
  void destroy(void* font) override { destroyed.push_back(font); }
  std::vector<FontRequest> made;
  std::vector<void*> destroyed;
};

// FontSender is a bare function pointer with no context, so the recorder can only write to a
// global; SetUp clears it before each test.
std::vector<std::pair<void*, void*>> sent;  // (native, font)
void recordSend(void* native, void* font) { sent.emplace_back(native, font); }

// A control laid out the common way: its ControlObject, then its font.
struct TextControl {
  ControlObject control;
  STRING caption;
  ControlFont font;
};

// The holder fontHolderOf looks for: a SubPane with FontHolder mixed in, whose native is the fake
// handle passed in.
class TextPane : public SubPane, public FontHolder {
 public:
  TextPane(SubPane* parent, void* handle) : SubPane(parent, 0, {0, 0, 20, 80}) { native = handle; }
};

class ControlFonts : public ::testing::Test {
 protected:
  void SetUp() override {
    previousFonts = setNativeFonts(&fonts);
    previousSender = setFontSender(recordSend);
    sent.clear();
    // Zeroing leaves the face null, the size 0 and the pane null, which the default-font and
    // no-pane cases depend on.
    std::memset(static_cast<void*>(&a), 0, sizeof a);
    std::memset(static_cast<void*>(&b), 0, sizeof b);
  }
  void TearDown() override {
    for (TextControl* c : {&a, &b}) {
      stringAssign(c->font.face, nullptr);
      // Releasing the pane has to give back its font, or the count check below fails.
      if (c->control.pane) c->control.pane->release();
    }
    EXPECT_EQ(sharedFontCount(), 0) << "a font was not given back";
    setFontSender(previousSender);
    setNativeFonts(previousFonts);
  }
  // An outer pane without a native window and the inner pane that shows
  // the text, as the button family makes them.
  TextPane* openTwoPanes(TextControl& c, void* handle) {
    // The outer pane gets no native handle; only its child shows the text.
    auto* outer = new SubPane(nullptr, 0, {0, 0, 20, 80});
    auto* inner = new TextPane(outer, handle);
    inner->release();  // the outer pane's reference keeps it
    c.control.pane = outer;
    return inner;
  }
  // The returned string carries one reference, owned by the caller.
  static STRING text(const char* s) { return stringMake(s, int32_t(std::strlen(s))); }

  RecordingFonts fonts;
  NativeFonts* previousFonts = nullptr;
  FontSender previousSender = nullptr;
  TextControl a, b;
};

TEST_F(ControlFonts, AccessorsStoreAndReadEachField) {
  STRING face = text("Helvetica");
  // The field takes its own reference; face stays the test's to unlock.
  setTextFont(fontFields(&a), face);
  setTextSize(fontFields(&a), 14);
  setFontStyle(fontFields(&a), FontStyle::kBold, 1);
  setFontStyle(fontFields(&a), FontStyle::kItalic, 0x80);  // any non-zero byte is True
  STRING got = textFontOf(fontFields(&a));
  EXPECT_EQ(got, face);
  EXPECT_EQ(got->refCount, 3);  // the caller's, the field's and ours
  stringUnlock(got);
  stringUnlock(face);
  EXPECT_EQ(textSizeOf(fontFields(&a)), 14);
  EXPECT_EQ(fontStyleOf(fontFields(&a), FontStyle::kBold), 1);
  EXPECT_EQ(fontStyleOf(fontFields(&a), FontStyle::kItalic), 1);
  EXPECT_EQ(fontStyleOf(fontFields(&a), FontStyle::kUnderline), 0);
  EXPECT_EQ(b.font.size, 0);  // nothing spilled into the neighbour
  // No pane yet: nothing is made or sent.
  EXPECT_TRUE(fonts.made.empty());
  EXPECT_TRUE(sent.empty());
}

TEST_F(ControlFonts, NilControlReadsZeroAndIgnoresWrites) {
  // fontFields of null gives all-null fields, so every accessor below works on nothing.
  TextControl* none = nullptr;
  STRING face = text("Arial");
  setTextFont(fontFields(none), face);
  setTextSize(fontFields(none), 9);
  setFontStyle(fontFields(none), FontStyle::kUnderline, 1);
  EXPECT_EQ(textFontOf(fontFields(none)), nullptr);
  EXPECT_EQ(textSizeOf(fontFields(none)), 0);
  EXPECT_EQ(fontStyleOf(fontFields(none), FontStyle::kUnderline), 0);
  // Still 1: the ignored write took no reference to the face.
  EXPECT_EQ(face->refCount, 1);
  stringUnlock(face);
}

TEST_F(ControlFonts, FontFallsBackToTheSystemFaceAndDefaultSize) {
  TextPane* pane = openTwoPanes(a, reinterpret_cast<void*>(0x30));
  // First call: null face and size 0 give the system face at the default size.
  pane->showFont(pane->native, fontFields(&a));
  a.font.size = -3;
  // A negative size asks for the same font, so the first one is kept rather than remade.
  pane->showFont(pane->native, fontFields(&a));
  a.font.size = 20;
  a.font.underline = 1;
  // Assigned without stringAssign; TearDown's stringAssign gives it back.
  a.font.face = text("Times");
  pane->showFont(pane->native, fontFields(&a));
  ASSERT_EQ(fonts.made.size(), 2u);  // no size and a negative size are the same default
  EXPECT_STREQ(fonts.made[0].face, "MS Sans Serif");
  EXPECT_EQ(fonts.made[0].height, -kControlDefaultSize);
  EXPECT_STREQ(fonts.made[1].face, "Times New Roman");
  EXPECT_EQ(fonts.made[1].height, -20);
  EXPECT_TRUE(fonts.made[1].underline);
  // Not bold, so the normal weight; the bold weight shows in the next test.
  EXPECT_EQ(fonts.made[1].weight, 400);
}

TEST_F(ControlFonts, SetterGivesTheInnerPaneTheNewFontAndReleasesTheOld) {
  void* handle = reinterpret_cast<void*>(0x77);
  TextPane* inner = openTwoPanes(a, handle);
  EXPECT_EQ(fontHolderOf(a.control.pane), inner);
  inner->showFont(handle, fontFields(&a));
  ASSERT_EQ(fonts.made.size(), 1u);
  EXPECT_STREQ(fonts.made[0].face, "MS Sans Serif");

  // The setter stores, then finds the inner pane through the outer one and shows the bold font
  // there.
  setFontStyle(fontFields(&a), FontStyle::kBold, 1);
  ASSERT_EQ(fonts.made.size(), 2u);
  EXPECT_EQ(fonts.made[1].weight, 700);
  ASSERT_EQ(sent.size(), 2u);
  // sent[0] was the plain font from the direct showFont call.
  EXPECT_EQ(sent[1], std::make_pair(handle, inner->heldFont()));
  // The plain font had no other user: it went when the bold one came.
  ASSERT_EQ(fonts.destroyed.size(), 1u);
  EXPECT_EQ(fonts.destroyed[0], sent[0].second);
  // Only the bold font is left alive.
  EXPECT_EQ(sharedFontCount(), 1);

  // The same font again: nothing made, nothing destroyed.
  setFontStyle(fontFields(&a), FontStyle::kBold, 1);
  EXPECT_EQ(fonts.made.size(), 2u);
  EXPECT_EQ(fonts.destroyed.size(), 1u);
}

TEST_F(ControlFonts, ControlsWithTheSameFontShareOneUntilBothLetGo) {
  // a has an outer and an inner pane, b a single pane; both are set to the same size.
  TextPane* pa = openTwoPanes(a, reinterpret_cast<void*>(0x10));
  b.control.pane = new TextPane(nullptr, reinterpret_cast<void*>(0x20));  // a single pane
  for (TextControl* c : {&a, &b}) setTextSize(fontFields(c), 18);
  // One request: the second control gets the already-made font.
  EXPECT_EQ(fonts.made.size(), 1u);
  EXPECT_EQ(pa->heldFont(), fontHolderOf(b.control.pane)->heldFont());

  b.control.pane->release();
  b.control.pane = nullptr;
  // a still holds the shared font, so b's pane going does not destroy it.
  EXPECT_TRUE(fonts.destroyed.empty());
  // The last reference goes, so the font is destroyed and the holder is emptied.
  pa->dropFont();
  EXPECT_EQ(fonts.destroyed.size(), 1u);
  EXPECT_EQ(pa->heldFont(), nullptr);
}

TEST_F(ControlFonts, PaneWithoutHolderIsLeftAlone) {
  a.control.pane = new SubPane(nullptr, 0, {0, 0, 10, 10});
  // The plain SubPane is no FontHolder, so nothing is shown; the size is still stored.
  setTextSize(fontFields(&a), 10);
  EXPECT_EQ(fontHolderOf(a.control.pane), nullptr);
  EXPECT_TRUE(fonts.made.empty());
  EXPECT_EQ(a.font.size, 10);
}

}  // namespace
}  // namespace zv
