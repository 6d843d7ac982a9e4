// A host program's side of the report control, shared by the control demo and its
// benchmark: the calls of the host kit and of the control found by name, the orders
// report's design saved to memory, a data source "Orders" of the seven order columns,
// and the settings record and item that place a control on a form.
#pragma once
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "bastrelhost.h"
#include "hvctl.h"
#include "orders_report.h"

namespace control_host {

// The calls of the host kit and of the control, found by name as a host finds them.
struct Calls {
    HMODULE kit = LoadLibraryA("bastrel.dll");
    HMODULE parvane = LoadLibraryA("parvane.dll");
    template <typename F>
    F get(HMODULE module, const char* name) const {
        return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)));
    }
#define CALL(module, name) decltype(&::name) name = get<decltype(&::name)>(module, #name)
    CALL(kit, BastrelHostOutlineNew);
    CALL(kit, BastrelHostItemNew);
    CALL(kit, BastrelHostControlPlace);
    CALL(kit, BastrelItemSetData);
    CALL(kit, BastrelDocumentPutData);
    CALL(kit, BastrelStringSetLength);
    CALL(kit, BastrelStringLock);
    CALL(kit, BastrelStringFree);
    CALL(kit, BastrelHostDataSourceNew);
    CALL(kit, BastrelHostColumnNew);
    CALL(kit, BastrelHostColumnSetValues);
    CALL(kit, BastrelArrayCreate);
    CALL(kit, BastrelArrayFree);
    CALL(kit, BastrelArrayPutString);
    CALL(kit, BastrelArrayPutNumber);
    CALL(parvane, HV_PreviewReport);
    CALL(parvane, HV_DoCommand);
    CALL(parvane, HV_DoPropertyDialog);
    CALL(parvane, HV_DesignReport);
    CALL(parvane, HV_ReportPrint);
    CALL(parvane, HV_SetDataString);
    CALL(parvane, HV_SetDataNumber);
#undef CALL
    bool ready() const {
        return kit && parvane && BastrelHostOutlineNew && BastrelHostItemNew && BastrelHostControlPlace &&
               BastrelItemSetData && BastrelDocumentPutData && HV_PreviewReport && HV_DoCommand && HV_DoPropertyDialog && HV_DesignReport && HV_ReportPrint &&
               HV_SetDataString && HV_SetDataNumber && BastrelHostDataSourceNew && BastrelHostColumnNew &&
               BastrelHostColumnSetValues && BastrelArrayCreate && BastrelArrayFree && BastrelArrayPutString &&
               BastrelArrayPutNumber;
    }
};

// The orders report saved into a block of memory, its groups kept together as in every
// sample program that shows or prints it.
inline std::vector<uint8_t> ordersDesign(const orders::Api& api) {
    orders::Report report(api);
    if (!report.build(false) || !report.keepGroups()) return {};
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 1);
    if (!report.send(WM_GRE_REPORT_SAVE_MEMORY, 0, &block)) return {};
    std::vector<uint8_t> bytes(GlobalSize(block));
    std::memcpy(bytes.data(), GlobalLock(block), bytes.size());
    GlobalUnlock(block);
    GlobalFree(block);
    return bytes;
}

// A new host string of the text; 0 when none could be made.
inline HostString newText(const Calls& calls, const std::string& text) {
    HostString string = 0;
    if (!calls.BastrelStringSetLength(&string, static_cast<LONG>(text.size() + 1))) return 0;
    std::memcpy(calls.BastrelStringLock(string, nullptr), text.c_str(), text.size() + 1);
    return string;
}

// The data source "Orders" in the outline: the seven columns of the orders.
inline bool addOrdersSource(const Calls& calls, HostOutline outline, const std::vector<orders::Order>& rows) {
    const HostItem source = calls.BastrelHostDataSourceNew(outline, "Orders");
    if (!source) return false;
    const char* names[] = {"Region", "City", "OrderDate", "Customer", "Quantity", "UnitPrice", "Amount"};
    for (int c = 0; c < 7; ++c) {
        const bool number = c >= 4;
        const DWORD part = calls.BastrelHostColumnNew(source, names[c], number ? 3 : 5);
        const HostArray values = calls.BastrelArrayCreate(number ? BASTREL_ARRAY_NUMBER : BASTREL_ARRAY_STRING);
        if (!part || !values) return false;
        for (size_t i = 0; i < rows.size(); ++i) {
            const orders::Order& o = rows[i];
            const LONG at = static_cast<LONG>(i);
            if (number) {
                const unsigned char* cell = c == 4 ? o.quantity : c == 5 ? o.price : o.amount;
                calls.BastrelArrayPutNumber(values, cell, at);
            } else {
                const std::string& text = c == 0 ? o.region : c == 1 ? o.city : c == 2 ? o.date : o.customer;
                calls.BastrelArrayPutString(values, newText(calls, text), at, 1);
            }
        }
        const bool set = calls.BastrelHostColumnSetValues(part, values);
        calls.BastrelArrayFree(values);
        if (!set) return false;
    }
    return true;
}

// The control's item on the form, with its settings ("Orders" as its data source when
// asked, else the host's rows) and the design given; the item, or 0.
inline HostItem placeControl(const Calls& calls, HostOutline outline, HWND form, int childId,
                                   const std::vector<uint8_t>& design, bool fromSource) {
    const HostItem item = calls.BastrelHostItemNew(outline, "OrdersReport");
    if (!item || !calls.BastrelHostControlPlace(form, childId, outline, item)) return 0;
    std::vector<uint8_t> prop(ReportProp101::size, 0);
    const uint16_t version = 101;
    const uint32_t buttons = HV_BUTTON_MASK_ALL;
    const uint32_t options = HVR_SCROLLBARS | HVR_TOOLBAR | HVR_STATUSBAR | HVR_PREVIEW;
    const int32_t form36 = 36;
    std::memcpy(&prop[ReportProp101::version], &version, 2);
    std::memcpy(&prop[ReportProp101::form], &form36, 4);
    std::memcpy(&prop[ReportProp101::buttons], &buttons, 4);
    std::memcpy(&prop[ReportProp101::options], &options, 4);
    if (fromSource) std::strcpy(reinterpret_cast<char*>(&prop[ReportProp101::source]), "Orders");
    calls.BastrelItemSetData(outline, item, "ReportProp", prop.data(), static_cast<LONG>(prop.size()));
    calls.BastrelDocumentPutData(outline, item, "", design.data(), static_cast<LONG>(design.size()));
    return item;
}

// The control in run mode (bit 0 of the word at offset 4 of the creation data).
inline HWND makeRunControl(HWND form, int childId, int width, int height) {
    DWORD creation[2] = {0, 1};
    return CreateWindowExA(0, "cHalvern", "", WS_CHILD | WS_VISIBLE, 0, 0, width, height, form,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(childId)), GetModuleHandleA(nullptr), creation);
}

}  // namespace control_host
