// Receiver lists: who a control tells when its value changes, when it acts,
// or when its list data is reloaded.
//
// A list is one word in the owner's fields (the head; null when empty), a
// singly linked list of nodes, newest first.  Each node holds one reference
// to its receiver, so a receiver lives at least as long as it is listed.
// Owners clear their lists when they are closed or destroyed.
//
// A broadcast may run image code that adds, removes or rebinds receivers of
// the very list being walked, or releases the list's owner, so it walks a
// copy of the list taken at its start, holding a reference to each receiver
// of the copy until the walk ends.
#pragma once
#include "objects/object.h"

namespace zv {

struct ReceiverNode {
  ReceiverNode* next;
  Object* receiver;
};
using ReceiverList = ReceiverNode*;

// Pushes o on the front, adding a reference.  A null o is ignored.
void addReceiver(ReceiverList& list, Object* o);
// Unlinks the newest node holding o and releases its reference; nothing
// when o is not listed.
void removeReceiver(ReceiverList& list, Object* o);
// Empties the list.  The list is detached before any receiver is released,
// so a destructor that reaches back into it finds it empty.
void clearReceivers(ReceiverList& list);
int32_t receiverCount(const ReceiverList& list);

// Calls, newest first, each receiver's dataChanged (dataNotificationReceiver),
// PerformAction (actionNotificationReceiver) or listDataReload
// (listDataNotificationReceiver); a receiver without one is skipped.
void broadcastDataChanged(const ReceiverList& list);
void broadcastAction(const ReceiverList& list);
void broadcastListReload(const ReceiverList& list);

}  // namespace zv
