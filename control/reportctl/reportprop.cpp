// The control's settings record "ReportProp" (with its companions "SOURCE" and "ITEM")
// kept with its outline item, and its design storage.
#include <cstring>

#include "bastrelhost.h"
#include "reportctl.h"

namespace {

// Copying bytes lets a field sit at any offset, whatever alignment T needs. No bounds are checked
// here: ReadReportProp compares the record's size before any field is read.
template <typename T>
T readAt(const uint8_t* record, int offset) {
    T value;
    std::memcpy(&value, record + offset, sizeof value);
    return value;
}

template <typename T>
void writeAt(uint8_t* record, int offset, T value) {
    std::memcpy(record + offset, &value, sizeof value);
}

// A stored name: at most size - 1 characters, whatever the field holds.
CString readName(const uint8_t* record, int offset, int size) {
    const char* text = reinterpret_cast<const char*>(record + offset);
    return CString(text, static_cast<int>(strnlen(text, size - 1)));
}

// Cuts the text to size - 1 characters so that the terminator stays inside the field: with size 4,
// "ABCDE" is written as A, B, C, 0. Null text gives an empty name. Bytes after the terminator are
// not touched, which is why FillReportProp zeroes the record first.
void writeName(uint8_t* record, int offset, int size, const char* text) {
    const size_t length = text ? strnlen(text, size - 1) : 0;
    if (length) std::memcpy(record + offset, text, length);
    record[offset + length] = 0;
}

// Record option bits and the flags word.
constexpr struct {
    uint32_t record;
    uint32_t flag;
} kOptionMap[] = {{HVR_SCROLLBARS, HVF_SCROLLBARS},
                  {HVR_TOOLBAR, HVF_TOOLBAR},
                  {HVR_STATUSBAR, HVF_STATUSBAR},
                  {HVR_PREVIEW, HVF_PREVIEW},
                  {HVR_CREATEGROUPS, HVF_CREATEGROUPS}};

// Flags outside the table pass through from the flags given, so the caller must hand in the
// current word. Run mode comes from the argument and not from the record.
uint32_t flagsFromOptions(uint32_t options, uint32_t flags, int runMode) {
    for (const auto& m : kOptionMap) flags = (options & m.record) ? flags | m.flag : flags & ~m.flag;
    return runMode ? flags | HVF_RUNMODE : flags & ~HVF_RUNMODE;
}

// The reverse of flagsFromOptions for the table's bits. HVF_RUNMODE has no entry, so run mode is
// not written into a record.
uint32_t optionsFromFlags(uint32_t flags) {
    uint32_t options = 0;
    for (const auto& m : kOptionMap)
        if (flags & m.flag) options |= m.record;
    return options;
}

struct ControlItem {
    HostOutline outline;
    HostItem item;
};

// The item first: finding it ties the control's window to it, and the outline is
// found from the window.
ControlItem controlItem(HWND window) {
    // The item needs its own statement: a braced list is evaluated left to right and would look up
    // the outline first.
    const HostItem item = BastrelControlGetItem(window);
    return {BastrelWindowGetOutline(window), item};
}

}  // namespace

// Takes the item's text up to the first colon, exclamation mark or white space, so "rptOrders:
// Halvern" gives "rptOrders". When that leaves nothing, the window's caption is used, cut to 127
// characters.
CString CReportCtl::ItemName() const {
    const ControlItem at = controlItem(m_hWnd);
    HostString text = 0;
    CString name;
    if (at.outline && at.item && BastrelItemGetText(at.outline, at.item, 1, &text)) {
        const char* line = BastrelStringLock(text, nullptr);
        if (line) name = CString(line, static_cast<int>(std::strcspn(line, ":! \t\r\n")));
    }
    if (text) BastrelStringFree(text);
    if (name.GetLength() || !m_hWnd) return name;
    char caption[128] = {};
    ::GetWindowTextA(m_hWnd, caption, sizeof caption);
    return CString(caption);
}

