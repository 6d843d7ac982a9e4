// The whole class library.
#pragma once
#include "clapp.h"
#include "clarchive.h"
#include "clcmdtarget.h"
#include "clcoll.h"
#include "clexcept.h"
#include "clfile.h"
#include "clfill.h"
#include "clobject.h"
#include "clstring.h"
#include "clstrlist.h"
#include "clwnd.h"
