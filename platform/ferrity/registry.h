// Ferrity's clients and objects. Handles are 32-bit ids looked up here, never addresses
// and never reused, so a stale or made-up handle finds nothing.
#pragma once
#include <cstdint>

#include "ferrity.h"
#include "picture.h"

namespace ferrity {

GoomClient addClient(GoomNotifyProc notify, void* context);
// Removes the client and deletes every object that it still owns.
bool removeClient(GoomClient client);
bool clientExists(GoomClient client);

// A new object of a live client; 0 for an unknown client or when the ids are used up.
GoomObject addObject(GoomClient client, picture::PicturePtr picture);
bool removeObject(GoomObject object);

struct ObjectEntry {
    GoomClient client = 0;
    picture::PicturePtr picture;  // null when the object does not exist
};
ObjectEntry findObject(GoomObject object);

}  // namespace ferrity
