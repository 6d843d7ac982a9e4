/*
 * Manages the life of a report object: starting or adopting an engine window, taking a report into
 * it, and saving or archiving that report. The opening methods first call Create, which does
 * nothing when a window exists, then send one message whose reply is the report handle.
 * adoptReport attaches that handle and points the formulas at the report's context. The object's
 * own window also has a library reference and an entry in the report table, which must be undone
 * together.
 */
#include "cgrereport.h"

#include <cstring>

#include "globalblock.h"
#include "gremain.h"
#include "newreport.h"

IMPLEMENT_SERIAL(CGREReport, CGREBase, 0)

namespace {

constexpr char kLibraryName[] = "Parvane.DLL";
constexpr char kEngineTitle[] = "CGre";
// The room first offered to the engine for a report image; it grows the block as needed.
constexpr SIZE_T kFirstImageSize = 1000;

// The module that holds this code: parvane.dll in the library.
HINSTANCE thisModule() {
    HMODULE module = nullptr;
    // Finds the module by an address inside it, so the file's name does not matter. The reference
    // count is unchanged, so the result must not be freed.
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&thisModule), &module);
    return module;
}

}  // namespace

int CGREReport::adoptReport(uint32_t report) {
    // A failed create or load ends here, leaving handle and formulas as they were.
    if (!report) return 0;
    Attach(report);
    // Asked for after Attach, because GetFormulas answers 0 while there is no report.
    m_formulas.AttachContext(GetFormulas());
    return 1;
}

int CGREReport::Destroy() {
    CGREBase::Destroy();
    m_formulas.ReleaseContext();
    return 1;
}

LRESULT CGREReport::SendEngineMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    // SendMessage returns only after the engine has handled the message, so callers may pass
    // pointers to locals, as CreateReport does with its record.
    return m_engineWindow.SendMessage(message, wParam, lParam);
}

int CGREReport::Create() {
    if (m_engineWindow.GetSafeHwnd()) return 1;
    // Whatever holds the engine's class name then, it is no engine.
    if (GreEngineStartFailed()) return 0;
    // Taken before the window exists, so that the library stays loaded as long as the window
    // lives; the failure paths below give it back.
    m_library = LoadLibraryA(kLibraryName);
    if (!m_library) return 0;
    HWND engine = CreateWindowExA(0, GRE_ENGINE_CLASS, kEngineTitle, 0, 0, 0, 0, 0, nullptr, nullptr, thisModule(),
                                  nullptr);
    if (!engine) {
        FreeLibrary(m_library);
        m_library = nullptr;
        return 0;
    }
    m_engineWindow.Attach(engine);
    m_formulas.AttachContext(GetFormulas());
    try {
        ReportObjectMap().SetAt(engine, this);
    } catch (...) {
        // The window goes before the library reference. With the window gone, a later Create
        // starts afresh instead of answering 1 at its first test.
        m_engineWindow.DestroyWindow();
        FreeLibrary(m_library);
        m_library = nullptr;
        throw;
    }
    return 1;
}

int CGREReport::AttachWindow(HWND engine, uint32_t report) {
    if (m_handle || !engine || !report || m_engineWindow.GetSafeHwnd()) return 0;
    if (!m_engineWindow.Attach(engine)) return 0;
    // The report was tested above, so this cannot answer 0 with the window already attached.
    return adoptReport(report);
}

int CGREReport::DetachWindow() {
    // The table must not keep an entry that outlives this object's hold on the window.
    HWND engine = m_engineWindow.GetSafeHwnd();
    // An adopted window may be entered under another report object, whose entry must stay.
    if (FromEngineWindow(engine) == this) ReportObjectMap().RemoveKey(engine);
    // The window outlives the object here: its notices must not reach the sink after it.
    if (m_eventSink.IsRegistered() && engine && IsWindow(engine))
        SendEngineMessage(WM_GRE_REMOVE_LISTENER, reinterpret_cast<WPARAM>(m_eventSink.GetRegistration()), 0);
    // Comes after the message above, which still needs the registration.
    m_eventSink.Unregister();
    m_formulas.ReleaseContext();
    m_engineWindow.Detach();
    return 1;
}

