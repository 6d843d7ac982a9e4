// The library's loaded pictures, by slot id.
#pragma once
#include <cstdint>

#include "picture.h"

namespace quorvel {

// A new id for the picture; 0 when the ids are used up.
uint32_t addPicture(picture::PicturePtr picture);
picture::PicturePtr findPicture(uint32_t id);
bool removePicture(uint32_t id);

}  // namespace quorvel
