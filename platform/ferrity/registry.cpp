/*
 * Keeps the live clients and objects in two maps of one process-wide registry, guarded by a single
 * mutex. Each object records the id of its client: adding one requires that client to exist, and
 * removing a client takes its objects along, so no object outlives its owner. Lookups return
 * copies, which lets callers use a picture after the lock is released.
 */
#include "registry.h"

#include <mutex>
#include <unordered_map>
#include <vector>

namespace ferrity {

namespace {

struct Client {
    GoomNotifyProc notify = nullptr;
    void* context = nullptr;
};

struct Registry {
    std::mutex lock;
    std::unordered_map<GoomClient, Client> clients;
    std::unordered_map<GoomObject, ObjectEntry> objects;
    // The last id given out, 0 before the first; the counters only go up.
    uint32_t lastClient = 0;
    uint32_t lastObject = 0;
};

Registry& registry() {
    static Registry r;
    return r;
}

}  // namespace

GoomClient addClient(GoomNotifyProc notify, void* context) {
    Registry& r = registry();
    std::lock_guard guard(r.lock);
    // Refusing here keeps the counter from wrapping round to 0 and reusing ids.
    if (r.lastClient == UINT32_MAX) return 0;
    r.clients.emplace(++r.lastClient, Client{notify, context});
    return r.lastClient;
}

bool removeClient(GoomClient client) {
    std::vector<picture::PicturePtr> released;  // freed after the lock is let go
    Registry& r = registry();
    // Locals are destroyed in reverse order, so the guard must stay declared after released.
    std::lock_guard guard(r.lock);
    if (!r.clients.erase(client)) return false;
    for (auto it = r.objects.begin(); it != r.objects.end();) {
        if (it->second.client == client) {
            released.push_back(std::move(it->second.picture));
            it = r.objects.erase(it);
        } else {
            ++it;
        }
    }
    return true;
}

bool clientExists(GoomClient client) {
    Registry& r = registry();
    std::lock_guard guard(r.lock);
    return r.clients.count(client) != 0;
}

GoomObject addObject(GoomClient client, picture::PicturePtr picture) {
    Registry& r = registry();
    std::lock_guard guard(r.lock);
    // The client is checked under the same lock as the insertion, so a removal on another thread
    // cannot slip in between and leave an orphan.
    if (!picture || !r.clients.count(client) || r.lastObject == UINT32_MAX) return 0;
    r.objects.emplace(++r.lastObject, ObjectEntry{client, std::move(picture)});
    return r.lastObject;
}

bool removeObject(GoomObject object) {
    picture::PicturePtr released;
    Registry& r = registry();
    std::lock_guard guard(r.lock);
    const auto found = r.objects.find(object);
    if (found == r.objects.end()) return false;
    // Moved out so that the picture is freed after the guard, as in removeClient.
    released = std::move(found->second.picture);
    r.objects.erase(found);
    return true;
}

ObjectEntry findObject(GoomObject object) {
    Registry& r = registry();
    std::lock_guard guard(r.lock);
    const auto found = r.objects.find(object);
    return found == r.objects.end() ? ObjectEntry{} : found->second;
}

}  // namespace ferrity
