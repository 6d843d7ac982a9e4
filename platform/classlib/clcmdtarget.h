// The command target: an object that answers commands and window messages through
// message maps, the derived class's map first, then its base's.
#pragma once
#include <windows.h>

#include "clobject.h"

class CCmdTarget;
class CCmdUI;

using ClCommandHandler = void (CCmdTarget::*)();
using ClUpdateHandler = void (CCmdTarget::*)(CCmdUI*);
using ClMessageHandler = LRESULT (CCmdTarget::*)(WPARAM, LPARAM);
using ClNotifyHandler = void (CCmdTarget::*)(NMHDR*, LRESULT*);

// The code of an update entry: asks the state of a command's user-interface item.
constexpr UINT CN_UPDATE_COMMAND_UI = 0xFFFFFFFFu;

// One entry: a command or a control's notification (message WM_COMMAND, its code, ids
// first..last), a command's update (code CN_UPDATE_COMMAND_UI), a WM_NOTIFY of a code
// from ids first..last, or another message.
struct ClMessageMapEntry {
    UINT message;  // 0 ends the map
    UINT code;
    UINT idFirst;
    UINT idLast;
    ClCommandHandler command;
    ClMessageHandler handler;
    ClNotifyHandler notify;
    ClUpdateHandler update;
};

struct ClMessageMap {
    const ClMessageMap* base;  // null for the command target's own map
    const ClMessageMapEntry* entries;
};

class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)
public:
    // Runs the handler of the command id (code 0: a menu, an accelerator or a button's
    // click) or of the control's notification code; false when no map has one.
    virtual bool OnCmdMsg(UINT id, UINT code = 0);
    // Asks the state of the command's item: its update handler sets it; a command that
    // has a handler but no update handler is enabled. False when no map has either.
    virtual bool OnUpdateCmdUI(CCmdUI* ui);
    // Runs the handler of the message and stores its result; false when no map has one.
    // (A class may take messages before its maps by overriding it.)
    virtual bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

protected:
    static const ClMessageMap messageMap;
    virtual const ClMessageMap* GetMessageMap() const { return &messageMap; }

private:
    const ClMessageMapEntry* find(UINT message, UINT code, UINT id) const;
};

#define DECLARE_MESSAGE_MAP()                     \
protected:                                        \
    static const ClMessageMapEntry messageEntries[]; \
    static const ClMessageMap messageMap;         \
    const ClMessageMap* GetMessageMap() const override { return &messageMap; }

#define BEGIN_MESSAGE_MAP(className, baseName)                                                        \
    const ClMessageMap className::messageMap = {&baseName::messageMap, &className::messageEntries[0]}; \
    const ClMessageMapEntry className::messageEntries[] = {
#define ON_COMMAND(id, memberFunction) \
    {WM_COMMAND, 0, id, id, static_cast<ClCommandHandler>(&memberFunction), nullptr, nullptr, nullptr},
#define ON_COMMAND_RANGE(idFirst, idLast, memberFunction) \
    {WM_COMMAND, 0, idFirst, idLast, static_cast<ClCommandHandler>(&memberFunction), nullptr, nullptr, nullptr},
#define ON_CONTROL(code, id, memberFunction) \
    {WM_COMMAND, code, id, id, static_cast<ClCommandHandler>(&memberFunction), nullptr, nullptr, nullptr},
#define ON_UPDATE_COMMAND_UI(id, memberFunction) \
    {WM_COMMAND, CN_UPDATE_COMMAND_UI, id, id, nullptr, nullptr, nullptr, static_cast<ClUpdateHandler>(&memberFunction)},
#define ON_UPDATE_COMMAND_UI_RANGE(idFirst, idLast, memberFunction) \
    {WM_COMMAND, CN_UPDATE_COMMAND_UI, idFirst, idLast, nullptr, nullptr, nullptr, \
     static_cast<ClUpdateHandler>(&memberFunction)},
#define ON_NOTIFY(code, id, memberFunction) \
    {WM_NOTIFY, static_cast<UINT>(code), id, id, nullptr, nullptr, static_cast<ClNotifyHandler>(&memberFunction), nullptr},
#define ON_NOTIFY_RANGE(code, idFirst, idLast, memberFunction) \
    {WM_NOTIFY, static_cast<UINT>(code), idFirst, idLast, nullptr, nullptr, static_cast<ClNotifyHandler>(&memberFunction), nullptr},
#define ON_MESSAGE(message, memberFunction) \
    {message, 0, 0, 0, nullptr, static_cast<ClMessageHandler>(&memberFunction), nullptr, nullptr},
#define END_MESSAGE_MAP() \
    { 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr }                                                                          \
    }                                                                                                      \
    ;