int CGREReport::CreateReport() {
    if (m_handle || !Create()) return 0;
    GreReportCreateRecord record = GreNewReportRecord();
    return adoptReport(
        static_cast<uint32_t>(SendEngineMessage(WM_GRE_REPORT_CREATE, 0, reinterpret_cast<LPARAM>(&record))));
}

int CGREReport::OpenNew() {
    if (!CreateReport()) return 0;
    // A 0 here still leaves the newly created report attached.
    return static_cast<uint16_t>(SendEngineMessage(WM_GRE_REPORT_NEW_LAYOUT, 0, 0));
}

int CGREReport::OpenFromFile(const char* path) {
    if (!path || !Create()) return 0;
    return adoptReport(
        static_cast<uint32_t>(SendEngineMessage(WM_GRE_REPORT_LOAD, 0, reinterpret_cast<LPARAM>(path))));
}

int CGREReport::OpenFromMemory(HGLOBAL block) {
    if (!block || !Create()) return 0;
    return adoptReport(
        static_cast<uint32_t>(SendEngineMessage(WM_GRE_REPORT_LOAD_MEMORY, reinterpret_cast<WPARAM>(block), 0)));
}

int CGREReport::SaveToMemory(HGLOBAL* block) {
    if (!block || !*block) return 0;
    // The engine may move the block as it grows, so the handle is written back even when the save
    // fails; the caller must go on with the new one.
    HGLOBAL copy = *block;
    const LRESULT saved = SendEngineMessage(WM_GRE_REPORT_SAVE_MEMORY, 0, reinterpret_cast<LPARAM>(&copy));
    *block = copy;
    return saved ? 1 : 0;
}

int CGREReport::SaveToFile(const char* path) {
    if (!path) return 0;
    return SendEngineMessage(WM_GRE_REPORT_SAVE, 0, reinterpret_cast<LPARAM>(path)) ? 1 : 0;
}

void CGREReport::Serialize(CArchive& archive) {
    if (archive.IsStoring()) {
        GlobalBlock image(GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, kFirstImageSize));
        if (!image.get()) ThrowMemoryException();
        if (!SaveToMemory(image.handle())) return;
        // This is the size of the whole block, which Windows may make larger than was asked for.
        const SIZE_T size = GlobalSize(image.get());
        // The archive holds the length in 32 bits: a size of 0x100000005 would be stored as 5.
        if (size > 0xFFFFFFFFu) ThrowArchiveException(CArchiveException::genericException);
        const auto length = static_cast<uint32_t>(size);
        const void* bytes = GlobalLock(image.get());
        if (!bytes) ThrowMemoryException();
        try {
            archive << length;
            archive.Write(bytes, length);
        } catch (...) {
            // A failed write must not leave the block locked when the exception moves on.
            GlobalUnlock(image.get());
            throw;
        }
        GlobalUnlock(image.get());
        return;
    }
    uint32_t length = 0;
    archive >> length;
    // An image longer than what is left cannot be whole: refused before room is taken.
    if (length > archive.Remaining()) ThrowArchiveException(CArchiveException::endOfFile);
    // A movable block of 0 bytes cannot be locked, so an empty image would otherwise be reported
    // as lack of memory.
    if (length == 0) ThrowArchiveException(CArchiveException::genericException);
    GlobalBlock image(GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, length));
    if (!image.get()) ThrowMemoryException();
    void* bytes = GlobalLock(image.get());
    if (!bytes) ThrowMemoryException();
    try {
        archive.ReadExactly(bytes, length);
    } catch (...) {
        GlobalUnlock(image.get());
        throw;
    }
    GlobalUnlock(image.get());
    // Serialize returns nothing, so a failed engine start or a refused image can reach the caller
    // only as an exception.
    if (!OpenFromMemory(image.get())) ThrowArchiveException(CArchiveException::genericException);
}
