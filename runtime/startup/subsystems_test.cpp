/*
 * Checks installBuiltinClasses against what compiled images expect: each class's name, instance
 * size and super; the total count; name aliases and case folding; and every built-in event with
 * its parameters, result and identifier. It also checks that a second install creates nothing new.
 * The fixture installs before each test, so any test that follows another in the same process runs
 * against classes that are already installed.
 */
#include "startup/subsystems.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "comm/commclasses.h"
#include "controls/controlclasses.h"
#include "media/mediaclasses.h"
#include "objects/builtins.h"
#include "objects/objectclasses.h"
#include "ui/uiclasses.h"

namespace {

using namespace zv;

struct BuiltinClasses : ::testing::Test {
  void SetUp() override { installBuiltinClasses(); }
};

TEST_F(BuiltinClasses, MatchTheContractWithImages) {
  // name size [< super], as compiled images know them.
  const char* contract =
      "actionBinder 24; actionNotificationReceiver 24; actionSource 24; Applet 120 < Window; Application 28; "
      "BinaryStream 32; bindingInterface 24; bindingPartInterface 24; BooleanProvider 24; Canvas 104 < RectControl; "
      "CheckBox 132 < RectControl; Clipboard 32; Collection 28; CollectionElement 24; ContextualMenu 100 < Control; "
      "Control 92; CriticalSection 48; DataAvailableProvider 24; Database 52; DatabaseCursor 48; "
      "DatabaseCursorField 32; DatabaseQuery 48; DatabaseRecord 28; dataNotificationReceiver 24; dataNotifier 24; "
      "Date 36; Dialog 120 < Window; DragItem 72; EditField 140 < RectControl; enablingBinder 32; "
      "EndException 24 < RuntimeException; FolderItem 32; Graphics 40; GroupBox 108 < RectControl; "
      "IllegalCastException 24 < RuntimeException; Line 116 < Control; listBinder 32; Listbox 544 < RectControl; "
      "listColumnValueProvider 36; listDataNotificationReceiver 24; listDataNotifier 24; listDataProvider 24; "
      "ListInterface 24; listSelectionNotificationReceiver 24; listSelectionNotifier 24; listSelectionProvider 32; "
      "MemoryBlock 36; MenuItem 72; MouseCursor 28; Movie 40; MoviePlayer 112 < RectControl; MoviePlayerAction 32; "
      "NilObjectException 24 < RuntimeException; NotePlayer 104 < Control; Object 24; ObjectCursor 32; "
      "OutOfBoundsException 24 < RuntimeException; Oval 104 < RectControl; Picture 40; PopupMenu 124 < RectControl; "
      "PrinterSetup 204; ProgressBar 100 < RectControl; PushButton 120 < RectControl; QuitMenuItem 72 < MenuItem; "
      "RadioButton 124 < RectControl; Rectangle 108 < RectControl; RectControl 92 < Control; RGBSurface 48; "
      "RoundRectangle 108 < RectControl; Runtime 28; RuntimeException 24; Screen 44; ScrollableCursor 40; "
      "ScrollBar 120 < RectControl; Semaphore 28; Serial 64; SerialPort 44; Slider 120 < RectControl; Socket 36; "
      "Sound 40; stackOverflowException 24 < RuntimeException; StaticText 120 < RectControl; stringBinder 32; "
      "StringInterface 24; StringProvider 24; StyledTextPrinter 44; Sys$CheckBoxAction 32; Sys$Keyboard 24; "
      "Sys$ListboxAction 32; sys$popupRowTag 32; Sys$RadioButtonAction 32; TabPanel 124 < RectControl; "
      "TextConverter 36; TextEncoding 44; TextInputStream 1060; TextOutputStream 32; Thread 32; Timer 52; "
      "tupleInterface 24; typeMismatchException 24 < RuntimeException; Variant 40; Window 120";
  int count = 0;
  std::string all = contract;
  // Walks the contract one semicolon-separated entry at a time. The last entry has no semicolon,
  // so end falls back to the string's size, and at then steps past the end to stop the loop.
  for (size_t at = 0; at < all.size();) {
    size_t end = all.find(';', at);
    if (end == std::string::npos) end = all.size();
    char name[64] = {}, super[64] = {};
    int size = 0;
    // sscanf returns 2 for an entry without a super and 3 for one with a super. For example, "
    // Applet 120 < Window" gives name Applet, size 120, super Window, and 3.
    const int fields = std::sscanf(all.substr(at, end - at).c_str(), " %63s %d < %63s", name, &size, super);
    // Fewer than two fields means the contract text itself is malformed, so the test stops here.
    ASSERT_GE(fields, 2);
    ClassRecord* c = findClass(name);
    ASSERT_NE(c, nullptr) << name;
    EXPECT_EQ(c->instanceSize, size) << name;
    EXPECT_EQ(c->kind, kClassKind);
    EXPECT_TRUE(c->builtIn) << name;
    if (fields == 3) {
      ASSERT_NE(c->super, nullptr) << name;
      EXPECT_STREQ(stringCView(c->super->name), super) << name;
    } else {
      // An entry with no super must be a root class, so a super that the tables add but the
      // contract lacks also fails.
      EXPECT_EQ(c->super, nullptr) << name;
    }
    ++count;
    at = end + 1;
  }
  // The contract must hold exactly kBuiltinClassCount entries.
  EXPECT_EQ(count, kBuiltinClassCount);
  int installed = 0;
  // Counts the built-in classes along the registry chain, adding each bool as 0 or 1. A class
  // installed twice, or one that no contract entry names, makes this count differ from the
  // constant.
  for (ClassRecord* c = allClasses(); c; c = c->registryLink) installed += c->builtIn;
  EXPECT_EQ(installed, kBuiltinClassCount) << "a class no table of the contract names, or one made twice";
  // Each alias must resolve to the very record of the class it stands for, compared by pointer.
  EXPECT_EQ(findClass("java/lang/NullPointerException"), findClass("NilObjectException"));
  EXPECT_EQ(findClass("WINDOW"), findClass("Window"));  // names fold
  EXPECT_EQ(findClass("java/util/Date"), findClass("Date"));
  EXPECT_EQ(findClass("java/lang/RuntimeException"), findClass("RuntimeException"));
  EXPECT_EQ(findClass("java/lang/IndexOutOfBoundsException"), findClass("OutOfBoundsException"));
  EXPECT_TRUE(findClass("Semaphore")->secondFlag);
  EXPECT_FALSE(findClass("Thread")->secondFlag);
}

// Every built-in event as its owner's list writes it: class, name,
// parameters, result and identifier.  Images bind their handlers to these.
TEST_F(BuiltinClasses, EveryEventIsListedOnceWithItsParametersResultAndNumber) {
  // Kept in the order in which the event macro lists below emit their events, because the
  // comparison is position by position.
  const std::vector<std::string> expected = {
      "Application.Open() 200",
      "Application.Close() 202",
      "Application.EnableMenuItems() 0",
      "Application.NewDocument() 0",
      "Application.OpenDocument(item As FolderItem) 0",
      "Application.HandleAppleEvent(event As AppleEvent, eventClass As String, eventID As String) As Boolean 0",
      "Application.Activate() 205",
      "Application.Deactivate() 206",
      "Thread.Run() 0",
      "Timer.Action() 1001",
      "ObjectCursor.NextObject() As Object 0",
      "ObjectCursor.Remove() As Boolean 0",
      "ObjectCursor.PropertyCount() As Integer 0",
      "ObjectCursor.PropertyName() As String 0",
      "ObjectCursor.GetPropertyValue() As String 0",
      "Window.Open() 200",
      "Window.Close() 202",
      "Window.CancelClose() As Boolean 201",
      "Window.KeyDown(Key As String) As Boolean 401",
      "Window.MouseMove(X As Integer, Y As Integer) 503",
      "Window.MouseEnter() 504",
      "Window.MouseExit() 505",
      "Window.Paint(g As Graphics) 800",
      "Window.MouseDown(X As Integer, Y As Integer) As Boolean 501",
      "Window.MouseDrag(X As Integer, Y As Integer) 506",
      "Window.MouseUp(X As Integer, Y As Integer) 502",
      "Window.EnableMenuItems() 0",
      "Window.Resized() 101",
      "Window.Moved() 100",
      "Window.DropObject(obj As DragItem) 0",
      "Window.Activate() 205",
      "Window.Deactivate() 206",
      "Control.CreatePane() 0",
      "Control.Open() 200",
      "Control.Close() 202",
      "Control.DropObject(obj As DragItem) 0",
      "RectControl.MouseMove(X As Integer, Y As Integer) 503",
      "RectControl.MouseEnter() 504",
      "RectControl.MouseExit() 505",
      "ContextualMenu.Action(item As String) 1001",
      "MenuItem.Action() As Boolean 1001",
      "MenuItem.EnableMenu() 0",
      "QuitMenuItem.Action() As Boolean 1001",
      "PushButton.Action() 1001",
      "CheckBox.Action() 1001",
      "RadioButton.Action() 1001",
      "Listbox.Change() 701",
      "Listbox.DoubleClick() 0",
      "Listbox.KeyDown(Key As String) As Boolean 401",
      "Listbox.EnableMenuItems() 0",
      "Listbox.ExpandRow(Row As Integer) 0",
      "Listbox.CollapseRow(Row As Integer) 0",
      "Listbox.DragRow(drag As DragItem, row As Integer) As Boolean 0",
      "Listbox.SortColumn(column As Integer) As Boolean 0",
      "Listbox.CellAction(Row As Integer, Column As Integer) 0",
      "Listbox.GotFocus() 1004",
      "Listbox.LostFocus() 1005",
      "EditField.KeyDown(Key As String) As Boolean 401",
      "EditField.GotFocus() 1004",
      "EditField.LostFocus() 1005",
      "EditField.SelChange() 0",
      "EditField.TextChange() 900",
      "EditField.EnableMenuItems() 0",
      "ScrollBar.ValueChanged() 601",
      "Slider.ValueChanged() 601",
      "Canvas.Paint(g As Graphics) 800",
      "Canvas.MouseDown(X As Integer, Y As Integer) As Boolean 501",
      "Canvas.MouseDrag(X As Integer, Y As Integer) 506",
      "Canvas.MouseUp(X As Integer, Y As Integer) 502",
      "PopupMenu.Change() 701",
      "TabPanel.Change() 701",
      "Socket.Connected() 0",
      "Socket.DataAvailable() 0",
      "Socket.Error() 0",
      "Socket.SendComplete() 0",
      "Serial.DataAvailable() 0",
      "MoviePlayer.Play() 0",
      "MoviePlayer.Stop() 0",
      "MoviePlayer.ControllerSizeChanged() 0",
  };
  // One emitted event: its class, the text built from the macro's arguments, and the declaration
  // pointer that the macro names.
  struct Listed {
    std::string cls, text;
    EventDeclaration* declaration;
  };
  std::vector<Listed> listed;
  auto row = [&](const char* cls, const char* event, const char* parameters, const char* result, int identifier,
                 EventDeclaration* declaration) {
    // For example, MouseDown of Window with "X As Integer, Y As Integer", result Boolean and
    // identifier 501 becomes "Window.MouseDown(X As Integer, Y As Integer) As Boolean 501". A null
    // result adds no " As" part.
    std::string text = std::string(cls) + "." + event + "(" + parameters + ")";
    if (result) text += std::string(" As ") + result;
    listed.push_back({cls, text + " " + std::to_string(identifier), declaration});
  };
// Each event list calls this once per event, and cls##_##event names that event's declaration
// pointer, for example events::Window_Open.
#define ZV_LIST_EVENT(cls, event, parameters, result, identifier) \
  row(#cls, #event, parameters, result, identifier, events::cls##_##event);
  ZV_OBJECT_EVENTS(ZV_LIST_EVENT)
  ZV_UI_EVENTS(ZV_LIST_EVENT)
  ZV_CONTROLS_EVENTS(ZV_LIST_EVENT)
  ZV_COMM_EVENTS(ZV_LIST_EVENT)
  ZV_MEDIA_EVENTS(ZV_LIST_EVENT)
#undef ZV_LIST_EVENT
  ASSERT_EQ(listed.size(), expected.size());
  // The sizes were asserted equal above, so each index exists in both lists, and any reordering
  // shows up as a mismatch.
  for (size_t i = 0; i < listed.size(); ++i) EXPECT_EQ(listed[i].text, expected[i]);

  // Each pointer is its class's declaration, declared once, in list order.
  std::map<std::string, std::vector<EventDeclaration*>> byClass;
  for (const Listed& l : listed) {
    ASSERT_NE(l.declaration, nullptr) << l.text;
    byClass[l.cls].push_back(l.declaration);
    std::string text =
        l.cls + "." + stringCView(l.declaration->name) + "(" + stringCView(l.declaration->parameters) + ")";
    if (l.declaration->returnType) text += std::string(" As ") + stringCView(l.declaration->returnType);
    // Rebuilds the text from the declaration itself and requires it to be the listed text up to
    // the identifier. The trailing space stops a shorter name from matching the prefix of a longer
    // one.
    EXPECT_EQ(l.text.substr(0, text.size() + 1), text + " ") << "the declaration of " << l.text;
  }
  for (const auto& [cls, expectedDeclarations] : byClass) {
    std::vector<EventDeclaration*> declared;
    // Follows the class's event chain, which must equal the listed pointers in the same order, so
    // an extra, missing or reordered declaration fails the check.
    for (EventDeclaration* e = builtinClass(cls.c_str())->events; e; e = e->next) declared.push_back(e);
    EXPECT_EQ(declared, expectedDeclarations) << cls;
  }
  int withEvents = 0;
  // Counts the built-in classes that have any event at all. A count above the number of listed
  // classes means some class declares events that no list holds.
  for (ClassRecord* c = allClasses(); c; c = c->registryLink) withEvents += c->builtIn && c->events;
  EXPECT_EQ(withEvents, int(byClass.size())) << "a built-in class declares events that no list holds";

  // Installing again makes nothing twice.
  installBuiltinClasses();
  // 17 is the number of Window events in the expected list. A reinstall that appended the
  // declarations again would make the chain longer.
  EXPECT_EQ(builtinClass("Window")->events, events::Window_Open);
  int windowEvents = 0;
  for (EventDeclaration* e = builtinClass("Window")->events; e; e = e->next) ++windowEvents;
  EXPECT_EQ(windowEvents, 17);
}

// Each declaration's parameter text is split into a name and a type per parameter. An event
// without parameters has a count of 0, and an event without a result has a null return type.
TEST_F(BuiltinClasses, EventParametersAreReadIntoNamesAndTypes) {
  EventDeclaration* move = events::Window_MouseMove;
  ASSERT_EQ(move->parameterCount, 2);
  EXPECT_STREQ(stringCView(move->parameterList[0].name), "X");
  EXPECT_STREQ(stringCView(move->parameterList[1].name), "Y");
  EXPECT_STREQ(stringCView(move->parameterList[1].type), "Integer");
  EXPECT_EQ(events::Window_Open->parameterCount, 0);
  EXPECT_EQ(events::Window_Open->returnType, nullptr);
}

}  // namespace
