#include "objects/builtins.h"

#include <cstring>

#include "text/string.h"

namespace zv {

const BuiltinClass kBuiltinClasses[kBuiltinClassCount] = {
    {"actionBinder", 24, nullptr},
    {"actionNotificationReceiver", 24, nullptr},
    {"actionSource", 24, nullptr},
    {"Applet", 120, "Window"},
    {"Application", 28, nullptr},
    {"BinaryStream", 32, nullptr},
    {"bindingInterface", 24, nullptr},
    {"bindingPartInterface", 24, nullptr},
    {"BooleanProvider", 24, nullptr},
    {"Canvas", 104, "RectControl"},
    {"CheckBox", 132, "RectControl"},
    {"Clipboard", 32, nullptr},
    {"Collection", 28, nullptr},
    {"CollectionElement", 24, nullptr},
    {"ContextualMenu", 100, "Control"},
    {"Control", 92, nullptr},
    {"CriticalSection", 48, nullptr},
    {"DataAvailableProvider", 24, nullptr},
    {"Database", 52, nullptr},
    {"DatabaseCursor", 48, nullptr},
    {"DatabaseCursorField", 32, nullptr},
    {"DatabaseQuery", 48, nullptr},
    {"DatabaseRecord", 28, nullptr},
    {"dataNotificationReceiver", 24, nullptr},
    {"dataNotifier", 24, nullptr},
    {"Date", 36, nullptr},
    {"Dialog", 120, "Window"},
    {"DragItem", 72, nullptr},
    {"EditField", 140, "RectControl"},
    {"enablingBinder", 32, nullptr},
    {"EndException", 24, "RuntimeException"},
    {"FolderItem", 32, nullptr},
    {"Graphics", 40, nullptr},
    {"GroupBox", 108, "RectControl"},
    {"IllegalCastException", 24, "RuntimeException"},
    {"Line", 116, "Control"},
    {"listBinder", 32, nullptr},
    {"Listbox", 544, "RectControl"},
    {"listColumnValueProvider", 36, nullptr},
    {"listDataNotificationReceiver", 24, nullptr},
    {"listDataNotifier", 24, nullptr},
    {"listDataProvider", 24, nullptr},
    {"ListInterface", 24, nullptr},
    {"listSelectionNotificationReceiver", 24, nullptr},
    {"listSelectionNotifier", 24, nullptr},
    {"listSelectionProvider", 32, nullptr},
    {"MemoryBlock", 36, nullptr},
    {"MenuItem", 72, nullptr},
    {"MouseCursor", 28, nullptr},
    {"Movie", 40, nullptr},
    {"MoviePlayer", 112, "RectControl"},
    {"MoviePlayerAction", 32, nullptr},
    {"NilObjectException", 24, "RuntimeException"},
    {"NotePlayer", 104, "Control"},
    {"Object", 24, nullptr},
    {"ObjectCursor", 32, nullptr},
    {"OutOfBoundsException", 24, "RuntimeException"},
    {"Oval", 104, "RectControl"},
    {"Picture", 40, nullptr},
    {"PopupMenu", 124, "RectControl"},
    {"PrinterSetup", 204, nullptr},
    {"ProgressBar", 100, "RectControl"},
    {"PushButton", 120, "RectControl"},
    {"QuitMenuItem", 72, "MenuItem"},
    {"RadioButton", 124, "RectControl"},
    {"Rectangle", 108, "RectControl"},
    {"RectControl", 92, "Control"},
    {"RGBSurface", 48, nullptr},
    {"RoundRectangle", 108, "RectControl"},
    {"Runtime", 28, nullptr},
    {"RuntimeException", 24, nullptr},
    {"Screen", 44, nullptr},
    {"ScrollableCursor", 40, nullptr},
    {"ScrollBar", 120, "RectControl"},
    {"Semaphore", 28, nullptr},
    {"Serial", 64, nullptr},
    {"SerialPort", 44, nullptr},
    {"Slider", 120, "RectControl"},
    {"Socket", 36, nullptr},
    {"Sound", 40, nullptr},
    {"stackOverflowException", 24, "RuntimeException"},
    {"StaticText", 120, "RectControl"},
    {"stringBinder", 32, nullptr},
    {"StringInterface", 24, nullptr},
    {"StringProvider", 24, nullptr},
    {"StyledTextPrinter", 44, nullptr},
    {"Sys$CheckBoxAction", 32, nullptr},
    {"Sys$Keyboard", 24, nullptr},
    {"Sys$ListboxAction", 32, nullptr},
    {"sys$popupRowTag", 32, nullptr},
    {"Sys$RadioButtonAction", 32, nullptr},
    {"TabPanel", 124, "RectControl"},
    {"TextConverter", 36, nullptr},
    {"TextEncoding", 44, nullptr},
    {"TextInputStream", 1060, nullptr},
    {"TextOutputStream", 32, nullptr},
    {"Thread", 32, nullptr},
    {"Timer", 52, nullptr},
    {"tupleInterface", 24, nullptr},
    {"typeMismatchException", 24, "RuntimeException"},
    {"Variant", 40, nullptr},
    {"Window", 120, nullptr},
};

namespace events {
EventDeclaration* Window_Open;
EventDeclaration* Window_Close;
EventDeclaration* Window_CancelClose;
EventDeclaration* Window_KeyDown;
EventDeclaration* Window_MouseMove;
EventDeclaration* Window_MouseEnter;
EventDeclaration* Window_MouseExit;
EventDeclaration* Window_Paint;
EventDeclaration* Window_MouseDown;
EventDeclaration* Window_MouseDrag;
EventDeclaration* Window_MouseUp;
EventDeclaration* Window_EnableMenuItems;
EventDeclaration* Window_Resized;
EventDeclaration* Window_Moved;
EventDeclaration* Window_DropObject;
EventDeclaration* Window_Activate;
EventDeclaration* Window_Deactivate;
EventDeclaration* Control_CreatePane;
EventDeclaration* Control_Open;
EventDeclaration* Control_Close;
EventDeclaration* Control_DropObject;
EventDeclaration* RectControl_MouseMove;
EventDeclaration* RectControl_MouseEnter;
EventDeclaration* RectControl_MouseExit;
EventDeclaration* PushButton_Action;
EventDeclaration* CheckBox_Action;
EventDeclaration* RadioButton_Action;
EventDeclaration* Listbox_Change;
EventDeclaration* Listbox_DoubleClick;
EventDeclaration* Listbox_KeyDown;
EventDeclaration* Listbox_EnableMenuItems;
EventDeclaration* Listbox_ExpandRow;
EventDeclaration* Listbox_CollapseRow;
EventDeclaration* Listbox_DragRow;
EventDeclaration* Listbox_SortColumn;
EventDeclaration* Listbox_CellAction;
EventDeclaration* Listbox_GotFocus;
EventDeclaration* Listbox_LostFocus;
EventDeclaration* EditField_KeyDown;
EventDeclaration* EditField_GotFocus;
EventDeclaration* EditField_LostFocus;
EventDeclaration* EditField_SelChange;
EventDeclaration* EditField_TextChange;
EventDeclaration* EditField_EnableMenuItems;
EventDeclaration* ScrollBar_ValueChanged;
EventDeclaration* Slider_ValueChanged;
EventDeclaration* Canvas_Paint;
EventDeclaration* Canvas_MouseDown;
EventDeclaration* Canvas_MouseDrag;
EventDeclaration* Canvas_MouseUp;
EventDeclaration* PopupMenu_Change;
EventDeclaration* TabPanel_Change;
EventDeclaration* ContextualMenu_Action;
EventDeclaration* Socket_Connected;
EventDeclaration* Socket_DataAvailable;
EventDeclaration* Socket_Error;
EventDeclaration* Socket_SendComplete;
EventDeclaration* Timer_Action;
EventDeclaration* Serial_DataAvailable;
EventDeclaration* MoviePlayer_Play;
EventDeclaration* MoviePlayer_Stop;
EventDeclaration* MoviePlayer_ControllerSizeChanged;
EventDeclaration* Application_Open;
EventDeclaration* Application_Close;
EventDeclaration* Application_EnableMenuItems;
EventDeclaration* Application_NewDocument;
EventDeclaration* Application_OpenDocument;
EventDeclaration* Application_HandleAppleEvent;
EventDeclaration* Application_Activate;
EventDeclaration* Application_Deactivate;
EventDeclaration* Thread_Run;
EventDeclaration* ObjectCursor_NextObject;
EventDeclaration* ObjectCursor_Remove;
EventDeclaration* ObjectCursor_PropertyCount;
EventDeclaration* ObjectCursor_PropertyName;
EventDeclaration* ObjectCursor_GetPropertyValue;
EventDeclaration* QuitMenuItem_Action;
}  // namespace events

namespace {

// Event identifiers follow one numbering family: 100s for moving and
// sizing, 200s for opening and closing, 401 keys, 500s the mouse, 601 values,
// 701 choices, 800 painting, 900 text, 1001 actions, 1004/1005 focus; events
// outside these families carry 0.
const EventDescriptor WindowEvents[] = {
    {0, "Open", "", nullptr, 200, &events::Window_Open},
    {0, "Close", "", nullptr, 202, &events::Window_Close},
    {0, "CancelClose", "", "Boolean", 201, &events::Window_CancelClose},
    {0, "KeyDown", "Key As String", "Boolean", 401, &events::Window_KeyDown},
    {0, "MouseMove", "X As Integer, Y As Integer", nullptr, 503, &events::Window_MouseMove},
    {0, "MouseEnter", "", nullptr, 504, &events::Window_MouseEnter},
    {0, "MouseExit", "", nullptr, 505, &events::Window_MouseExit},
    {0, "Paint", "g As Graphics", nullptr, 800, &events::Window_Paint},
    {0, "MouseDown", "X As Integer, Y As Integer", "Boolean", 501, &events::Window_MouseDown},
    {0, "MouseDrag", "X As Integer, Y As Integer", nullptr, 506, &events::Window_MouseDrag},
    {0, "MouseUp", "X As Integer, Y As Integer", nullptr, 502, &events::Window_MouseUp},
    {0, "EnableMenuItems", "", nullptr, 0, &events::Window_EnableMenuItems},
    {0, "Resized", "", nullptr, 101, &events::Window_Resized},
    {0, "Moved", "", nullptr, 100, &events::Window_Moved},
    {0, "DropObject", "obj As DragItem", nullptr, 0, &events::Window_DropObject},
    {0, "Activate", "", nullptr, 205, &events::Window_Activate},
    {0, "Deactivate", "", nullptr, 206, &events::Window_Deactivate},
};
const EventDescriptor ControlEvents[] = {
    {0, "CreatePane", "", nullptr, 0, &events::Control_CreatePane},
    {0, "Open", "", nullptr, 200, &events::Control_Open},
    {0, "Close", "", nullptr, 202, &events::Control_Close},
    {0, "DropObject", "obj As DragItem", nullptr, 0, &events::Control_DropObject},
};
const EventDescriptor RectControlEvents[] = {
    {0, "MouseMove", "X As Integer, Y As Integer", nullptr, 503, &events::RectControl_MouseMove},
    {0, "MouseEnter", "", nullptr, 504, &events::RectControl_MouseEnter},
    {0, "MouseExit", "", nullptr, 505, &events::RectControl_MouseExit},
};
const EventDescriptor PushButtonEvents[] = {
    {0, "Action", "", nullptr, 1001, &events::PushButton_Action},
};
const EventDescriptor CheckBoxEvents[] = {
    {0, "Action", "", nullptr, 1001, &events::CheckBox_Action},
};
const EventDescriptor RadioButtonEvents[] = {
    {0, "Action", "", nullptr, 1001, &events::RadioButton_Action},
};
const EventDescriptor ListboxEvents[] = {
    {0, "Change", "", nullptr, 701, &events::Listbox_Change},
    {0, "DoubleClick", "", nullptr, 0, &events::Listbox_DoubleClick},
    {0, "KeyDown", "Key As String", "Boolean", 401, &events::Listbox_KeyDown},
    {0, "EnableMenuItems", "", nullptr, 0, &events::Listbox_EnableMenuItems},
    {0, "ExpandRow", "Row As Integer", nullptr, 0, &events::Listbox_ExpandRow},
    {0, "CollapseRow", "Row As Integer", nullptr, 0, &events::Listbox_CollapseRow},
    {0, "DragRow", "drag As DragItem, row As Integer", "Boolean", 0, &events::Listbox_DragRow},
    {0, "SortColumn", "column As Integer", "Boolean", 0, &events::Listbox_SortColumn},
    {0, "CellAction", "Row As Integer, Column As Integer", nullptr, 0, &events::Listbox_CellAction},
    {0, "GotFocus", "", nullptr, 1004, &events::Listbox_GotFocus},
    {0, "LostFocus", "", nullptr, 1005, &events::Listbox_LostFocus},
};
const EventDescriptor EditFieldEvents[] = {
    {0, "KeyDown", "Key As String", "Boolean", 401, &events::EditField_KeyDown},
    {0, "GotFocus", "", nullptr, 1004, &events::EditField_GotFocus},
    {0, "LostFocus", "", nullptr, 1005, &events::EditField_LostFocus},
    {0, "SelChange", "", nullptr, 0, &events::EditField_SelChange},
    {0, "TextChange", "", nullptr, 900, &events::EditField_TextChange},
    {0, "EnableMenuItems", "", nullptr, 0, &events::EditField_EnableMenuItems},
};
const EventDescriptor ScrollBarEvents[] = {
    {0, "ValueChanged", "", nullptr, 601, &events::ScrollBar_ValueChanged},
};
const EventDescriptor SliderEvents[] = {
    {0, "ValueChanged", "", nullptr, 601, &events::Slider_ValueChanged},
};
const EventDescriptor CanvasEvents[] = {
    {0, "Paint", "g As Graphics", nullptr, 800, &events::Canvas_Paint},
    {0, "MouseDown", "X As Integer, Y As Integer", "Boolean", 501, &events::Canvas_MouseDown},
    {0, "MouseDrag", "X As Integer, Y As Integer", nullptr, 506, &events::Canvas_MouseDrag},
    {0, "MouseUp", "X As Integer, Y As Integer", nullptr, 502, &events::Canvas_MouseUp},
};
const EventDescriptor PopupMenuEvents[] = {
    {0, "Change", "", nullptr, 701, &events::PopupMenu_Change},
};
const EventDescriptor TabPanelEvents[] = {
    {0, "Change", "", nullptr, 701, &events::TabPanel_Change},
};
const EventDescriptor ContextualMenuEvents[] = {
    {0, "Action", "item As String", nullptr, 1001, &events::ContextualMenu_Action},
};
const EventDescriptor SocketEvents[] = {
    {0, "Connected", "", nullptr, 0, &events::Socket_Connected},
    {0, "DataAvailable", "", nullptr, 0, &events::Socket_DataAvailable},
    {0, "Error", "", nullptr, 0, &events::Socket_Error},
    {0, "SendComplete", "", nullptr, 0, &events::Socket_SendComplete},
};
const EventDescriptor TimerEvents[] = {
    {0, "Action", "", nullptr, 1001, &events::Timer_Action},
};
const EventDescriptor SerialEvents[] = {
    {0, "DataAvailable", "", nullptr, 0, &events::Serial_DataAvailable},
};
const EventDescriptor MoviePlayerEvents[] = {
    {0, "Play", "", nullptr, 0, &events::MoviePlayer_Play},
    {0, "Stop", "", nullptr, 0, &events::MoviePlayer_Stop},
    {0, "ControllerSizeChanged", "", nullptr, 0, &events::MoviePlayer_ControllerSizeChanged},
};
const EventDescriptor ApplicationEvents[] = {
    {0, "Open", "", nullptr, 200, &events::Application_Open},
    {0, "Close", "", nullptr, 202, &events::Application_Close},
    {0, "EnableMenuItems", "", nullptr, 0, &events::Application_EnableMenuItems},
    {0, "NewDocument", "", nullptr, 0, &events::Application_NewDocument},
    {0, "OpenDocument", "item As FolderItem", nullptr, 0, &events::Application_OpenDocument},
    {0, "HandleAppleEvent", "event As AppleEvent, eventClass As String, eventID As String", "Boolean", 0, &events::Application_HandleAppleEvent},
    {0, "Activate", "", nullptr, 205, &events::Application_Activate},
    {0, "Deactivate", "", nullptr, 206, &events::Application_Deactivate},
};
const EventDescriptor ThreadEvents[] = {
    {0, "Run", "", nullptr, 0, &events::Thread_Run},
};
const EventDescriptor ObjectCursorEvents[] = {
    {0, "NextObject", "", "Object", 0, &events::ObjectCursor_NextObject},
    {0, "Remove", "", "Boolean", 0, &events::ObjectCursor_Remove},
    {0, "PropertyCount", "", "Integer", 0, &events::ObjectCursor_PropertyCount},
    {0, "PropertyName", "", "String", 0, &events::ObjectCursor_PropertyName},
    {0, "GetPropertyValue", "", "String", 0, &events::ObjectCursor_GetPropertyValue},
};
const EventDescriptor QuitMenuItemEvents[] = {
    {0, "Action", "", "Boolean", 1001, &events::QuitMenuItem_Action},
};

struct ClassEvents {
  const char* className;
  const EventDescriptor* events;
  int count;
};

const ClassEvents kClassEvents[] = {
    {"Window", WindowEvents, int(sizeof WindowEvents / sizeof WindowEvents[0])},
    {"Control", ControlEvents, int(sizeof ControlEvents / sizeof ControlEvents[0])},
    {"RectControl", RectControlEvents, int(sizeof RectControlEvents / sizeof RectControlEvents[0])},
    {"PushButton", PushButtonEvents, int(sizeof PushButtonEvents / sizeof PushButtonEvents[0])},
    {"CheckBox", CheckBoxEvents, int(sizeof CheckBoxEvents / sizeof CheckBoxEvents[0])},
    {"RadioButton", RadioButtonEvents, int(sizeof RadioButtonEvents / sizeof RadioButtonEvents[0])},
    {"Listbox", ListboxEvents, int(sizeof ListboxEvents / sizeof ListboxEvents[0])},
    {"EditField", EditFieldEvents, int(sizeof EditFieldEvents / sizeof EditFieldEvents[0])},
    {"ScrollBar", ScrollBarEvents, int(sizeof ScrollBarEvents / sizeof ScrollBarEvents[0])},
    {"Slider", SliderEvents, int(sizeof SliderEvents / sizeof SliderEvents[0])},
    {"Canvas", CanvasEvents, int(sizeof CanvasEvents / sizeof CanvasEvents[0])},
    {"PopupMenu", PopupMenuEvents, int(sizeof PopupMenuEvents / sizeof PopupMenuEvents[0])},
    {"TabPanel", TabPanelEvents, int(sizeof TabPanelEvents / sizeof TabPanelEvents[0])},
    {"ContextualMenu", ContextualMenuEvents, int(sizeof ContextualMenuEvents / sizeof ContextualMenuEvents[0])},
    {"Socket", SocketEvents, int(sizeof SocketEvents / sizeof SocketEvents[0])},
    {"Timer", TimerEvents, int(sizeof TimerEvents / sizeof TimerEvents[0])},
    {"Serial", SerialEvents, int(sizeof SerialEvents / sizeof SerialEvents[0])},
    {"MoviePlayer", MoviePlayerEvents, int(sizeof MoviePlayerEvents / sizeof MoviePlayerEvents[0])},
    {"Application", ApplicationEvents, int(sizeof ApplicationEvents / sizeof ApplicationEvents[0])},
    {"Thread", ThreadEvents, int(sizeof ThreadEvents / sizeof ThreadEvents[0])},
    {"ObjectCursor", ObjectCursorEvents, int(sizeof ObjectCursorEvents / sizeof ObjectCursorEvents[0])},
    {"QuitMenuItem", QuitMenuItemEvents, int(sizeof QuitMenuItemEvents / sizeof QuitMenuItemEvents[0])},
};

const struct {
  const char* className;
  const char* alternative;
} kAlternativeNames[] = {
    {"Date", "java/util/Date"},
    {"RuntimeException", "java/lang/RuntimeException"},
    {"NilObjectException", "java/lang/NullPointerException"},
    {"OutOfBoundsException", "java/lang/IndexOutOfBoundsException"},
};

ClassRecord* records[kBuiltinClassCount];

}  // namespace

ClassRecord* builtinClass(const char* name) {
  initBuiltinClasses();  // a service may raise before RuntimeInit has run
  for (int i = 0; i < kBuiltinClassCount; ++i)
    if (records[i] && std::strcmp(kBuiltinClasses[i].name, name) == 0) return records[i];
  return nullptr;
}

void initBuiltinClasses() {
  if (records[0]) return;
  for (int i = 0; i < kBuiltinClassCount; ++i) {
    ClassRecord* c = newClassRecord();
    c->name = stringFromText(kBuiltinClasses[i].name);
    c->instanceSize = kBuiltinClasses[i].instanceSize;
    c->builtIn = 1;
    records[i] = c;
  }
  for (int i = 0; i < kBuiltinClassCount; ++i)
    if (kBuiltinClasses[i].super) records[i]->super = builtinClass(kBuiltinClasses[i].super);
  for (const auto& a : kAlternativeNames) builtinClass(a.className)->alternativeName = stringFromText(a.alternative);
  builtinClass("Semaphore")->secondFlag = 1;
  for (const ClassEvents& e : kClassEvents) declareEvents(builtinClass(e.className), e.events, e.count);
  for (ClassRecord* c : records) registerClass(c);
}

}  // namespace zv
