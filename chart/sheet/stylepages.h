// The thirteen "Style" pages, one per family of chart types: check boxes and radio
// buttons over the chart's GraphStyle (and on some pages GraphType, Labels, NumSets or
// the surface colours).
#pragma once
#include "chartpage.h"
#include "picturecombos.h"

// Base of the style pages, built on empty hooks: a page overrides the ones it needs, and the rest
// do nothing. ExtraDiffers and StoreExtra belong together, since a page that reports a difference
// in its own copies must also write them. Both defaults suit a page that edits nothing beyond type
// and style.
class CPPStyle : public CChartPage {
public:
    CPPStyle(CGraph* chart, HWND owner, UINT templateId);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    bool ExchangeValues(bool save) override;
    // The page's controls from the copies, and back.
    virtual void Load() {}
    virtual void Save() {}
    virtual void Enable() {}
    // The page's own copies beyond type and style: differ, and written after them.
    virtual bool ExtraDiffers() const { return false; }
    virtual void StoreExtra() {}
    void OnControl(int id, int code) override;
    bool Checked(int id) const;
    void Check(int id, bool on) const;

    int32_t m_type = 0;
    int32_t m_style = 0;
};

class CPPStylePie : public CPPStyle {
public:
    CPPStylePie(CGraph* chart, HWND owner);

protected:
    void Load() override;
    void Save() override;
    void Enable() override;
    bool ExtraDiffers() const override;
    void StoreExtra() override;
    int32_t m_labels = 0;
};

// Pages made by this macro get their own Load and Save but keep the empty Enable and the "nothing
// extra" answers of CPPStyle. Each line below therefore needs three definitions elsewhere:
// constructor, Load and Save.
#define STYLE_PAGE(name)                                \
    class name : public CPPStyle {                      \
    public:                                             \
        name(CGraph* chart, HWND owner);                \
                                                        \
    protected:                                          \
        void Load() override;                           \
        void Save() override;                           \
    };
STYLE_PAGE(CPPStylePolar)
STYLE_PAGE(CPPStyleScatter2D)
STYLE_PAGE(CPPStyleLine2D)
STYLE_PAGE(CPPStyleBar2D)
STYLE_PAGE(CPPStyleArea)
STYLE_PAGE(CPPStyleGantt)
STYLE_PAGE(CPPStyleBar3D)
STYLE_PAGE(CPPStyleScatter3D)
#undef STYLE_PAGE

class CPPStyleNoop : public CPPStyle {
public:
    CPPStyleNoop(CGraph* chart, HWND owner);

protected:
    // Overrides the base exchange itself rather than its hooks, so neither direction touches the
    // controls or the chart, and both report success.
    bool ExchangeValues(bool) override { return true; }
};

class CPPStyleHLC : public CPPStyle {
public:
    CPPStyleHLC(CGraph* chart, HWND owner);

protected:
    void Load() override;
    void Save() override;
    bool ExtraDiffers() const override;
    void StoreExtra() override;
    int32_t m_numSets = 0;
};

class CPPStyleBoxWhisker : public CPPStyle {
public:
    CPPStyleBoxWhisker(CGraph* chart, HWND owner);

protected:
    void Load() override;
    void Save() override;
    void Enable() override;
};

class CPPStyleSurface : public CPPStyle {
public:
    CPPStyleSurface(CGraph* chart, HWND owner);

protected:
    BOOL OnInitDialog() override;
    void Load() override;
    void Save() override;
    void Enable() override;
    bool ExtraDiffers() const override;
    void StoreExtra() override;
    // Values this page keeps beyond type and style, hence its overrides of ExtraDiffers and
    // StoreExtra. Wall, minimum and maximum colour have a combo each below; the palette has none.
    int32_t m_palette = 0, m_wallColor = 0, m_colorMin = 0, m_colorMax = 0;
    CColorCombo m_wallCombo, m_minCombo, m_maxCombo;
};
