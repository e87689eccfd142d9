// ContextualMenu: a control without a view that shows a pop-up menu of
// rows at the cursor and raises "Action" with the chosen row's text.  Its
// pop-up is made on first use; the rows' identifiers count from 4000, apart
// from the menu bar's commands.
#pragma once
#include <cstdint>

#include "ui/windowobjects.h"

namespace zv {

constexpr uint32_t kFirstContextualCommand = 4000;

struct ContextualPopup {
  void* native;
  int32_t chosen;  // -1: none
  uint32_t next;
};

struct ContextualMenuObject {
  ControlObject control;
  ContextualPopup* popup;
  uint8_t useCMM, reserved[3];
};
static_assert(sizeof(void*) != 4 || sizeof(ContextualMenuObject) == 100, "the ContextualMenu instance size");

void destroyContextualMenu(Object* o, ClassRecord*);

}  // namespace zv

extern "C" {
void contextualMenuAddRow(zv::Object* menu, zv::STRING text);
void contextualMenuAddSeparator(zv::Object* menu);
void contextualMenuResetContent(zv::Object* menu);
void contextualMenuOpen(zv::Object* menu);
}
