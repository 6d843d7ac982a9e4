/*
 * Keeps the formula contexts alive by id and, inside each one, keeps formula texts, compiled
 * bodies and the items they refer to in step. A text goes through compileText, and the body that
 * comes back goes through applyBody; the references in that body later show who uses an item or
 * calls a formula. Replacing or deleting an item, or changing a text, collects those dependents
 * callers first, then compiles them in reverse, so that a caller meets its callees' new state. An
 * expression that fails there loses its body and joins broken_, which addItem tries again. The
 * indexes and lookup caches hold plain pointers, so code that erases an owner must clear them too.
 */
#include "context.h"

#include <algorithm>
#include <unordered_set>

#include "compiler.h"
#include "lexer.h"
#include "nodes.h"
#include "wendrix.h"

namespace exv {

namespace {

constexpr uint32_t kBlockSize = 256;
constexpr uint32_t kKeptBlockLimit = 65536;
// Together with the size limit this bounds what an idle context holds back: 8 blocks of at most
// 65536 bytes, 512 KB.
constexpr size_t kKeptBlocks = 8;

// The unique_ptr keeps a Context at the same address when the map rehashes, which g_lastContext
// and callers holding a Context* depend on.
std::unordered_map<uint32_t, std::unique_ptr<Context>>& registry() {
    static std::unordered_map<uint32_t, std::unique_ptr<Context>> contexts;
    return contexts;
}

uint32_t g_lastId = 0x1000;

}  // namespace

Body::~Body() = default;

// Counts up before returning, so the first id is 0x1001. When the counter wraps to 0 it restarts
// at 0x1000, because 0 stands for "no formula" in a Reference and for an empty slot in recent_.
uint32_t newId() {
    if (++g_lastId == 0) g_lastId = 0x1000;
    return g_lastId;
}

// The context found last: a run evaluates in one context row after row.
Context* g_lastContext = nullptr;

Context* findContext(HEC handle) {
    const uint32_t id = idOf(handle);
    // A dying context is reported as not found even on this short path, so its handle stops
    // working at once although the object lives until its evaluation ends.
    if (g_lastContext && g_lastContext->id() == id) return g_lastContext->dying ? nullptr : g_lastContext;
    auto& r = registry();
    const auto it = r.find(id);
    if (it == r.end()) return nullptr;
    g_lastContext = it->second.get();
    return it->second->dying ? nullptr : it->second.get();
}

HEC registerContext(LONG_PTR creationValue, GEELINKPROC link) {
    const uint32_t id = newId();
    registry().emplace(id, std::make_unique<Context>(id, creationValue, link));
    return toHec(id);
}

bool unregisterContext(HEC handle) {
    auto& r = registry();
    const auto it = r.find(idOf(handle));
    if (it == r.end() || it->second->dying) return false;
    // Erasing now would free the context under the evaluation that is running in it. A second call
    // for the same handle returns false because dying is already set.
    if (it->second->busy > 0) {
        it->second->dying = true;  // goes when its evaluation ends (api_evaluate.cpp)
        return true;
    }
    if (g_lastContext == it->second.get()) g_lastContext = nullptr;
    r.erase(it);
    return true;
}

// Undoes one increment of busy. With nested evaluations only the outermost release reaches 0 and
// may erase the context, so ctx must not be used after this call.
void releaseContext(Context* ctx) {
    if (--ctx->busy > 0 || !ctx->dying) return;
    if (g_lastContext == ctx) g_lastContext = nullptr;
    registry().erase(ctx->id());
}

HMODULE libraryModule() {
    static HMODULE module = [] {
        HMODULE m = nullptr;
        // Looks the module up by an address inside it, which finds this library whatever its file
        // is called. The reference count stays unchanged, so no FreeLibrary is owed.
        GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                           reinterpret_cast<LPCSTR>(&libraryModule), &m);
        return m;
    }();
    return module;
}

Context::Context(uint32_t id, LONG_PTR creation, GEELINKPROC linkProc)
    : creationValue(creation), link(linkProc), id_(id) {}

