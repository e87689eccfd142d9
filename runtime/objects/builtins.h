// The built-in classes: their records, and the declaration node of every
// built-in event, by class and event name, for the runtime to raise them.
#pragma once

#include "objects/classes.h"

namespace zv {

// Makes the record of every built-in class and enters it in the registry;
// the subsystems then add their properties, methods and handlers.
void initBuiltinClasses();

// The record of a built-in class by name, after initBuiltinClasses.
ClassRecord* builtinClass(const char* name);

constexpr int kBuiltinClassCount = 102;

struct BuiltinClass {
  const char* name;
  int32_t instanceSize;
  const char* super;
};
extern const BuiltinClass kBuiltinClasses[kBuiltinClassCount];

namespace events {
extern EventDeclaration* Window_Open;
extern EventDeclaration* Window_Close;
extern EventDeclaration* Window_CancelClose;
extern EventDeclaration* Window_KeyDown;
extern EventDeclaration* Window_MouseMove;
extern EventDeclaration* Window_MouseEnter;
extern EventDeclaration* Window_MouseExit;
extern EventDeclaration* Window_Paint;
extern EventDeclaration* Window_MouseDown;
extern EventDeclaration* Window_MouseDrag;
extern EventDeclaration* Window_MouseUp;
extern EventDeclaration* Window_EnableMenuItems;
extern EventDeclaration* Window_Resized;
extern EventDeclaration* Window_Moved;
extern EventDeclaration* Window_DropObject;
extern EventDeclaration* Window_Activate;
extern EventDeclaration* Window_Deactivate;
extern EventDeclaration* Control_CreatePane;
extern EventDeclaration* Control_Open;
extern EventDeclaration* Control_Close;
extern EventDeclaration* Control_DropObject;
extern EventDeclaration* RectControl_MouseMove;
extern EventDeclaration* RectControl_MouseEnter;
extern EventDeclaration* RectControl_MouseExit;
extern EventDeclaration* PushButton_Action;
extern EventDeclaration* CheckBox_Action;
extern EventDeclaration* RadioButton_Action;
extern EventDeclaration* Listbox_Change;
extern EventDeclaration* Listbox_DoubleClick;
extern EventDeclaration* Listbox_KeyDown;
extern EventDeclaration* Listbox_EnableMenuItems;
extern EventDeclaration* Listbox_ExpandRow;
extern EventDeclaration* Listbox_CollapseRow;
extern EventDeclaration* Listbox_DragRow;
extern EventDeclaration* Listbox_SortColumn;
extern EventDeclaration* Listbox_CellAction;
extern EventDeclaration* Listbox_GotFocus;
extern EventDeclaration* Listbox_LostFocus;
extern EventDeclaration* EditField_KeyDown;
extern EventDeclaration* EditField_GotFocus;
extern EventDeclaration* EditField_LostFocus;
extern EventDeclaration* EditField_SelChange;
extern EventDeclaration* EditField_TextChange;
extern EventDeclaration* EditField_EnableMenuItems;
extern EventDeclaration* ScrollBar_ValueChanged;
extern EventDeclaration* Slider_ValueChanged;
extern EventDeclaration* Canvas_Paint;
extern EventDeclaration* Canvas_MouseDown;
extern EventDeclaration* Canvas_MouseDrag;
extern EventDeclaration* Canvas_MouseUp;
extern EventDeclaration* PopupMenu_Change;
extern EventDeclaration* TabPanel_Change;
extern EventDeclaration* ContextualMenu_Action;
extern EventDeclaration* Socket_Connected;
extern EventDeclaration* Socket_DataAvailable;
extern EventDeclaration* Socket_Error;
extern EventDeclaration* Socket_SendComplete;
extern EventDeclaration* Timer_Action;
extern EventDeclaration* Serial_DataAvailable;
extern EventDeclaration* MoviePlayer_Play;
extern EventDeclaration* MoviePlayer_Stop;
extern EventDeclaration* MoviePlayer_ControllerSizeChanged;
extern EventDeclaration* Application_Open;
extern EventDeclaration* Application_Close;
extern EventDeclaration* Application_EnableMenuItems;
extern EventDeclaration* Application_NewDocument;
extern EventDeclaration* Application_OpenDocument;
extern EventDeclaration* Application_HandleAppleEvent;
extern EventDeclaration* Application_Activate;
extern EventDeclaration* Application_Deactivate;
extern EventDeclaration* Thread_Run;
extern EventDeclaration* ObjectCursor_NextObject;
extern EventDeclaration* ObjectCursor_Remove;
extern EventDeclaration* ObjectCursor_PropertyCount;
extern EventDeclaration* ObjectCursor_PropertyName;
extern EventDeclaration* ObjectCursor_GetPropertyValue;
extern EventDeclaration* QuitMenuItem_Action;
}  // namespace events

}  // namespace zv
