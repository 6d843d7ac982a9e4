#include "output_fixture.h"

#include <gtest/gtest.h>

#include "file_fixture.h"

std::string PagedList::nameOf(int i) {
    std::string name = "Name ";
    name += std::to_string(i);
    return name;
}

PagedList::PagedList(int pages, bool keepPages) {
    group(GRE_GROUP_PAGE);
    text(block(GRE_GROUP_PAGE, GRE_SLOT_HEADER), "'Orders'");
    const uint32_t footerLine = line(block(GRE_GROUP_PAGE, GRE_SLOT_FOOTER));
    text(block(GRE_GROUP_PAGE, GRE_SLOT_FOOTER), "'Page'", 3000, 600, footerLine);
    text(block(GRE_GROUP_PAGE, GRE_SLOT_FOOTER), "PageNumber()", 3700, 600, footerLine);
    if (keepPages) send(WM_GRE_SET_CACHE_PAGES, 1);
    // Rows per page: the page area less the header and footer lines.
    const uint32_t header = blockInfo(block(GRE_GROUP_PAGE, GRE_SLOT_HEADER)).firstLine;
    const uint32_t footer = blockInfo(block(GRE_GROUP_PAGE, GRE_SLOT_FOOTER)).firstLine;
    const int32_t area = ctx()->pageAreaHeight ? ctx()->pageAreaHeight : ctx()->pageHeight - ctx()->marginTop - ctx()->marginBottom;
    perPage = (area - MetricsOfLine(*this, header).height - MetricsOfLine(*this, footer).height) /
              MetricsOfLine(*this, detailLine).height;
    rowCount = perPage * (pages - 1) + 5;
    std::vector<std::pair<std::string, std::string>> values;
    for (int i = 1; i <= rowCount; ++i) values.emplace_back(nameOf(i), std::to_string(i * 10));
    rows(values);
}

std::string TempPath(const std::string& name) {
    char folder[MAX_PATH] = {};
    GetTempPathA(sizeof folder, folder);
    const std::string path = std::string(folder) + name;
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileA(path.c_str());
    return path;
}

std::string FileText(const std::string& path) {
    if (!Exists(path)) return "";
    const Bytes bytes = ReadBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

std::string DataFile(const std::string& name) { return FileText(std::string(ENGINE_TEST_DATA) + "/" + name); }

std::vector<std::string> SplitPages(const std::string& text) {
    std::vector<std::string> pages;
    size_t at = 0;
    for (;;) {
        const size_t ff = text.find('\f', at);
        pages.push_back(text.substr(at, ff == std::string::npos ? std::string::npos : ff - at));
        if (ff == std::string::npos) break;
        at = ff + 1;
    }
    return pages;
}