Context::~Context() {
    for (void* b : blocks_) ToolsMemFree(b);
}

// Items ---------------------------------------------------------------------------

Item* Context::findValue(std::string_view name) const {
    const auto it = values_.find(foldName(name));
    return it == values_.end() ? nullptr : it->second.get();
}

Item* Context::findFunction(std::string_view name) const {
    const auto it = functions_.find(foldName(name));
    return it == functions_.end() ? nullptr : it->second.get();
}

// Gives shared ownership only if the map still holds this very item. Another item that has since
// taken the name does not match, and the result is null.
ItemPtr Context::valuePtr(const Item* item) const {
    const auto it = values_.find(foldName(item->name));
    return it != values_.end() && it->second.get() == item ? it->second : nullptr;
}

ItemPtr Context::functionPtr(const Item* item) const {
    const auto it = functions_.find(foldName(item->name));
    return it != functions_.end() && it->second.get() == item ? it->second : nullptr;
}

// The order is that of the hash map, so it is unspecified and can change when items are added. The
// pointers stay owned by the context.
std::vector<const Item*> Context::values() const {
    std::vector<const Item*> v;
    for (const auto& [k, i] : values_) v.push_back(i.get());
    return v;
}

std::vector<const Item*> Context::functions() const {
    std::vector<const Item*> v;
    for (const auto& [k, i] : functions_) v.push_back(i.get());
    return v;
}

bool Context::addItem(Item item, bool stored) {
    if (!(stored ? isStoredName(item.name) : isValidName(item.name))) return false;
    auto& map = item.kind == GEE_ITEM_VALUE ? values_ : functions_;
    // Functions and named formulas are called with the same syntax, so one name cannot serve both.
    // Generated names do not block a function.
    if (item.kind == GEE_ITEM_FUNCTION)
        if (const Expression* f = findByName(item.name); f && !f->generated) return false;
    const std::string key = foldName(item.name);
    const auto it = map.find(key);
    if (it == map.end()) {
        map.emplace(key, std::make_shared<Item>(std::move(item)));
    } else {
        // Replaced in place, so that expressions stay bound; they compile again for
        // the new type or signature.
        Item& old = *it->second;
        // The list comes callers first and is reversed below. If A calls B and B uses the item, it
        // is A, B; B must compile first so that A sees B's new type.
        const std::vector<Expression*> users = dependentsOfItem(&old);
        old = std::move(item);
        std::vector<Expression*> calleesFirst(users.rbegin(), users.rend());
        recompileAll(calleesFirst, GEE_ERR_BROKEN);
    }
    // A new or changed item may be just what an earlier broken text was missing.
    retryBroken();
    return true;
}

bool Context::deleteItem(int kind, std::string_view name, GEEITEMDELETEDPROC procedure) {
    if (kind != GEE_ITEM_VALUE && kind != GEE_ITEM_FUNCTION) return false;
    auto& map = kind == GEE_ITEM_VALUE ? values_ : functions_;
    const auto it = map.find(foldName(name));
    if (it == map.end()) return false;
    // This copy keeps the item alive after the map lets go of it and while the dependents drop
    // their references.
    const ItemPtr item = it->second;
    const std::vector<Expression*> users = dependentsOfItem(item.get());
    item->deleted = true;
    // Must come before the recompile, since a lookup by name would otherwise still find the item.
    map.erase(it);
    std::vector<Expression*> calleesFirst(users.rbegin(), users.rend());
    recompileAll(calleesFirst, GEE_ERR_ITEM_DELETED);
    // The procedure may destroy expressions, so each is looked up again by its id.
    std::vector<uint32_t> ids;
    for (const Expression* e : users) ids.push_back(e->id);
    if (procedure)
        for (uint32_t id : ids)
            if (find(toHexp(id))) procedure(handle(), toHexp(id));
    return true;
}

