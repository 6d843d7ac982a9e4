// An expression context: its items, its expressions in ordinal order, and the
// operations that keep texts, compiled forms and dependencies consistent.
#pragma once
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "model.h"

namespace exv {

class Context {
public:
    Context(uint32_t id, LONG_PTR creationValue, GEELINKPROC link);
    ~Context();

    uint32_t id() const { return id_; }
    HEC handle() const { return toHec(id_); }

    // Settings kept for the caller.
    LONG_PTR userLong = 0;
    LONG_PTR creationValue = 0;
    GEELINKPROC link = nullptr;
    GEEDELPERMISSIONPROC deletePermission = nullptr;
    std::string helpDirectory;
    LONG helpValue = 0;

    // Items, found without regard to case.
    Item* findValue(std::string_view name) const;
    Item* findFunction(std::string_view name) const;
    ItemPtr valuePtr(const Item* item) const;
    ItemPtr functionPtr(const Item* item) const;
    // Adds or replaces an item; expressions that use it, or that were broken, compile again.
    // Names read back from a stored block (stored) follow isStoredName.
    bool addItem(Item item, bool stored = false);
    // Removes an item; dependents compile again (and break) and are handed to the procedure.
    bool deleteItem(int kind, std::string_view name, GEEITEMDELETEDPROC procedure);
    bool renameItem(int kind, std::string_view oldName, std::string_view newName);
    std::vector<const Item*> values() const;
    std::vector<const Item*> functions() const;

    // Expressions.
    size_t count() const { return list_.size(); }
    Expression* at(size_t ordinal) const { return ordinal < list_.size() ? list_[ordinal].get() : nullptr; }
    Expression* find(HEXP handle) const;
    Expression* findByName(std::string_view name) const;
    long ordinalOf(const Expression* e) const;
    // A new expression from a text; 0 and the error when the text or name is refused.
    Expression* create(std::string_view text, std::string_view name, GEEERROR& error);
    // A new text for an existing expression (same handle, name and ordinal).
    bool setText(Expression& e, std::string_view text, GEEERROR& error);
    // Destroys one expression unless another expression calls it or the caller's
    // permission procedure keeps it.
    bool destroy(Expression& e);
    // True when the expression uses the item, directly or through named formulas.
    bool uses(const Expression& e, int kind, std::string_view name) const;
    // Replaces all expressions with stored ones (name, generated flag, type, text), then
    // compiles them in dependency order; failures go to the report procedure.
    struct Stored {
        std::string name;
        bool generated;
        Type type;
        std::string text;
    };
    void replaceExpressions(std::vector<Stored> stored, uint32_t generatedCounter,
                            const std::function<void(const GEEERROR&, const std::string&)>& report);
    uint32_t generatedCounter() const { return generatedCounter_; }


    // String result blocks of the tools allocator, reused between callback calls.
    void* takeBlock();
    void giveBlock(void* block);

    // Evaluation guard: a context destroyed while it evaluates goes when the evaluation ends.
    int busy = 0;
    bool dying = false;

private:
    std::string newGeneratedName();
    // Expressions that use the item or call the formula, directly or not, callers first.
    std::vector<Expression*> dependentsOfItem(const Item* item) const;
    std::vector<Expression*> dependentsOfFormula(const Expression* formula) const;
    std::vector<Expression*> closeOverCallers(std::vector<Expression*> direct) const;
    void recompileAll(const std::vector<Expression*>& list, long brokenCode);
    void retryBroken();
    void applyBody(Expression& e, BodyPtr body);
    // Puts a new expression at the end, found by its id and its name.
    void append(std::unique_ptr<Expression> e);
    // Ordinals of the pending expressions, each after the named formulas its text calls.
    std::vector<size_t> dependencyOrder() const;

    uint32_t id_;
    std::vector<std::unique_ptr<Expression>> list_;
    std::unordered_map<uint32_t, Expression*> byId_;
    // By the folded name (names are unique without regard to case).
    std::unordered_map<std::string, Expression*> byName_;
    // The expressions at ordinals below this one know their own ordinal.
    mutable size_t ordinalsValid_ = 0;
    // Ids of expressions that broke (some may compile again or be gone since).
    std::vector<uint32_t> broken_;
    // Expressions found lately, by the low bits of their ids: a report evaluates the same
    // few for every row, and the map's lookup costs more than the evaluation's start.
    struct Recent {
        uint32_t id = 0;
        Expression* expression = nullptr;
    };
    static constexpr uint32_t kRecent = 64;
    mutable Recent recent_[kRecent];
    void forget(uint32_t id) {
        if (recent_[id % kRecent].id == id) recent_[id % kRecent] = Recent{};
    }
    std::unordered_map<std::string, ItemPtr> values_, functions_;
    uint32_t generatedCounter_ = 0;
    std::vector<void*> blocks_;
};

// Process-wide registry of contexts and the id counter shared by contexts and expressions.
Context* findContext(HEC handle);
HEC registerContext(LONG_PTR creationValue, GEELINKPROC link);
bool unregisterContext(HEC handle);
// Ends one evaluation of a context: a context destroyed meanwhile goes now.
void releaseContext(Context* ctx);
uint32_t newId();

// The library's module (for resources and FUNModuleHandle).
HMODULE libraryModule();

}  // namespace exv
