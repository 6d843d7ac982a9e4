// A library of ours loaded and freed again and again (a host that loads the messaging
// library for each send, as Simple MAPI hosts often do) leaves nothing behind at each
// free. The C++ runtime linked into each library keeps a pool for exceptions thrown when
// memory runs out (about 73 KB), which it never frees itself; the object this header puts
// into each library that includes it gives the pool back when the library goes.
#pragma once

namespace __gnu_cxx {
void __freeres();
}

namespace velmora {

struct RuntimeRelease {
    RuntimeRelease() = default;
    RuntimeRelease(const RuntimeRelease&) = delete;
    RuntimeRelease& operator=(const RuntimeRelease&) = delete;
    ~RuntimeRelease() { __gnu_cxx::__freeres(); }
};

// One in each library: destroyed with the library's other statics when it is unloaded.
inline RuntimeRelease g_runtimeRelease;

}  // namespace velmora