bool Context::renameItem(int kind, std::string_view oldName, std::string_view newName) {
    if (kind != GEE_ITEM_VALUE && kind != GEE_ITEM_FUNCTION) return false;
    auto& map = kind == GEE_ITEM_VALUE ? values_ : functions_;
    const auto it = map.find(foldName(oldName));
    if (it == map.end() || !isValidName(newName)) return false;
    const std::string newKey = foldName(newName);
    // A key equal to the old one is allowed, so a rename may change only the case, as from "rate"
    // to "RATE".
    if (newKey != it->first && map.count(newKey)) return false;
    if (kind == GEE_ITEM_FUNCTION)
        if (const Expression* f = findByName(newName); f && !f->generated) return false;
    const ItemPtr item = it->second;
    // The same Item object moves to the new key, so compiled references to it stay bound.
    map.erase(it);
    item->name = std::string(newName);
    map.emplace(newKey, item);
    // Every text that names the item takes the new name.
    for (const auto& e : list_) {
        // Without a body there are no recorded positions, so a broken text keeps the old name.
        if (!e->body) continue;
        std::vector<Reference> spans;
        for (const Reference& r : e->body->refs)
            if (r.item == item) spans.push_back(r);
        if (spans.empty()) continue;
        // Replaces from right to left so that positions still to come remain right. With a
        // 4-letter name at 2 and 10 and a 6-letter new name, replacing at 2 first would move the
        // second one to 12.
        std::sort(spans.begin(), spans.end(), [](const Reference& a, const Reference& b) { return a.pos > b.pos; });
        for (const Reference& r : spans) e->text.replace(r.pos, r.len, newName);
        GEEERROR error;
        // Compiling again also renews the reference positions, which the replacement has shifted.
        if (BodyPtr body = compileText(*this, e->text, e.get(), error)) applyBody(*e, std::move(body));
    }
    return true;
}

// Expressions ---------------------------------------------------------------------

Expression* Context::find(HEXP handle) const {
    const uint32_t id = idOf(handle);
    Recent& r = recent_[id % kRecent];
    if (id != 0 && r.id == id) return r.expression;
    const auto it = byId_.find(id);
    if (it == byId_.end()) return nullptr;
    r = Recent{id, it->second};
    return it->second;
}

Expression* Context::findByName(std::string_view name) const {
    const auto it = byName_.find(foldName(name));
    return it == byName_.end() ? nullptr : it->second;
}

// Renumbers only when needed. After ordinal 3 of 10 is destroyed, ordinalsValid_ is 3: asking for
// ordinal 1 costs nothing, while asking for the one that stored 7 recounts from 3 and yields 6. An
// expression that is not in this list gives -1.
long Context::ordinalOf(const Expression* e) const {
    if (!e) return -1;
    if (e->ordinal >= ordinalsValid_ || e->ordinal >= list_.size() || list_[e->ordinal].get() != e) {
        // The ordinals from the first expression taken out onwards are counted again, once.
        for (size_t i = ordinalsValid_; i < list_.size(); ++i) list_[i]->ordinal = i;
        ordinalsValid_ = list_.size();
    }
    return e->ordinal < list_.size() && list_[e->ordinal].get() == e ? static_cast<long>(e->ordinal) : -1;
}

void Context::append(std::unique_ptr<Expression> e) {
    Expression* raw = e.get();
    raw->ordinal = list_.size();
    // The valid range grows only if it already covered the whole list; otherwise the gap before
    // this entry still has to be recounted.
    if (ordinalsValid_ == list_.size()) ++ordinalsValid_;
    byId_.emplace(raw->id, raw);
    byName_.emplace(foldName(raw->name), raw);
    list_.push_back(std::move(e));
}

std::string Context::newGeneratedName() {
    std::string name;
    // The counter moves past names already taken: if it stands at 4 and Formula#5 exists, the
    // result is Formula#6.
    do name = "Formula#" + std::to_string(++generatedCounter_);
    while (findByName(name));
    return name;
}