// Answers 1 on every path, so the result does not tell whether a record was applied. An item
// without a record gets one written from the present properties, if there are any.
int CReportCtl::ReadReportProp(int runMode) {
    const ControlItem at = controlItem(m_hWnd);
    if (!at.outline || !at.item) return 1;
    HostString data = 0;
    if (!BastrelItemGetData(at.outline, at.item, "ReportProp", &data)) {
        if (data) BastrelStringFree(data);
        if (!m_properties) return 1;
        uint8_t record[ReportProp101::size];
        FillReportProp(record);
        BastrelItemSetData(at.outline, at.item, "ReportProp", record, sizeof record);
        BastrelItemSetModified(at.outline, at.item, 1, 0, 0);
        return 1;
    }
    LONG size = 0;
    const auto* record = reinterpret_cast<const uint8_t*>(BastrelStringLock(data, &size));
    // The size is compared before the version is read, which keeps that read inside the data. A
    // record that fits neither layout is ignored and the properties stay as they were.
    if (record && size == ReportProp100::size && readAt<uint16_t>(record, ReportProp100::version) == 100)
        ReadReportPropV100(record, runMode);
    else if (record && size == ReportProp101::size && readAt<uint16_t>(record, ReportProp101::version) == 101)
        ReadReportPropV101(record, runMode);
    BastrelStringFree(data);
    return 1;
}

namespace {
// The common form of both record versions, with numbers widened to 32 bits, so that applyRecord
// needs to know only one layout.
struct RecordFields {
    uint16_t version;
    int32_t form;
    int32_t dataMode;
    CString source;
    CString file;
    uint32_t buttons;
    uint32_t options;
};
}  // namespace

static int applyRecord(CReportCtl& control, const RecordFields& fields, int runMode) {
    if (!control.m_properties) control.m_properties = new CReportCtlProperties(nullptr);
    CReportCtlProperties& p = *control.m_properties;
    // These two pointers lead into the control itself, so the properties may use them only while
    // the control lives.
    p.m_storage = &control.m_storage;
    p.m_commandMask = &control.m_buttonMask;
    control.m_propVersion = fields.version;
    p.m_form = fields.form;
    p.m_dataMode = fields.dataMode;
    // The current flags go in as the base, so those that no record option covers survive the read.
    // The two bar settings below are derived from the result and have to follow it.
    p.m_flags = flagsFromOptions(fields.options, p.m_flags, runMode);
    p.m_source = fields.source;
    p.m_file = fields.file;
    control.m_buttonMask = fields.buttons;
    control.m_panel.m_properties = &p;
    control.UpdateSourceInputs();
    control.m_showToolBar = (p.m_flags & HVF_TOOLBAR) ? 1 : 0;
    control.m_showStatusBar = (p.m_flags & HVF_STATUSBAR) ? 1 : 0;
    return 1;
}

int CReportCtl::ReadReportPropV100(const uint8_t* record, int runMode) {
    using namespace ReportProp100;
    // Version 100 holds its numbers in 16 bits. Form and data mode are read as signed, buttons and
    // options as unsigned: stored bytes FF FF become -1 in the first two and 65535 in the others.
    const RecordFields fields = {100,
                                 readAt<int16_t>(record, form),
                                 readAt<int16_t>(record, dataMode),
                                 readName(record, source, sourceSize),
                                 readName(record, file, fileSize),
                                 readAt<uint16_t>(record, buttons),
                                 readAt<uint16_t>(record, options)};
    return applyRecord(*this, fields, runMode);
}

int CReportCtl::ReadReportPropV101(const uint8_t* record, int runMode) {
    using namespace ReportProp101;
    const RecordFields fields = {101,
                                 readAt<int32_t>(record, form),
                                 readAt<int32_t>(record, dataMode),
                                 readName(record, source, sourceSize),
                                 readName(record, file, fileSize),
                                 readAt<uint32_t>(record, buttons),
                                 readAt<uint32_t>(record, options)};
    return applyRecord(*this, fields, runMode);
}

void CReportCtl::FillReportProp(uint8_t* record) {
    using namespace ReportProp101;
    // Zeroing comes first because callers pass an uninitialised array. Without properties the
    // record stays all zero, and its version 0 is one that ReadReportProp does not accept.
    std::memset(record, 0, size);
    if (!m_properties) return;
    writeAt<uint16_t>(record, version, 101);
    writeAt<int32_t>(record, form, m_properties->m_form);
    writeAt<int32_t>(record, dataMode, m_properties->m_dataMode);
    writeName(record, source, sourceSize, m_properties->m_source);
    writeName(record, file, fileSize, m_properties->m_file);
    writeAt<uint32_t>(record, buttons, m_buttonMask);
    writeAt<uint32_t>(record, options, optionsFromFlags(m_properties->m_flags));
}

