// The page of the Template Options sheet.
#include "designframe.h"

std::unique_ptr<CPropertyPage> MakeTemplateOptionsPage(CGREReport*) { return nullptr; }
