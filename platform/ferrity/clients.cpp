// Registering and unregistering clients.
#include "registry.h"

extern "C" {

// A null info gives 0, a handle no client ever has, since ids start at 1.
GoomClient WINAPI GoomRegisterClient(const GoomClientInfo* info) {
    if (!info) return 0;
    return ferrity::addClient(info->notify, info->context);
}

BOOL WINAPI GoomUnRegisterClient(GoomClient client) { return ferrity::removeClient(client) ? TRUE : FALSE; }

}  // extern "C"
