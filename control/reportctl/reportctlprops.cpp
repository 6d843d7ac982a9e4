#include "reportctlprops.h"

#include <cstring>

#include "cgrereport.h"
#include "hvctl.h"

void SourceInputList::RemoveAll() {
    for (CObject* record : m_records) delete record;
    m_records.RemoveAll();
}

SourceInputRecord* SourceInputList::Find(const char* column) const {
    for (CObject* object : m_records) {
        auto* record = static_cast<SourceInputRecord*>(object);
        if (lstrcmpA(record->GetColumnName(), column ? column : "") == 0) return record;
    }
    return nullptr;
}

void HalvernMessage(const char* text) {
    char caption[64] = "Halvern";
    LoadStringA(ClModuleInstance(), HVIDS_CAPTION, caption, sizeof caption);
    MessageBoxA(GetActiveWindow(), text, caption, MB_OK | MB_ICONEXCLAMATION);
}

void HalvernMessageId(UINT id) {
    char text[256] = {};
    LoadStringA(ClModuleInstance(), id, text, sizeof text);
    HalvernMessage(text);
}

CReportCtlProperties::CReportCtlProperties(CObject* owner) : m_owner(owner) {}

CReportCtlProperties::~CReportCtlProperties() {
    ResetFont();
    for (CObject* object : m_owned) delete object;
    m_owned.RemoveAll();
}

void CReportCtlProperties::ResetFont() {
    if (m_font) DeleteObject(m_font);
    m_font = nullptr;
}

int CReportCtlProperties::LoadReportDesign(CGREReport* report) {
    if (!report) return 0;
    if (m_file.IsEmpty()) {
        if (!m_storage) return 0;
        HGLOBAL block = m_storage->GetDesignBlock();
        if (!block) return 0;
        const int opened = report->OpenFromMemory(block);
        GlobalFree(block);
        if (!opened) HalvernMessageId(HVIDS_MEMORY_ERROR);
        return opened;
    }
    const int opened = report->OpenFromFile(m_file);
    if (!opened) HalvernMessageId(HVIDS_FILE_ERROR);
    return opened;
}

int CReportCtlProperties::SaveReportDesign(CGREReport* report) {
    if (!report) return 0;
    if (!m_file.IsEmpty()) return report->SaveToFile(m_file);
    if (!m_storage) return 0;
    // The engine writes into a block that it is given, growing it as it needs.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 1);
    if (!block) return 0;
    if (!report->SaveToMemory(&block) || !block) {
        if (block) GlobalFree(block);
        return 0;
    }
    const int stored = m_storage->StoreDesign(block);
    GlobalFree(block);
    return stored;
}
