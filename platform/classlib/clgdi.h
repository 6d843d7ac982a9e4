// Owners of drawing objects and device contexts: each releases what it holds when it
// goes, in the way that the handle was had.
#pragma once
#include <windows.h>

class CWnd;

class CGdiObject {
public:
    CGdiObject() = default;
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;
    virtual ~CGdiObject() { DeleteObject(); }

    bool Attach(HGDIOBJ object);
    HGDIOBJ Detach();
    // Deletes the object held; false when there was none.
    bool DeleteObject();
    HGDIOBJ GetSafeHandle() const { return m_hObject; }

    HGDIOBJ m_hObject = nullptr;
};

class CPen : public CGdiObject {
public:
    bool CreatePen(int style, int width, COLORREF colour) { return Attach(::CreatePen(style, width, colour)); }
    operator HPEN() const { return static_cast<HPEN>(m_hObject); }
};

class CBrush : public CGdiObject {
public:
    bool CreateSolidBrush(COLORREF colour) { return Attach(::CreateSolidBrush(colour)); }
    operator HBRUSH() const { return static_cast<HBRUSH>(m_hObject); }
};

class CFont : public CGdiObject {
public:
    bool CreateFontIndirect(const LOGFONTA& font) { return Attach(::CreateFontIndirectA(&font)); }
    operator HFONT() const { return static_cast<HFONT>(m_hObject); }
};

class CBitmap : public CGdiObject {
public:
    bool LoadBitmap(HINSTANCE instance, UINT id) {
        return Attach(::LoadBitmapA(instance, MAKEINTRESOURCEA(id)));
    }
    // By resource name ("#n" names number n).
    bool LoadBitmap(HINSTANCE instance, const char* name) { return Attach(::LoadBitmapA(instance, name)); }
    bool CreateCompatibleBitmap(HDC device, int width, int height) {
        return Attach(::CreateCompatibleBitmap(device, width, height));
    }
    operator HBITMAP() const { return static_cast<HBITMAP>(m_hObject); }
};

// A device context. The plain object deletes a context that it made (memory or
// information context); the window and paint contexts below release theirs.
class CDC {
public:
    CDC() = default;
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;
    virtual ~CDC() { DeleteDC(); }

    bool CreateCompatibleDC(HDC device) { return adopt(::CreateCompatibleDC(device)); }
    bool CreateIC(const char* driver, const char* device = nullptr) {
        return adopt(::CreateICA(driver, device, nullptr, nullptr));
    }
    bool DeleteDC();
    HDC GetSafeHdc() const { return m_hDC; }
    operator HDC() const { return m_hDC; }

    HDC m_hDC = nullptr;

private:
    bool adopt(HDC device);
};

// The whole window's context (the desktop's for a null window), released with it.
class CWindowDC : public CDC {
public:
    explicit CWindowDC(CWnd* window);
    ~CWindowDC() override;

private:
    HWND m_window;
};

// The client area's context, released with it.
class CClientDC : public CDC {
public:
    explicit CClientDC(CWnd* window);
    ~CClientDC() override;

private:
    HWND m_window;
};

// Painting between BeginPaint and EndPaint.
class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* window);
    ~CPaintDC() override;
    PAINTSTRUCT m_ps = {};

private:
    HWND m_window;
};

// Selects an object into a context for the owner's lifetime.
class CSelectObject {
public:
    CSelectObject(HDC device, HGDIOBJ object) : device_(device), old_(object ? ::SelectObject(device, object) : nullptr) {}
    ~CSelectObject() {
        if (old_) ::SelectObject(device_, old_);
    }
    CSelectObject(const CSelectObject&) = delete;
    CSelectObject& operator=(const CSelectObject&) = delete;

private:
    HDC device_;
    HGDIOBJ old_;
};