int CReportCtl::SaveReportProp() {
    // In run mode the outline item is left unwritten; the window is only sent a message about the
    // change.
    if (m_properties && (m_properties->m_flags & HVF_RUNMODE)) {
        SendMessage(WM_HVCTL_PROPCHANGED, 0, 0);
        return 1;
    }
    const ControlItem at = controlItem(m_hWnd);
    if (!at.outline || !at.item) return 0;
    uint8_t record[ReportProp101::size];
    FillReportProp(record);
    BastrelItemSetData(at.outline, at.item, "ReportProp", record, sizeof record);
    const char* source = m_properties ? static_cast<const char*>(m_properties->m_source) : "";
    // The length counts the terminator, so an empty source is stored as one byte.
    BastrelItemSetData(at.outline, at.item, "SOURCE", source, lstrlenA(source) + 1);
    const CString first = FirstSourceItemName();
    BastrelItemSetData(at.outline, at.item, "ITEM", first, first.GetLength() + 1);
    BastrelItemSetModified(at.outline, at.item, 1, 0, 0);
    return 1;
}

int CReportCtl::CountToolBarButtons() const {
    int count = 0;
    // Only the bits below HV_BUTTON_COUNT are counted: a mask of binary 1011 gives 3.
    for (int bit = 0; bit < HV_BUTTON_COUNT; ++bit) count += (m_buttonMask >> bit) & 1;
    return count;
}

// Brings bars, stored record and preview in line with the button mask and flags. The order
// matters: the flags are settled first, because SaveReportProp stores them and the preview step
// reads them.
int CReportCtl::ApplyToolBarLayout() {
    if (!m_properties) return 1;
    // The mask decides the tool bar here, whatever HVF_TOOLBAR said before: no buttons means no
    // bar, and one button is enough to turn it on.
    if ((m_buttonMask & HV_BUTTON_MASK_ALL) == 0) {
        m_properties->m_flags &= ~HVF_TOOLBAR;
        m_showToolBar = 0;
    } else {
        m_properties->m_flags |= HVF_TOOLBAR;
        m_showToolBar = 1;
    }
    // Makes UpdateLayout replace an existing tool bar, whose buttons still follow the earlier
    // mask.
    m_rebuildButtons = 1;
    m_showStatusBar = (m_properties->m_flags & HVF_STATUSBAR) ? 1 : 0;
    // The panel leaves room for both bars as a resize does: laid over the status bar,
    // its horizontal scroll bar would lie hidden under it.
    placePanel();
    m_panel.UpdateScrollBars();
    SaveReportProp();
    if (IsRunMode()) {
        // Preview is started or stopped only when its state differs from the flag, so a run that
        // is already as wanted goes on undisturbed.
        const bool open = m_report.GetHandle() && m_report.IsRunOpen();
        if (open && !(m_properties->m_flags & HVF_PREVIEW)) StopInPlacePreview();
        else if (!open && (m_properties->m_flags & HVF_PREVIEW)) StartInPlacePreview();
    }
    PreviewReportCtl(0);
    if (m_panel.m_hWnd) m_panel.Invalidate(true);
    if (m_hWnd) Invalidate(true);
    return 1;
}

// ---- design storage

namespace {

HGLOBAL copyBlock(const void* bytes, SIZE_T size) {
    // At least one byte is requested, because GlobalAlloc with GMEM_MOVEABLE and size 0 returns a
    // handle to a discarded block, which cannot be locked for use.
    HGLOBAL copy = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size ? size : 1);
    if (!copy) return nullptr;
    void* to = GlobalLock(copy);
    if (!to) {
        GlobalFree(copy);
        return nullptr;
    }
    if (size) std::memcpy(to, bytes, size);
    GlobalUnlock(copy);
    return copy;
}

