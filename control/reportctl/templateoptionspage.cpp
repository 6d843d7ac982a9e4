// The page of the Template Options sheet: the designer's own page over the frame's report.
#include "designframe.h"
#include "tmplopts.h"

std::unique_ptr<CPropertyPage> MakeTemplateOptionsPage(CGREReport* report) {
    return std::make_unique<CTemplateOptionsPage>(TPL_IDS_PAGE_TITLE, report);
}
