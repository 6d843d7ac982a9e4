#include "clcmdtarget.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

namespace {
const ClMessageMapEntry kNoEntries[] = {{0, 0, 0, nullptr, nullptr}};
}  // namespace

const ClMessageMap CCmdTarget::messageMap = {nullptr, kNoEntries};

const ClMessageMapEntry* CCmdTarget::find(UINT message, UINT id) const {
    for (const ClMessageMap* map = GetMessageMap(); map; map = map->base) {
        for (const ClMessageMapEntry* e = map->entries; e->message; ++e) {
            if (e->message != message) continue;
            if (message == WM_COMMAND && (id < e->idFirst || id > e->idLast)) continue;
            return e;
        }
    }
    return nullptr;
}

bool CCmdTarget::OnCmdMsg(UINT id) {
    const ClMessageMapEntry* e = find(WM_COMMAND, id);
    if (!e || !e->command) return false;
    (this->*e->command)();
    return true;
}

bool CCmdTarget::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const ClMessageMapEntry* e = message == WM_COMMAND ? nullptr : find(message, 0);
    if (!e || !e->handler) return false;
    const LRESULT answer = (this->*e->handler)(wParam, lParam);
    if (result) *result = answer;
    return true;
}
