// A send's copies: one in each mailbox a recipient names and one in the sender's sent
// folder, all placed or, when one cannot be made or placed, none, so that a send answered
// as failed has delivered nothing and its retry delivers once. The same holds when the
// sending program dies at any moment: its record of the delivery (unfinished.h), written
// before anything else, lets the next program that opens the store undo a delivery whose
// copies were not all made, or place the rest of one whose copies were.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "storefiles.h"
#include "unfinished.h"

namespace mailstore {

class Delivery {
public:
    Delivery() = default;
    Delivery(const Delivery&) = delete;
    Delivery& operator=(const Delivery&) = delete;
    // Whatever is not placed when the delivery ends goes again.
    ~Delivery();

    // A copy of the message for the folder, with its flags: its id taken and the names of
    // its files chosen; the Simple MAPI code of a failure (0 when done).
    ULONG Add(const StoredMessage& message, const std::string& folder, ULONG flags);
    // Makes every copy, with a copy of each source file for each attachment, and places
    // them all: the Simple MAPI code (0 when every copy was delivered).
    ULONG Deliver(const std::vector<std::string>& sources);

private:
    struct Copy {
        std::string folder, staged;
        StoredMessage message;
        std::vector<std::string> files;  // the attachment files, in the message's order
        bool placed = false;
    };
    void Undo();

    std::vector<Copy> copies_;
    ChangeRecord record_;
    bool begun_ = false;
};

}  // namespace mailstore
