/*
 * Checks the descriptor reader against a stream built by hand in the design tool's layout, and
 * checks that the writer gives back those same bytes. It round-trips bindings and refuses every
 * truncated or inconsistent stream. It also checks the property-text conversions integerFromText
 * and booleanFromText. The helpers text and withLength build bytes independently of the writer, so
 * the writer is compared with a fixed layout rather than with itself.
 */
#include "ui/windowdescriptor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/propertytext.h"

namespace zv {
namespace {

using Bytes = std::vector<uint8_t>;

// Pushes the size as a single byte, which suits only short texts, as every text in these tests is.
void text(Bytes& b, const std::string& s) {
  b.push_back(uint8_t(s.size()));
  b.insert(b.end(), s.begin(), s.end());
}

// Twenty-one pairs in the order the test expects: Name first and MaxHeight last, matching the 0x15
// count in the stream.
const char* const kDocumentWindow[][2] = {
    {"Name", "chat"},        {"Frame", "0"},          {"HasBackColor", "False"}, {"BackColor", "16777215"},
    {"Backdrop", "0"},       {"Title", "Chat"},       {"Visible", "True"},       {"FullScreen", "False"},
    {"MenuBarVisible", "True"}, {"CloseBox", "True"}, {"GrowIcon", "True"},      {"ZoomIcon", "True"},
    {"BalloonHelp", ""},     {"MacProcID", "0"},      {"Placement", "0"},        {"Width", "300"},
    {"Height", "200"},       {"MinWidth", "64"},      {"MinHeight", "64"},       {"MaxWidth", "32000"},
    {"MaxHeight", "32000"},
};

// The bytes as the design tool writes them, by hand: 0x15 pairs for class
// 4, then one control with two pairs, then no bindings.
Bytes exampleStream() {
  // The count comes before the class index, as the reader expects.
  Bytes b = {0x15, 0x04};
  for (const auto& p : kDocumentWindow) text(b, p[0]), text(b, p[1]);
  b.push_back(0x01);  // one control
  b.push_back(0x07);  // of class 7
  // Two pairs for that control.
  b.push_back(0x02);
  text(b, "Name"), text(b, "Button1");
  // The value stays text: the descriptor layer does not parse it.
  text(b, "Index"), text(b, "-2147483648");
  b.push_back(0x00);  // no bindings
  return b;
}

// Builds the length word by hand, so that windowDescriptorBytes is checked against it rather than
// against itself.
Bytes withLength(const Bytes& stream) {
  const uint32_t n = uint32_t(stream.size());
  Bytes b = {uint8_t(n), uint8_t(n >> 8), uint8_t(n >> 16), uint8_t(n >> 24)};
  b.insert(b.end(), stream.begin(), stream.end());
  return b;
}

// Reads the hand-built bytes, checks the fields, then writes them again and expects the identical
// bytes.
TEST(WindowDescriptor, ReadsTheDesignToolsExample) {
  const Bytes bytes = withLength(exampleStream());
  WindowDescriptor d;
  ASSERT_TRUE(readWindowDescriptor(bytes.data(), uint32_t(bytes.size()), d));
  EXPECT_EQ(d.classIndex, 4);
  ASSERT_EQ(d.properties.size(), 21u);
  EXPECT_EQ(d.properties[0], PropertyPair("Name", "chat"));
  EXPECT_EQ(d.properties[20], PropertyPair("MaxHeight", "32000"));
  ASSERT_EQ(d.controls.size(), 1u);
  EXPECT_EQ(d.controls[0].classIndex, 7);
  EXPECT_EQ(d.controls[0].properties[1], PropertyPair("Index", "-2147483648"));
  EXPECT_TRUE(d.bindings.empty());
  // Written again, the same bytes.
  EXPECT_EQ(windowDescriptorBytes(d), bytes);
}

// Writer first, then reader; each binding field is checked separately, because a swap between two
// fields of the same type would otherwise go unseen.
TEST(WindowDescriptor, BindingsRoundTrip) {
  WindowDescriptor d;
  d.classIndex = -3;  // signed counts survive
  d.controls = {{5, {{"Name", "a"}}}, {6, {{"Name", "b"}, {"Index", "0"}}}};
  // The fields in order: source, sourceText, target, targetText, binderClass, sourcePart,
  // targetPart.
  d.bindings = {{0, "a", 1, "b", 9, "", "value"}, {-1, "", 300, "x", 2, "p", ""}};
  const Bytes bytes = windowDescriptorBytes(d);
  WindowDescriptor back;
  ASSERT_TRUE(readWindowDescriptor(bytes.data(), uint32_t(bytes.size()), back));
  EXPECT_EQ(back.classIndex, -3);
  ASSERT_EQ(back.bindings.size(), 2u);
  EXPECT_EQ(back.bindings[0].binderClass, 9);
  EXPECT_EQ(back.bindings[0].targetPart, "value");
  EXPECT_EQ(back.bindings[1].source, -1);
  EXPECT_EQ(back.bindings[1].target, 300);
  EXPECT_EQ(back.bindings[1].sourcePart, "p");
  EXPECT_EQ(back.controls[1].properties[1].second, "0");
}

// Every cut of the example, and every length word that disagrees with the
// stream, is refused; nothing reads past what it was given (the sanitizers
// watch the copies, which end exactly where the cut is).
TEST(WindowDescriptor, RefusesTruncatedAndInconsistentStreams) {
  const Bytes stream = exampleStream();
  // Cut 0 is the empty stream; every shorter prefix must run out in some read.
  for (size_t cut = 0; cut < stream.size(); ++cut) {
    const Bytes part(stream.begin(), stream.begin() + long(cut));
    WindowDescriptor d;
    EXPECT_FALSE(readWindowStream(part.data(), uint32_t(part.size()), d)) << "cut at " << cut;
  }
  Bytes longer = stream;
  // One trailing zero byte fails the final atEnd check.
  longer.push_back(0);
  WindowDescriptor d;
  EXPECT_FALSE(readWindowStream(longer.data(), uint32_t(longer.size()), d)) << "bytes past the bindings";
  Bytes bytes = withLength(stream);
  // The length becomes one more than the stream, so length > size - 4 refuses it.
  bytes[0] += 1;  // the length runs past the bytes given
  EXPECT_FALSE(readWindowDescriptor(bytes.data(), uint32_t(bytes.size()), d));
  // Three bytes are too few for the length word.
  EXPECT_FALSE(readWindowDescriptor(bytes.data(), 3, d));

  const struct {
    const char* what;
    Bytes stream;
  } bad[] = {
      {"negative property count", {0x41, 0x04, 0x00, 0x00}},
      {"negative control count", {0x00, 0x04, 0x41, 0x00}},
      {"negative pair count", {0x00, 0x04, 0x01, 0x07, 0x41, 0x00}},
      {"negative binding count", {0x00, 0x04, 0x00, 0x41}},
      {"a count beyond the bytes", {0x00, 0x04, 0xBF, 0x7F, 0x00}},
      {"a text beyond the bytes", {0x01, 0x04, 0x30, 'N', 0x00, 0x00, 0x00}},
      {"a six-byte count", {0x00, 0x84, 0x80, 0x80, 0x80, 0x80, 0x00, 0x00, 0x00}},
  };
  // Each case is expected to fail at a different check in the reader.
  for (const auto& c : bad) EXPECT_FALSE(readWindowStream(c.stream.data(), uint32_t(c.stream.size()), d)) << c.what;
}

// The cases expect non-digits to be skipped ("12a3" gives 123, "4-2" gives 42), no digits to give
// 0, and "4294967297" to give 1.
TEST(PropertyText, Integers) {
  const struct {
    const char* text;
    int32_t value;
  } cases[] = {
      {"0", 0},          {"12a3", 123},   {"-", 0},           {"", 0},
      {"-42", -42},      {"4-2", 42},     {"16777215", 16777215}, {"-2147483648", INT32_MIN},
      {"2147483647", INT32_MAX}, {" 7 ", 7}, {"x", 0},        {"4294967297", 1},
  };
  for (const auto& c : cases) EXPECT_EQ(integerFromText(c.text), c.value) << '"' << c.text << '"';
}

// Only "True" in any letter case counts as true; digits, other words and trailing spaces do not.
TEST(PropertyText, Booleans) {
  for (const char* t : {"True", "true", "TRUE", "tRuE"}) EXPECT_TRUE(booleanFromText(t)) << t;
  for (const char* t : {"1", "yes", "False", "", "True ", "Tru", "-1"}) EXPECT_FALSE(booleanFromText(t)) << t;
}

}  // namespace
}  // namespace zv
