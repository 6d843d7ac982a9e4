// The report control's settings in memory, the design storage it loads and saves the
// control's report through, and the list of a data source's columns.
#pragma once
#include <windows.h>

#include <cstdint>

#include "classlib.h"

class CGREReport;

// Where a control's design is kept when no report file is named.
class CDesignStorage : public CObject {
public:
    virtual int SetName(const char* name) {
        m_name = name;
        return 1;
    }
    // A new global block with the design (the caller frees it), or null.
    virtual HGLOBAL GetDesignBlock() = 0;
    virtual DWORD GetDesignSize() = 0;
    // Keeps a copy of the block; non-zero on success.
    virtual int StoreDesign(HGLOBAL block) = 0;

    CString m_name;
};

// One column of the data source: table, column name, data type (1 date/time, 3
// number, 4 string).
class SourceInputRecord : public CObject {
public:
    SourceInputRecord(const char* table, const char* column, int32_t type)
        : m_table(table), m_column(column), m_type(type) {}
    int32_t GetDataType() const { return m_type; }
    void SetDataType(int32_t type) { m_type = type; }
    const char* GetColumnName() const { return m_column; }
    // The crosstab roles of the column (row, column, value) and its format picture: the
    // host's sources mark no column and give no format, so each answers 0 and fills nothing.
    int IsRowItem() const { return 0; }
    int IsColumnItem() const { return 0; }
    int IsValueItem() const { return 0; }
    int GetFormat(CString&) const { return 0; }

    CString m_table;
    CString m_column;
    int32_t m_type;
};

// The data source's columns, owned.
class SourceInputList : public CObject {
public:
    ~SourceInputList() override { RemoveAll(); }
    void Add(SourceInputRecord* record) { m_records.AddTail(record); }
    void RemoveAll();
    int GetCount() const { return m_records.GetCount(); }
    SourceInputRecord* GetAt(int index) const { return static_cast<SourceInputRecord*>(m_records.GetAt(index)); }
    // The first record of that column name, or null.
    SourceInputRecord* Find(const char* column) const;
    // From the caller's position on, the next record whose column name begins with the
    // text, or that holds it after its first character; the position moves past every
    // record looked at.
    SourceInputRecord* FindNextBeginning(int& position, const char* text) const;
    SourceInputRecord* FindNextInside(int& position, const char* text) const;

private:
    CObList m_records;
};

class CReportCtl;

// What a properties object asks its owner when it serves an entry of the class palette
// (entries count from 1).
class CPaletteEntries {
public:
    virtual ~CPaletteEntries() = default;
    // The entry's report file path; 0 and an empty text below entry 1.
    virtual int GetPaletteReportName(int entry, CString& path) = 0;
    // The entry's kind (0 plain, 1 tabular, 2 crosstab); 0 below 1 or past the end.
    virtual int GetPaletteEntry(int entry) = 0;
};

class CReportCtlProperties : public CObject {
public:
    explicit CReportCtlProperties(CObject* owner);
    ~CReportCtlProperties() override;

    // Called after the design was loaded into the report; changes nothing.
    virtual int ApplyProperties(CGREReport* report) { return 1; }
    virtual void ResetFont();
    // Runs the sheet for a palette entry over a temporary report: the entry's report
    // file, or a new report without one. 1 when the sheet ran, 0 when no report opened.
    virtual int EditProperties(CWnd* parent, int entry, CReportCtl* control);

    // Opens the design into the report: the report file when one is named, else the
    // design storage's block. A failure shows its message; non-zero when opened.
    int LoadReportDesign(CGREReport* report);
    // Whether there is a design to load: a report file, or a design stored for the control.
    bool HasReportDesign() const;
    // Saves the report as the design: into the report file, else the design storage.
    int SaveReportDesign(CGREReport* report);
    // The report's inputs made to match the source inputs: missing ones created in
    // source order after the inputs there are, types set, the others destroyed.
    // Nothing changes without source inputs.
    int SyncInputsWithItems(CGREReport* report);

    HFONT m_font = nullptr;
    int32_t m_form = 36;
    CString m_source;
    CString m_file;
    SourceInputList m_sourceInputs;
    CObList m_owned;
    uint32_t* m_commandMask = nullptr;
    CDesignStorage* m_storage = nullptr;
    uint32_t m_flags = 25;
    int32_t m_dataMode = 0;
    CObject* m_owner;
};

// The input of that name (exact, case-sensitive) among the handles listed, or 0.
uint32_t FindInputByName(CGREReport* report, const CPtrList& inputs, const char* name);

// A message box of the control: the text given, the caption "Halvern", owned by the
// active window.
void HalvernMessage(const char* text);
void HalvernMessageId(UINT id);
// After a report file failed to open: the file error, unless the engine read the file
// and has said why it refused it.
void ReportFileNotOpened(const char* path);
