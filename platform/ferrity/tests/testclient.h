// A client registered with the embedded-object manager for the length of a test.
#pragma once
#include <cstring>

#include "ferrity.h"

class Client {
public:
    Client() {
        GoomClientInfo info{};
        std::strcpy(info.documentName, "Untitled");
        std::strcpy(info.clientName, "GRE");
        id = GoomRegisterClient(&info);
    }
    ~Client() {
        if (id) GoomUnRegisterClient(id);
    }
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;
    GoomClient id = 0;
};
