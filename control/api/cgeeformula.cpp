/*
 * Passes calls on to the formula library for a context and for single expressions. An expression
 * keeps a pointer to its context wrapper and asks it for the handle at each call, so the wrapper
 * must outlive it and a newly attached context takes effect at once. Attaching and releasing only
 * change the stored handle. Serialize carries the library's context block through an archive, and
 * loading needs a context attached beforehand to have any effect.
 */
#include "cgeeformula.h"

#include <vector>

IMPLEMENT_DYNAMIC(CGEEContext, CCmdTarget)
IMPLEMENT_DYNAMIC(CGEEExpression, CCmdTarget)

namespace {
// The archive carries the context block in pieces of this size at most.
constexpr LONG kPiece = 32766;
}  // namespace

uint16_t ApiFormulaType(int16_t libraryType) {
    switch (libraryType) {
    case GEE_TYPE_NUMBER: return 3;
    case GEE_TYPE_DATETIME: return 1;
    case GEE_TYPE_STRING: return 4;
    default: return 0;
    }
}

int CGEEContext::AttachContext(HEC context) {
    m_context = context;
    return 1;
}

int CGEEContext::ReleaseContext() {
    m_context = nullptr;
    return 1;
}

LONG CGEEContext::GetFormulaCount() const { return m_context ? GEEGetExpressionCount(m_context) : 0; }

int CGEEContext::IsValidName(const char* name) const {
    return m_context && name && GEEValidName(m_context, name, 0) ? 1 : 0;
}

bool CGEEContext::HoldsFormula(HEXP formula) const {
    // The library's ordinal serves as the membership test: a negative one means the formula is not
    // in this context.
    return m_context && formula && GEEGetExpressionOrdinal(m_context, formula) >= 0;
}

void CGEEContext::Serialize(CArchive& archive) {
    if (archive.IsStoring()) {
        const LONG size = m_context ? GEEGetECBlockSize(m_context, 1) : 0;
        // A lone zero size stands for no context or no block, and loading stops at it.
        if (size <= 0) {
            archive << static_cast<uint32_t>(0);
            return;
        }
        std::vector<char> block(static_cast<size_t>(size));
        // Fetched before the size is written, so a failure leaves no size without its block in the
        // archive.
        if (GEEGetECBlock(m_context, size, block.data()) <= 0) ThrowArchiveException(CArchiveException::genericException);
        archive << static_cast<uint32_t>(size);
        // A block of 70000 bytes goes as 32766, 32766 and 4468.
        for (LONG at = 0; at < size; at += kPiece)
            archive.Write(block.data() + at, static_cast<UINT>(size - at < kPiece ? size - at : kPiece));
        return;
    }
    uint32_t size = 0;
    archive >> size;
    if (size == 0) return;
    // A block longer than what is left cannot be whole: refused before room is taken.
    if (size > archive.Remaining() || size > 0x7FFFFFFFu) ThrowArchiveException(CArchiveException::endOfFile);
    std::vector<char> block(size);
    for (uint32_t at = 0; at < size; at += kPiece)
        archive.ReadExactly(block.data() + at, size - at < kPiece ? size - at : kPiece);
    // Without a context the block has still been read, so whatever follows it in the archive is
    // found in its place.
    if (m_context) GEESetECContents(m_context, static_cast<LONG>(size), block.data(), 1, nullptr);
}

int CGEEExpression::Parse(const char* text, const char* name) {
    if (!context() || !text || !name) return 0;
    GEEERROR error{};
    LONG info = 0;
    // Replaces the handle held so far, with null when the text does not parse.
    m_expression = GEEParseString(context(), text, name, &error, &info);
    return m_expression ? 1 : 0;
}

BOOL CGEEExpression::Destroy() {
    const BOOL answer = GEEDestroyEXP(context(), m_expression);
    // Cleared whatever the library answers, so later calls do not use the old handle.
    m_expression = nullptr;
    return answer;
}

int16_t CGEEExpression::GetDataType() const { return GEEGetExpressionDataType(context(), m_expression); }

LONG CGEEExpression::GetIndex() const { return GEEGetExpressionOrdinal(context(), m_expression); }

int CGEEExpression::GetName(CString& name) const {
    char buffer[65] = {};
    // The limit of 64 leaves the last byte for the terminator set below.
    GEEGetExpressionName(context(), m_expression, 64, buffer);
    buffer[64] = '\0';
    name = buffer;
    return 1;
}

LONG CGEEExpression::GetTextLength() const { return GEEGetExpressionTextLength(context(), m_expression); }

int CGEEExpression::GetText(CString& text) const {
    const LONG length = GetTextLength();
    if (length <= 0) {
        text.Empty();
        return 1;
    }
    char* buffer = text.GetBuffer(length);
    GEEGetExpressionText(context(), m_expression, length + 1, buffer);
    // Terminated by hand because ReleaseBuffer finds the text's length by its end.
    buffer[length] = '\0';
    text.ReleaseBuffer();
    return 1;
}
