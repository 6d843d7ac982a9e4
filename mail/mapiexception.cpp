/*
 * Defines the run-time class information that goes with CGMapiException's declaration.
 */
#include "mapiexception.h"

IMPLEMENT_DYNAMIC(CGMapiException, CException)