Expression* Context::create(std::string_view text, std::string_view name, GEEERROR& error) {
    error = {0, 0, GEE_ERR_NONE};
    if (!name.empty()) {
        if (!isValidName(name)) {
            error.code = GEE_ERR_BAD_NAME;
            return nullptr;
        }
        if (findByName(name) || findFunction(name)) {
            error.code = GEE_ERR_NAME_IN_USE;
            return nullptr;
        }
    }
    // Compiles before anything is created, so a refused text leaves the context as it was and uses
    // up neither an id nor a generated name.
    BodyPtr body = compileText(*this, text, nullptr, error);
    if (!body) return nullptr;
    auto e = std::make_unique<Expression>();
    e->id = newId();
    e->generated = name.empty();
    e->name = e->generated ? newGeneratedName() : std::string(name);
    e->text = std::string(text);
    applyBody(*e, std::move(body));
    Expression* raw = e.get();
    append(std::move(e));
    return raw;
}

bool Context::setText(Expression& e, std::string_view text, GEEERROR& error) {
    // A refused text returns here with the old text and body untouched. Passing &e lets the
    // compiler refuse a text that leads back to this expression.
    BodyPtr body = compileText(*this, text, &e, error);
    if (!body) return false;
    e.text = std::string(text);
    applyBody(e, std::move(body));
    // Callers were compiled against the old body, whose type may differ. Those that no longer
    // compile become broken, yet the call still succeeds.
    const std::vector<Expression*> callers = dependentsOfFormula(&e);
    std::vector<Expression*> calleesFirst(callers.rbegin(), callers.rend());
    recompileAll(calleesFirst, GEE_ERR_BROKEN);
    return true;
}

bool Context::destroy(Expression& e) {
    const uint32_t id = e.id;
    for (const auto& other : list_)
        if (other->body)
            for (const Reference& r : other->body->refs)
                if (r.formula == id) return false;  // another formula calls it by name
    if (deletePermission && !deletePermission(handle(), toHexp(id))) return false;
    // The permission procedure may have destroyed it meanwhile.
    const auto found = byId_.find(id);
    if (found == byId_.end()) return false;
    // The ordinal is taken while the expression is still in the list, and after the permission
    // procedure, which may have shifted it.
    const long ordinal = ordinalOf(found->second);
    if (ordinal < 0) return false;
    // append keeps the first holder of a name when two fold alike, so the entry may belong to
    // another expression and must then stay.
    const auto named = byName_.find(foldName(found->second->name));
    if (named != byName_.end() && named->second == found->second) byName_.erase(named);
    byId_.erase(found);
    forget(id);
    list_.erase(list_.begin() + ordinal);
    ordinalsValid_ = std::min(ordinalsValid_, static_cast<size_t>(ordinal));
    return true;
}

// Walks the calls with a work list; the seen set handles a formula reached by several paths once.
// If A calls B and B uses the value Rate, A uses Rate too. A called formula also counts as a
// function of its own name.
bool Context::uses(const Expression& e, int kind, std::string_view name) const {
    // The name is compared as it is, without a folded copy of either name per reference.
    std::vector<const Expression*> todo{&e};
    std::unordered_set<const Expression*> seen;
    while (!todo.empty()) {
        const Expression* x = todo.back();
        todo.pop_back();
        if (!seen.insert(x).second || !x->body) continue;
        for (const Reference& r : x->body->refs) {
            if (r.item && r.item->kind == kind && sameFoldedName(r.item->name, name)) return true;
            if (r.formula)
                if (const Expression* callee = find(toHexp(r.formula))) {
                    if (kind == GEE_ITEM_FUNCTION && sameFoldedName(callee->name, name)) return true;
                    todo.push_back(callee);
                }
        }
    }
    return false;
}

