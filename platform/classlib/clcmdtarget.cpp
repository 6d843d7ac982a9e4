/*
 * Finds handlers by searching a chain of static tables, the most derived class first, and calls
 * the match through its member pointer. Commands, state queries and other messages enter
 * separately but share one search, where the first match wins and hides later entries.
 */
#include "clcmdtarget.h"

#include "clcmdui.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

namespace {
// Even an empty table needs this terminator, since the search stops at message 0 and has no count.
const ClMessageMapEntry kNoEntries[] = {{0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr}};
}  // namespace

const ClMessageMap CCmdTarget::messageMap = {nullptr, kNoEntries};

const ClMessageMapEntry* CCmdTarget::find(UINT message, UINT code, UINT id) const {
    for (const ClMessageMap* map = GetMessageMap(); map; map = map->base) {
        for (const ClMessageMapEntry* e = map->entries; e->message; ++e) {
            if (e->message != message) continue;
            // Commands and notifications name their code and ids; a plain WM_NOTIFY entry
            // (ON_MESSAGE) takes every one.
            const bool keyed = message == WM_COMMAND || e->notify;
            // With ids 100 to 109 and code 0, id 105 matches only when the code is 0 too; id 110
            // goes on to the next entry.
            if (keyed && (e->code != code || id < e->idFirst || id > e->idLast)) continue;
            return e;
        }
    }
    return nullptr;
}

bool CCmdTarget::OnCmdMsg(UINT id, UINT code) {
    const ClMessageMapEntry* e = find(WM_COMMAND, code, id);
    if (!e || !e->command) return false;
    (this->*e->command)();
    return true;
}

bool CCmdTarget::OnUpdateCmdUI(CCmdUI* ui) {
    if (!ui) return false;
    if (const ClMessageMapEntry* e = find(WM_COMMAND, CN_UPDATE_COMMAND_UI, ui->m_nID); e && e->update) {
        (this->*e->update)(ui);
        return true;
    }
    // Code 0 finds menu-style commands only, so a handler for another notification code does not
    // enable the item.
    const ClMessageMapEntry* e = find(WM_COMMAND, 0, ui->m_nID);
    if (!e || !e->command) return false;
    ui->Enable(true);
    return true;
}

bool CCmdTarget::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (message == WM_COMMAND) return false;
    auto* header = message == WM_NOTIFY ? reinterpret_cast<NMHDR*>(lParam) : nullptr;
    const ClMessageMapEntry* e =
        header ? find(message, header->code, static_cast<UINT>(header->idFrom)) : find(message, 0, 0);
    if (e && e->notify) {
        // A handler that leaves the answer alone yields 0.
        LRESULT answer = 0;
        (this->*e->notify)(header, &answer);
        if (result) *result = answer;
        return true;
    }
    if (!e || !e->handler) return false;
    const LRESULT answer = (this->*e->handler)(wParam, lParam);
    if (result) *result = answer;
    return true;
}
