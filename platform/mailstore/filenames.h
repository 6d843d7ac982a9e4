// The names of attachment files on disk. What a sender calls a file may be no name the
// file system keeps as a plain file: a device's name ("aux.h", "CON", "com1.dat",
// "CONIN$"), characters that separate or match paths, or more than a path has room
// for. The stored and temporary files get names made from it that are plain files and
// fit; the message keeps the sender's name for the host.
#pragma once
#include <cstddef>
#include <string>

namespace mailstore {

// Whether the system takes the name for a device whatever folder it stands in: its part
// before the first '.', without trailing blanks, is one of the device names (letter
// case aside).
bool IsDeviceName(const std::string& name);

// The name cut to take at most room bytes as a file name (each character counted for
// its bytes in UTF-8, the strictest of the file systems' limits), its extension kept
// when that leaves room for a part in front of it; never cut inside a character.
std::string FitFileName(const std::string& name, size_t room);

// The k-th file of one name (k from 2): "report (2).txt", the number before the
// extension, which stays the kind of file it was. The name's room plus kSuffixRoom holds it.
std::string NumberedName(const std::string& name, int k);

// The room a file name has in the folder: the whole path stays within MAX_PATH, the
// name within the longest a folder keeps, and reserved characters are kept free.
size_t RoomFor(const std::string& folder, size_t reserved);

// The fewest characters a file's own name needs to be told apart and keep a short
// extension, and the room kept for the suffix that tells two files of one name apart.
constexpr size_t kShortestName = 12;
constexpr size_t kSuffixRoom = 11;

// The name as a plain file of at most room bytes (as above): characters a file name cannot
// hold become '_', it is cut to fit, and a device's name gets a leading '_'.
std::string PlainFileName(const std::string& name, size_t room);

}  // namespace mailstore
