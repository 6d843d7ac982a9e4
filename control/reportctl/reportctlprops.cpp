/*
 * Moves a report design between the engine and its place of storage, and keeps the report's inputs
 * in step with a data source's columns. A named report file wins over the design storage for both
 * loading and saving, so both directions use the same place. Without a file, the design travels as
 * a global memory block that is freed here once it has been read or stored. SyncInputsWithItems
 * pairs columns and inputs by name, using the list kept in SourceInputList.
 */
#include "reportctlprops.h"

#include <cstring>

#include "cgreinput.h"
#include "cgrereport.h"
#include "grefile.h"
#include "hvctl.h"
#include "modalloop.h"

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

// The position advances before the comparison, so a hit leaves it one past the record and the next
// call goes on from there. With columns NAME, NO, NAME2 and the text "NA", a start at 0 returns
// NAME and leaves 1, then returns NAME2 and leaves 3. Null or empty text has length 0 and matches
// every record.
SourceInputRecord* SourceInputList::FindNextBeginning(int& position, const char* text) const {
    const size_t length = std::strlen(text ? text : "");
    while (position < GetCount()) {
        SourceInputRecord* record = GetAt(position++);
        if (std::strncmp(record->GetColumnName(), text ? text : "", length) == 0) return record;
    }
    return nullptr;
}

SourceInputRecord* SourceInputList::FindNextInside(int& position, const char* text) const {
    while (position < GetCount()) {
        SourceInputRecord* record = GetAt(position++);
        const char* name = record->GetColumnName();
        // An empty name is tested first, because name + 1 would point past its terminator.
        if (name[0] && std::strstr(name + 1, text ? text : "")) return record;
    }
    return nullptr;
}

uint32_t FindInputByName(CGREReport* report, const CPtrList& inputs, const char* name) {
    if (!report || !name) return 0;
    for (void* entry : inputs) {
        const auto input = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(entry));
        CString own;
        // A zero handle is passed over, since 0 is also the answer for "not found".
        if (input && CGREInput(report, input).GetName(own) && std::strcmp(own, name) == 0) return input;
    }
    return 0;
}

void HalvernMessage(const char* text) {
    char caption[64] = "Halvern";
    LoadStringA(ClModuleInstance(), HVIDS_CAPTION, caption, sizeof caption);
    const HWND owner = GetActiveWindow();
    modalloop::Run(owner, IDOK, [&] { return MessageBoxA(owner, text, caption, MB_OK | MB_ICONEXCLAMATION); });
}

void HalvernMessageId(UINT id) {
    char text[256] = {};
    LoadStringA(ClModuleInstance(), id, text, sizeof text);
    HalvernMessage(text);
}

void ReportFileNotOpened(const char* path) {
    if (!GreReportFileOpens(path)) HalvernMessageId(HVIDS_FILE_ERROR);
}

CReportCtlProperties::CReportCtlProperties(CObject* owner) : m_owner(owner) {}

CReportCtlProperties::~CReportCtlProperties() {
    // ResetFont is virtual, but a call from the destructor runs this class's version. m_storage
    // and m_commandMask are not freed, as applyRecord points them into the control.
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
        // The engine reads every block it is given and says why it refuses one.
        const int opened = report->OpenFromMemory(block);
        GlobalFree(block);
        return opened;
    }
    // A named file that fails to open ends the load; the design storage is not tried instead.
    const int opened = report->OpenFromFile(m_file);
    if (!opened) ReportFileNotOpened(m_file);
    return opened;
}

bool CReportCtlProperties::HasReportDesign() const {
    return !m_file.IsEmpty() || (m_storage && m_storage->GetDesignSize() != 0);
}

int CReportCtlProperties::SaveReportDesign(CGREReport* report) {
    if (!report) return 0;
    if (!m_file.IsEmpty()) return report->SaveToFile(m_file);
    if (!m_storage) return 0;
    // The engine writes into a block that it is given, growing it as it needs.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 1);
    if (!block) return 0;
    // The block goes by address and is tested again afterwards, because growing it can change the
    // handle.
    if (!report->SaveToMemory(&block) || !block) {
        if (block) GlobalFree(block);
        return 0;
    }
    const int stored = m_storage->StoreDesign(block);
    GlobalFree(block);
    return stored;
}

int CReportCtlProperties::SyncInputsWithItems(CGREReport* report) {
    // Without a source there is nothing to match: the report's inputs may still be fed
    // by the host's own rows, so none of them goes.
    if (!report || m_sourceInputs.GetCount() == 0) return 1;
    // This list is taken before any input is created, so the loop that destroys inputs walks only
    // the earlier ones. With inputs A, B and columns B, C, the type of B is checked, C is created
    // and A is destroyed.
    CPtrList inputs;
    report->GetInputs(inputs);
    for (int i = 0; i < m_sourceInputs.GetCount(); ++i) {
        const SourceInputRecord* source = m_sourceInputs.GetAt(i);
        const uint32_t found = FindInputByName(report, inputs, source->GetColumnName());
        CGREInput input(report, found);
        if (!found)
            input.Create(source->GetColumnName(), static_cast<uint16_t>(source->GetDataType()), 0);
        else if (input.GetDataType() != source->GetDataType())
            input.SetDataType(static_cast<uint16_t>(source->GetDataType()));
    }
    for (void* entry : inputs) {
        const auto handle = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(entry));
        CGREInput input(report, handle);
        CString name;
        // An input whose name cannot be read is kept.
        if (input.GetName(name) && !m_sourceInputs.Find(name)) input.Destroy();
    }
    return 1;
}
