/*
 * Keeps receiver lists as linked nodes that each hold a reference to their receiver, and delivers
 * a notification by looking up the receiver's interface method by name and calling it as image
 * code. Adding, removing and clearing change a receiver's reference count in step with its node;
 * the three broadcasts share one walk that copies the list before calling anyone.
 */
#include "binding/receivers.h"

#include <vector>

#include "base/callimage.h"
#include "base/memory.h"
#include "binding/interfaces.h"

namespace zv {
namespace {

// The lock taken while copying keeps each receiver alive even if a called routine removes it from
// the list and so drops the list's reference; the order is newest first because addReceiver pushes
// on the front.
void broadcast(const ReceiverList& list, Interface i, const char* method) {
  std::vector<Object*> snapshot;
  for (const ReceiverNode* n = list; n; n = n->next) {
    lockObject(n->receiver);
    snapshot.push_back(n->receiver);
  }
  // The list may be gone by now (its owner released by a receiver): only the
  // snapshot is read from here on.
  for (Object* r : snapshot)
    if (void* routine = lookUpInterfaceMethod(r, i, method)) callImage(routine, r);
  for (Object* r : snapshot) unlockObject(r);
}

}  // namespace

void addReceiver(ReceiverList& list, Object* o) {
  if (!o) return;
  // The node comes from allocateRecord and goes back through releaseRecord in removeReceiver or
  // clearReceivers.
  auto* node = static_cast<ReceiverNode*>(allocateRecord(sizeof(ReceiverNode)));
  node->receiver = o;
  node->next = list;
  lockObject(o);
  list = node;
}

void removeReceiver(ReceiverList& list, Object* o) {
  // Walking a pointer to each link lets the head and inner nodes be unlinked alike; it stops at
  // the first match, so after adding A twice a removal of A takes the front node and receiverCount
  // goes from 2 to 1.
  for (ReceiverNode** link = &list; *link; link = &(*link)->next) {
    ReceiverNode* node = *link;
    if (node->receiver != o) continue;
    *link = node->next;
    releaseRecord(node);
    unlockObject(o);
    return;
  }
}

void clearReceivers(ReceiverList& list) {
  ReceiverNode* node = list;
  list = nullptr;
  while (node) {
    ReceiverNode* next = node->next;
    Object* o = node->receiver;
    // The node is freed before the unlock, so a destructor that unlocking runs finds neither the
    // node nor the list.
    releaseRecord(node);
    unlockObject(o);
    node = next;
  }
}

int32_t receiverCount(const ReceiverList& list) {
  int32_t n = 0;
  for (const ReceiverNode* node = list; node; node = node->next) ++n;
  return n;
}

void broadcastDataChanged(const ReceiverList& list) { broadcast(list, Interface::dataNotificationReceiver, "DataChanged"); }
void broadcastAction(const ReceiverList& list) { broadcast(list, Interface::actionNotificationReceiver, "PerformAction"); }
void broadcastListReload(const ReceiverList& list) { broadcast(list, Interface::listDataNotificationReceiver, "listDataReload"); }

}  // namespace zv
