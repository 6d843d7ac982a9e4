// The store's dialogs: logging on, choosing one of several people of the same name,
// and the address book with its To, CC and BCC lists.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "storefiles.h"

namespace mailstore {

// Profile name and password typed by the user; false when cancelled.
bool AskLogon(HWND parent, std::string& profile, std::string& password);
// One of the people offered; false when cancelled.
bool ChooseOne(HWND parent, const std::string& typed, const std::vector<Person>& people, Person& chosen);
// The address book over the recipients given, with fields lists (1 To; 2 To, CC; 3 and
// more To, CC, BCC; 0 only the book); false when cancelled, else the recipients chosen.
bool AddressBookDialog(HWND parent, const std::string& caption, int fields, const std::string& firstLabel,
                       std::vector<StoredRecipient>& recipients);

}  // namespace mailstore