void Context::replaceExpressions(std::vector<Stored> stored, uint32_t counter,
                                 const std::function<void(const GEEERROR&, const std::string&)>& report) {
    // These indexes and slots point into list_, so they are emptied along with it. The new
    // expressions get new ids, so handles to the old ones are not carried over.
    byId_.clear();
    byName_.clear();
    broken_.clear();
    for (Recent& r : recent_) r = Recent{};
    list_.clear();
    ordinalsValid_ = 0;
    for (Stored& s : stored) {
        auto e = std::make_unique<Expression>();
        e->id = newId();
        e->name = std::move(s.name);
        e->generated = s.generated;
        // The stored type stands until applyBody sets the compiled one, and remains if the text
        // fails to compile.
        e->type = s.type;
        e->text = std::move(s.text);
        e->pending = true;
        append(std::move(e));
    }
    // Taking the larger value keeps generated numbering from going backwards.
    generatedCounter_ = std::max(generatedCounter_, counter);
    // The order holds positions in list_, so the report procedure must not add or remove
    // expressions while this loop runs.
    for (size_t i : dependencyOrder()) {
        Expression& e = *list_[i];
        GEEERROR error;
        BodyPtr body = compileText(*this, e.text, &e, error);
        e.pending = false;
        if (body) {
            applyBody(e, std::move(body));
        } else {
            e.brokenCode = GEE_ERR_BROKEN;
            broken_.push_back(e.id);
            report(error, e.text);
        }
    }
}

// Works from tokens because the pending expressions have no bodies yet. A text with a lexical
// error contributes the calls found before it.
std::vector<size_t> Context::dependencyOrder() const {
    std::unordered_map<std::string, size_t> named;
    for (size_t i = 0; i < list_.size(); ++i)
        if (!list_[i]->generated) named.emplace(foldName(list_[i]->name), i);
    // The named formulas that a text calls: a name followed by "(".
    std::vector<std::vector<size_t>> calls(list_.size());
    for (size_t i = 0; i < list_.size(); ++i) {
        Lexer lx(list_[i]->text);
        for (Token t = lx.next(); t.kind != Tok::End && t.kind != Tok::Error; t = lx.next())
            if (t.kind == Tok::Name && lx.peek().kind == Tok::LParen)
                if (const auto it = named.find(foldName(t.text)); it != named.end()) calls[i].push_back(it->second);
    }
    // Depth-first without recursion: a formula follows everything it calls.
    std::vector<size_t> order;
    std::vector<char> state(list_.size(), 0);  // 0 new, 1 open, 2 done
    for (size_t root = 0; root < list_.size(); ++root) {
        if (state[root] || !list_[root]->pending) continue;
        std::vector<std::pair<size_t, size_t>> stack{{root, 0}};
        state[root] = 1;
        while (!stack.empty()) {
            auto& [node, next] = stack.back();
            if (next < calls[node].size()) {
                const size_t callee = calls[node][next++];
                // Skips open formulas as well as finished ones, so a circle ends the walk instead
                // of looping. If A calls B and B calls A, starting at A gives B, A, and refusing
                // the circle is left to the compiler.
                if (!state[callee]) {
                    state[callee] = 1;
                    // May reallocate the stack and invalidate node and next, so next was advanced
                    // beforehand and neither is used after this.
                    stack.emplace_back(callee, 0);
                }
            } else {
                state[node] = 2;
                order.push_back(node);
                stack.pop_back();
            }
        }
    }
    return order;
}

// Copies what callers read from the expression out of the body before the body is moved, and
// clears the broken state.
void Context::applyBody(Expression& e, BodyPtr body) {
    e.type = body->type;
    e.simple = body->simple;
    e.simpleInput = body->simpleItem != nullptr;
    e.subclass = body->simpleItem ? body->simpleItem->category : 0;
    e.brokenCode = 0;
    e.body = std::move(body);
}

std::vector<Expression*> Context::dependentsOfItem(const Item* item) const {
    std::vector<Expression*> direct;
    for (const auto& e : list_)
        if (e->body && std::any_of(e->body->refs.begin(), e->body->refs.end(),
                                   [item](const Reference& r) { return r.item.get() == item; }))
            direct.push_back(e.get());
    return closeOverCallers(std::move(direct));
}

std::vector<Expression*> Context::dependentsOfFormula(const Expression* formula) const {
    std::vector<Expression*> direct;
    for (const auto& e : list_)
        if (e->body && std::any_of(e->body->refs.begin(), e->body->refs.end(),
                                   [formula](const Reference& r) { return r.formula == formula->id; }))
            direct.push_back(e.get());
    return closeOverCallers(std::move(direct));
}