HGLOBAL copyBlock(HGLOBAL block) {
    if (!block) return nullptr;
    // GlobalSize can exceed the size once requested, so the copy may carry a few bytes beyond the
    // design.
    const SIZE_T size = GlobalSize(block);
    const void* from = GlobalLock(block);
    if (!from) return nullptr;
    HGLOBAL copy = copyBlock(from, size);
    GlobalUnlock(block);
    return copy;
}

void lowMemory() { HalvernMessage("Operation failed due to low memory condition."); }

}  // namespace

ReportDesignStorage::~ReportDesignStorage() {
    if (m_kept) GlobalFree(m_kept);
}

// In run mode a design kept in memory takes the place of the document's, even when the kept one is
// empty; that case returns null without a message. Otherwise the document's data is copied into a
// new block, since the caller frees what it gets.
HGLOBAL ReportDesignStorage::GetDesignBlock() {
    if (!m_owner) {
        lowMemory();
        return nullptr;
    }
    if (m_owner->IsRunMode() && m_keptInMemory) return copyBlock(m_kept);
    const ControlItem at = controlItem(m_owner->m_hWnd);
    if (!at.outline || !at.item) {
        lowMemory();
        return nullptr;
    }
    LONG size = 0;
    const void* stored = BastrelDocumentGetData(at.outline, at.item, &size);
    if (!stored) {
        HalvernMessage("A data source has not been associated with this Halvern.");
        return nullptr;
    }
    HGLOBAL copy = copyBlock(stored, static_cast<SIZE_T>(size));
    if (!copy) lowMemory();
    return copy;
}

DWORD ReportDesignStorage::GetDesignSize() {
    if (!m_owner) return 0;
    if (m_owner->IsRunMode() && m_keptInMemory) return m_kept ? static_cast<DWORD>(GlobalSize(m_kept)) : 0;
    const ControlItem at = controlItem(m_owner->m_hWnd);
    // Starts at 0, which is the answer if the call below leaves it unset. Unlike GetDesignBlock,
    // this query shows no message.
    LONG size = 0;
    BastrelDocumentGetData(at.outline, at.item, &size);
    return static_cast<DWORD>(size);
}

// In run mode the design stays in this object and the document is not written. Otherwise it goes
// into the document, and the item is marked modified only after that succeeded.
int ReportDesignStorage::StoreDesign(HGLOBAL block) {
    if (!m_owner) return 0;
    if (m_owner->IsRunMode()) {
        if (!block) {
            if (m_kept) GlobalFree(m_kept);
            m_kept = nullptr;
            // The flag is separate from the handle so that an empty design can be told from none:
            // 1 with a null handle stops GetDesignBlock from going back to the document.
            m_keptInMemory = 1;
            return 1;
        }
        // The new design is copied before the kept one goes: a failed copy keeps it.
        HGLOBAL copy = copyBlock(block);
        if (!copy) return 0;
        if (m_kept) GlobalFree(m_kept);
        m_kept = copy;
        m_keptInMemory = 1;
        return 1;
    }
    const ControlItem at = controlItem(m_owner->m_hWnd);
    if (!at.outline || !at.item) return 0;
    const void* bytes = nullptr;
    LONG size = 0;
    if (block) {
        bytes = GlobalLock(block);
        if (!bytes) return 0;
        size = static_cast<LONG>(GlobalSize(block));
    }
    const BOOL stored = BastrelDocumentPutData(at.outline, at.item, "", bytes, size);
    // The bytes must stay locked until the document has taken them; unlocking before the result is
    // tested covers success and failure alike.
    if (block) GlobalUnlock(block);
    if (!stored) return 0;
    BastrelItemSetModified(at.outline, at.item, 1, 0, 0);
    return 1;
}

int ReportDesignStorage::ClearDesign() {
    if (!m_owner) return 0;
    if (m_owner->IsRunMode()) {
        // With the flag down, later reads go to the document's design again. That design is not
        // removed; the settings are then read afresh from the item, with the run mode unchanged.
        m_keptInMemory = 0;
        if (m_kept) GlobalFree(m_kept);
        m_kept = nullptr;
    }
    m_owner->ReadReportProp(m_owner->IsRunMode());
    return 1;
}
