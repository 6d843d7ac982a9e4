// The interface objects through which the host's design environment talks to a class
// library of generated forms: hooks with fixed defaults, the factory, and the start of
// the application under design. All three are made by class name.
#pragma once
#include "gfactory.h"
#include "gitem.h"

// What the start of the application depends on besides the outline: the keys held
// and the program that hosts the design environment.
struct LaunchEnvironment {
    bool ctrl = false;   // run the application inside the host program
    bool shift = false;  // start it under the host's debugger
    CString hostProgram;
    // The state of this process: key states and its own executable ("Wexfold.EXE" when
    // its path cannot be had).
    static LaunchEnvironment Current();
};

// The six fields of a launch part: target, arguments, two more fields, and the two flags.
struct LaunchArguments {
    CHostString target;
    CHostString arguments;
    CHostString field3;
    CHostString field4;
    int flagA = 0;
    int flagB = 0;
};

// The command line that starts the target for the item shown in the window.
CString BuildLaunchCommand(const LaunchEnvironment& environment, const LaunchArguments& launch,
                           HostOutline outline, HostItem item, HWND window);

class CGKestroveInterface : public CGObject {
    DECLARE_DYNCREATE(CGKestroveInterface)
public:
    CGKestroveInterface() = default;
    CGKestroveInterface(const CGKestroveInterface&) = delete;
    CGKestroveInterface& operator=(const CGKestroveInterface&) = delete;
    ~CGKestroveInterface() override;

    // The object the interface owns from now on.
    void SetAttached(CGObject* object);
    CGObject* GetAttached() const { return m_attached; }

    // Hooks, by their position; the defaults ignore their arguments.
    virtual LONG_PTR Hook01(LONG_PTR, LONG_PTR) { return 0; }
    virtual LONG_PTR Hook02(LONG_PTR, LONG_PTR, LONG_PTR) { return 0; }
    // A new factory, the caller's; null when out of memory.
    virtual CGFactory* CreateFactory() { return CGFactory::GetFactory(); }
    virtual LONG_PTR Hook04(LONG_PTR, LONG_PTR) { return 0; }
    virtual LONG_PTR Hook05(LONG_PTR, LONG_PTR, LONG_PTR) { return 0; }
    virtual void Hook06(LONG_PTR, LONG_PTR) {}
    virtual void Hook07(LONG_PTR, LONG_PTR) {}
    virtual LONG_PTR Hook08(LONG_PTR, LONG_PTR) { return 1; }
    virtual LONG_PTR Hook09(LONG_PTR, LONG_PTR) { return 1; }
    virtual void Hook10(LONG_PTR, LONG_PTR, LONG_PTR, LONG_PTR) {}
    virtual void Hook11(LONG_PTR, LONG_PTR, LONG_PTR, LONG_PTR) {}
    virtual void Hook12(LONG_PTR, LONG_PTR) {}
    virtual void Hook13(LONG_PTR, LONG_PTR) {}
    virtual void Hook14(LONG_PTR, LONG_PTR) {}
    virtual void Hook15(LONG_PTR, LONG_PTR) {}
    virtual void Hook16(LONG_PTR, LONG_PTR) {}
    virtual LONG_PTR Hook17(LONG_PTR, LONG_PTR) { return 0; }
    virtual LONG_PTR Hook18(LONG_PTR, LONG_PTR, LONG_PTR) { return 0; }
    virtual LONG_PTR Hook19(LONG_PTR, LONG_PTR, LONG_PTR, LONG_PTR) { return 0; }
    virtual void Hook20(LONG_PTR, LONG_PTR, LONG_PTR) {}
    virtual void Hook21(LONG_PTR, LONG_PTR) {}
    virtual void Hook22(LONG_PTR) {}
    virtual void Hook23(LONG_PTR, LONG_PTR, LONG_PTR) {}
    virtual void Hook24(LONG_PTR, LONG_PTR, LONG_PTR) {}
    // Starts the application under design: 1 started (the item is marked modified),
    // 2 the host could not start it, 0 the item has no launch part (nothing started).
    // The window comes to the top when something was tried.
    virtual int RunApplication(CGItem& item, HWND window);

    // The item's launch part cut into its fields (missing ones empty): 1, or 0 when the
    // item has none.
    static int GetLaunchArguments(const CGItem& item, LaunchArguments& out);
    // RunApplication with the given key state and host program.
    int RunApplicationWith(const LaunchEnvironment& environment, CGItem& item, HWND window);

private:
    CGObject* m_attached = nullptr;
};

class CGDataSourceInterface : public CGKestroveInterface {
    DECLARE_DYNCREATE(CGDataSourceInterface)
public:
    virtual LONG_PTR Hook26(LONG_PTR, LONG_PTR) { return 0; }
    virtual LONG_PTR Hook27(LONG_PTR, LONG_PTR, LONG_PTR, LONG_PTR) { return 0; }
    virtual LONG_PTR Hook28(LONG_PTR, LONG_PTR) { return 0; }
    virtual LONG_PTR Hook29(LONG_PTR) { return 0; }
    virtual LONG_PTR Hook30(LONG_PTR, LONG_PTR) { return 0; }
};

class CGToolPalette : public CGObject {
    DECLARE_DYNCREATE(CGToolPalette)
};