std::vector<Expression*> Context::closeOverCallers(std::vector<Expression*> direct) const {
    // Everything that calls a member of the set joins it.
    std::unordered_set<uint32_t> in;
    for (const Expression* e : direct) in.insert(e->id);
    // Repeats until a pass adds nothing, since a caller may stand before its callee in the list.
    // If C calls B and B calls A, starting from A with C listed before B, the first pass adds B
    // and the second adds C.
    for (bool grew = true; grew;) {
        grew = false;
        for (const auto& e : list_) {
            if (in.count(e->id) || !e->body) continue;
            for (const Reference& r : e->body->refs)
                if (r.formula && in.count(r.formula)) {
                    in.insert(e->id);
                    direct.push_back(e.get());
                    grew = true;
                    break;
                }
        }
    }
    // Callees first by a depth-first walk over the calls inside the set, then reversed.
    std::vector<Expression*> order;
    std::unordered_set<uint32_t> done;
    std::function<void(Expression*)> visit = [&](Expression* e) {
        if (!done.insert(e->id).second) return;
        if (e->body)
            for (const Reference& r : e->body->refs)
                if (r.formula && in.count(r.formula))
                    if (Expression* callee = find(toHexp(r.formula))) visit(callee);
        order.push_back(e);
    };
    for (Expression* e : direct) visit(e);
    // The walk yields A, B, C for that chain, and the reversal C, B, A. Code that recompiles turns
    // it round again.
    std::reverse(order.begin(), order.end());
    return order;
}

// The list must come callees first. A failed expression drops its references with its body, so
// dependency searches no longer find it; its id in broken_ is what brings it back.
void Context::recompileAll(const std::vector<Expression*>& list, long brokenCode) {
    for (Expression* e : list) {
        GEEERROR error;
        if (BodyPtr body = compileText(*this, e->text, e, error)) {
            applyBody(*e, std::move(body));
        } else {
            e->body = nullptr;
            e->brokenCode = brokenCode;
            broken_.push_back(e->id);
        }
    }
}

void Context::retryBroken() {
    // Only the expressions that broke are tried, in their ordinals' order, so that an item
    // added to a context of many sound expressions costs no walk of them all.
    if (broken_.empty()) return;
    std::vector<Expression*> tried;
    for (uint32_t id : broken_)
        if (Expression* e = find(toHexp(id)); e && !e->body) tried.push_back(e);
    std::sort(tried.begin(), tried.end(), [this](const Expression* a, const Expression* b) { return ordinalOf(a) < ordinalOf(b); });
    // An expression can have broken more than once and be listed twice. Sorting by ordinal puts
    // the copies side by side, which unique needs.
    tried.erase(std::unique(tried.begin(), tried.end()), tried.end());
    broken_.clear();
    for (Expression* e : tried) {
        // A pending expression has not had its first compile yet, so it is kept on the list and
        // left to replaceExpressions.
        if (e->pending) {
            broken_.push_back(e->id);
            continue;
        }
        GEEERROR error;
        if (BodyPtr body = compileText(*this, e->text, e, error))
            applyBody(*e, std::move(body));
        else
            broken_.push_back(e->id);
    }
}

// String result blocks --------------------------------------------------------------

void* Context::takeBlock() {
    // A reused block may have a size other than kBlockSize and still holds its former content;
    // only a fresh one is known to be requested at 256 bytes.
    if (!blocks_.empty()) {
        void* b = blocks_.back();
        blocks_.pop_back();
        return b;
    }
    return ToolsMemAlloc(kBlockSize);
}

// Takes over ownership: the block is either kept for takeBlock and freed by the destructor, or
// freed here.
void Context::giveBlock(void* block) {
    if (blocks_.size() < kKeptBlocks && ToolsMemSize(block) <= kKeptBlockLimit) blocks_.push_back(block);
    else ToolsMemFree(block);
}

}  // namespace exv
