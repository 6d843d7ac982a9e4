// Error texts and the error message box.
#include <algorithm>
#include <cstring>
#include <string>

#include "api.h"
#include "modalloop.h"

namespace exv {

// The closing full stop is a signal to GEEErrorDisplay: a text that has one is shown as it is,
// while one without gets a position or name appended and then its stop. No text may be empty,
// because the last character is read unchecked. The strings are literals, so callers do not free
// them.
const char* errorText(long code) {
    switch (code) {
    case GEE_ERR_NONE: return "No error.";
    case GEE_ERR_EMPTY: return "The formula is empty.";
    case GEE_ERR_SYNTAX: return "This cannot stand here in a formula";
    case GEE_ERR_UNTERMINATED_STRING: return "The text has no closing apostrophe";
    case GEE_ERR_UNTERMINATED_DATE: return "The date has no closing #";
    case GEE_ERR_BAD_NUMBER: return "The number is too long or out of range";
    case GEE_ERR_BAD_DATE: return "This is not a valid date or time";
    case GEE_ERR_NAME_TOO_LONG: return "A name has at most 64 characters";
    case GEE_ERR_UNKNOWN_NAME: return "Unknown name";
    case GEE_ERR_UNKNOWN_FUNCTION: return "Unknown function or formula";
    case GEE_ERR_MISSING_PAREN: return "A closing parenthesis is missing";
    case GEE_ERR_MISSING_OPERAND: return "A value is missing";
    case GEE_ERR_ARG_COUNT: return "Wrong number of arguments";
    case GEE_ERR_ARG_TYPE: return "The argument has the wrong type";
    case GEE_ERR_ARG_REFERENCE: return "The argument must be the name of a suitable item";
    case GEE_ERR_OPERAND_TYPE: return "These values cannot be combined this way";
    case GEE_ERR_DIVIDE_BY_ZERO: return "Division by zero";
    case GEE_ERR_TOO_COMPLEX: return "The formula is nested too deeply";
    case GEE_ERR_CIRCULAR: return "A formula cannot call itself";
    case GEE_ERR_BAD_NAME: return "This is not a valid name";
    case GEE_ERR_NAME_IN_USE: return "The name is already in use";
    case GEE_ERR_BAD_HANDLE: return "Unknown formula or formula context";
    case GEE_ERR_ITEM_DELETED: return "The formula uses an item that no longer exists";
    case GEE_ERR_CALLBACK_FAILED: return "A value could not be obtained";
    case GEE_ERR_NO_CALLBACK: return "The procedure of an item was not found";
    case GEE_ERR_BAD_VALUE: return "A value cannot be used or converted";
    case GEE_ERR_NO_MEMORY: return "Not enough memory";
    case GEE_ERR_BAD_BLOCK: return "The stored formulas are damaged and were not loaded";
    case GEE_ERR_BROKEN: return "The formula does not compile";
    default: return "Formula error";
    }
}

}  // namespace exv

using namespace exv;

extern "C" BOOL WINAPI GEEErrorDisplay(HWND owner, const GEEERROR* error, LPCSTR text) {
    return guarded<BOOL>(FALSE, [&] {
        if (!error) return FALSE;
        // Parse errors point into the formula; the others name what they concern.
        const bool inFormula = error->code > GEE_ERR_EMPTY && error->code <= GEE_ERR_CIRCULAR;
        // Copies at most 300 characters, and a null text becomes empty. Positions are checked
        // against this shortened copy, so an error at 350 in a 400-character formula is shown
        // without its place.
        const std::string shown = text ? std::string(text, std::min<size_t>(strlen(text), 300)) : std::string();
        std::string msg = errorText(error->code);
        if (msg.back() != '.') {
            const LONG len = static_cast<LONG>(shown.size());
            // A position equal to the length is accepted: it means the error lies at the end of
            // the text, where something is missing.
            if (inFormula && !shown.empty() && error->position >= 0 && error->position <= len) {
                // Limits the marked part to what the copy holds and treats a negative length as 0.
                // For "Rate + Foo" with position 7 and length 3 this gives 3, and the message
                // gains : "Foo" (character 8), since positions count from 0 but are shown from 1.
                // A span of 0 leaves only the character number.
                const LONG span = std::min<LONG>(std::max<LONG>(error->length, 0), len - error->position);
                if (span > 0) msg += ": \"" + shown.substr(error->position, std::min<LONG>(span, 80)) + "\"";
                msg += " (character " + std::to_string(error->position + 1) + ")";
            } else if (!inFormula && !shown.empty()) {
                msg += ": " + shown;
            }
            msg += ".";
        }
        // Parse errors also show the formula in a paragraph of its own, so that the character
        // number can be followed.
        if (inFormula && !shown.empty()) msg += "\n\n" + shown;
        modalloop::Run(owner, IDOK,
                       [&] { return MessageBoxA(owner, msg.c_str(), "Formula Error", MB_OK | MB_ICONEXCLAMATION); });
        return TRUE;
    });
}
