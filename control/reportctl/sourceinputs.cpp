// The columns of the control's data source: listed into the properties' source inputs,
// made into report inputs, and the first one's name kept with the settings.
#include "bastrelhost.h"
#include "cgreinput.h"
#include "reportctl.h"

namespace {

// The engine's data type of a column's type: dates, numbers, and text for the rest.
int32_t inputTypeOf(LONG columnType) {
    switch (columnType) {
        case 2: return GRE_TYPE_DATE;
        case 3: return GRE_TYPE_NUMBER;
        default: return GRE_TYPE_STRING;
    }
}

}  // namespace

int CReportCtl::CreateInputsFromSource(CGREReport* report, SourceInputList& list, int create) {
    if (!m_properties) return 0;
    if (m_properties->m_source.IsEmpty()) return 1;
    const HostItem source = BastrelWindowFindItem(m_hWnd, m_properties->m_source);
    if (!source) return 0;
    const HostArray names = BastrelArrayCreate(BASTREL_ARRAY_STRING);
    if (!names) return 0;
    list.RemoveAll();
    const LONG count = BastrelItemListNames(source, 7, names);
    for (LONG i = 0; i < count; ++i) {
        HostString text = 0;
        if (!BastrelArrayGetString(names, &text, i, 1)) continue;
        const char* name = BastrelStringLock(text, nullptr);
        if (!name) continue;
        const int32_t type = inputTypeOf(BastrelValueGetType(BastrelItemFindPart(source, name)));
        list.Add(new SourceInputRecord("MYSALES", name, type));
        if (create && report) {
            // Each new input goes after the last, so after the one made before it.
            CGREInput input(report, 0u);
            input.Create(name, static_cast<uint16_t>(type), 0);
        }
    }
    BastrelArrayFree(names);
    return 1;
}

int CReportCtl::UpdateSourceInputs() {
    if (!m_properties) return 0;
    return CreateInputsFromSource(nullptr, m_properties->m_sourceInputs, 0);
}

CString CReportCtl::FirstSourceItemName() {
    if (!m_properties || m_properties->m_source.IsEmpty()) return CString();
    const HostItem source = BastrelWindowFindItem(m_hWnd, m_properties->m_source);
    if (!source) return CString();
    const HostArray names = BastrelArrayCreate(BASTREL_ARRAY_STRING);
    if (!names) return CString();
    CString first;
    HostString text = 0;
    if (BastrelItemListNames(source, 7, names) > 0 && BastrelArrayGetString(names, &text, 0, 1))
        first = BastrelStringLock(text, nullptr);
    BastrelArrayFree(names);
    return first;
}
