// An embedded-object client of the tests, registered for its life: the report chart
// pastes its page picture for it.
#pragma once
#include <cstring>

#include "ferrity.h"

struct GoomTestClient {
    GoomTestClient() {
        GoomClientInfo info = {};
        std::strcpy(info.documentName, "charts");
        std::strcpy(info.clientName, "chart tests");
        id = GoomRegisterClient(&info);
    }
    ~GoomTestClient() { GoomUnRegisterClient(id); }
    GoomTestClient(const GoomTestClient&) = delete;
    GoomTestClient& operator=(const GoomTestClient&) = delete;
    GoomClient id = 0;
};
