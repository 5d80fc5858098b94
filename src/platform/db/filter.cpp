// Filter parsing and evaluation: single-quoted literals, a trailing
// '*' for a partial match, empty text = blank, a blank sorting before every value, dates compared as
// dates, text compared exactly (or without regard to case on request).
#include "platform/db/filter.h"

#include <algorithm>
#include <cctype>

#include "platform/db/db_error.h"
#include "platform/db/schema.h"
#include "platform/db/storage.h"
#include "platform/sys/exception.h"
#include "platform/sys/numbers.h"
#include "platform/sys/text.h"

std::string QuotedStr(const std::string& text) {
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("''") : std::string(1, c);
    return out + "'";
}

namespace {

enum class Op { Eq, Ne, Lt, Gt, Le, Ge };

struct Operand {
    int field = -1; // index of the field, or -1 for a literal
    Variant literal;
    bool partial = false;  // literal text ending in '*' after a prefix
    bool asNumber = false; // a text field compared with a number literal
};

struct Token {
    enum Kind { End, Name, Text, Number, Symbol } kind = End;
    std::string text;
};

} // namespace

struct TFilterExpression::Node {
    enum Kind { Or, And, Not, Compare, IsNull } kind = Compare;
    std::unique_ptr<Node> left, right;
    Op op = Op::Eq;
    Operand a, b;
    bool negated = false;
};

namespace {

class Parser {
public:
    Parser(const std::string& text, const std::vector<FieldDef>& fields) : s_(text), fields_(fields) {
        Advance();
    }

    std::unique_ptr<TFilterExpression::Node> Parse() {
        auto node = ParseOr();
        if (tok_.kind != Token::End) Fail();
        return node;
    }

private:
    using Node = TFilterExpression::Node;

    [[noreturn]] void Fail() const { DatabaseError("Invalid filter expression: " + s_); }

    bool IsKeyword(const char* word) const { return tok_.kind == Token::Name && SameText(tok_.text, word); }
    bool IsSymbol(const char* sym) const { return tok_.kind == Token::Symbol && tok_.text == sym; }

    void Advance() {
        while (p_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[p_])))
            ++p_;
        tok_ = Token{};
        if (p_ >= s_.size()) return;
        char c = s_[p_];
        auto isNameChar = [](char ch) {
            return std::isalnum(static_cast<unsigned char>(ch)) || ch == '_' ||
                   static_cast<unsigned char>(ch) >= 0x80;
        };
        bool numberStart = std::isdigit(static_cast<unsigned char>(c)) ||
                           (c == '-' && expectOperand_ && p_ + 1 < s_.size() &&
                            (std::isdigit(static_cast<unsigned char>(s_[p_ + 1])) || s_[p_ + 1] == '.'));
        if (c == '\'') {
            tok_.kind = Token::Text;
            for (++p_;; ++p_) {
                if (p_ >= s_.size()) Fail();
                if (s_[p_] == '\'') {
                    if (p_ + 1 < s_.size() && s_[p_ + 1] == '\'') {
                        tok_.text += '\'';
                        ++p_;
                        continue;
                    }
                    ++p_;
                    break;
                }
                tok_.text += s_[p_];
            }
        } else if (numberStart) {
            tok_.kind = Token::Number;
            size_t start = p_++;
            while (p_ < s_.size() && (std::isdigit(static_cast<unsigned char>(s_[p_])) || s_[p_] == '.'))
                ++p_;
            tok_.text = s_.substr(start, p_ - start);
        } else if (c == '[') {
            size_t end = s_.find(']', p_);
            if (end == std::string::npos) Fail();
            tok_ = {Token::Name, s_.substr(p_ + 1, end - p_ - 1)};
            p_ = end + 1;
        } else if (isNameChar(c)) {
            size_t start = p_;
            while (p_ < s_.size() && isNameChar(s_[p_]))
                ++p_;
            tok_ = {Token::Name, s_.substr(start, p_ - start)};
        } else {
            tok_.kind = Token::Symbol;
            static const char* two[] = {"<>", "<=", ">=", "!="};
            for (const char* t : two)
                if (s_.compare(p_, 2, t) == 0) tok_.text = t;
            if (tok_.text.empty()) tok_.text = std::string(1, c);
            p_ += tok_.text.size();
        }
    }

    std::unique_ptr<Node> ParseOr() {
        auto left = ParseAnd();
        while (IsKeyword("or")) {
            Advance();
            auto node = std::make_unique<Node>();
            node->kind = Node::Or;
            node->left = std::move(left);
            node->right = ParseAnd();
            left = std::move(node);
        }
        return left;
    }

    std::unique_ptr<Node> ParseAnd() {
        auto left = ParseUnary();
        while (IsKeyword("and")) {
            Advance();
            auto node = std::make_unique<Node>();
            node->kind = Node::And;
            node->left = std::move(left);
            node->right = ParseUnary();
            left = std::move(node);
        }
        return left;
    }

    std::unique_ptr<Node> ParseUnary() {
        expectOperand_ = true;
        if (IsKeyword("not")) {
            Advance();
            auto node = std::make_unique<Node>();
            node->kind = Node::Not;
            node->left = ParseUnary();
            return node;
        }
        if (IsSymbol("(")) {
            Advance();
            auto node = ParseOr();
            if (!IsSymbol(")")) Fail();
            Advance();
            return node;
        }
        auto node = std::make_unique<Node>();
        node->a = ParseOperand();
        if (IsKeyword("is")) {
            Advance();
            node->kind = Node::IsNull;
            if (IsKeyword("not")) {
                node->negated = true;
                Advance();
            }
            if (!IsKeyword("null")) Fail();
            Advance();
            if (node->a.field < 0) Fail();
            return node;
        }
        node->op = ParseOp();
        node->b = ParseOperand();
        Bind(node->a, node->b);
        Bind(node->b, node->a);
        return node;
    }

    Op ParseOp() {
        if (tok_.kind != Token::Symbol) Fail();
        std::string t = tok_.text;
        expectOperand_ = true;
        Advance();
        if (t == "=") return Op::Eq;
        if (t == "<>" || t == "!=") return Op::Ne;
        if (t == "<") return Op::Lt;
        if (t == ">") return Op::Gt;
        if (t == "<=") return Op::Le;
        if (t == ">=") return Op::Ge;
        Fail();
    }

    Operand ParseOperand() {
        Operand o;
        if (tok_.kind == Token::Text) {
            o.literal = tok_.text;
        } else if (tok_.kind == Token::Number) {
            double v = 0;
            if (!TryStrToFloat(tok_.text, v)) Fail();
            o.literal = v;
        } else if (tok_.kind == Token::Name && !IsKeyword("and") && !IsKeyword("or") && !IsKeyword("not")) {
            for (size_t i = 0; i < fields_.size() && o.field < 0; ++i)
                if (SameText(fields_[i].name, tok_.text)) o.field = static_cast<int>(i);
            if (o.field < 0) DatabaseError("Field '" + tok_.text + "' not found");
        } else {
            Fail();
        }
        expectOperand_ = false;
        Advance();
        return o;
    }

    // A literal compared with a field takes the field's kind of value.
    void Bind(Operand& literal, const Operand& other) {
        if (literal.field >= 0 || other.field < 0) return;
        const FieldDef& f = fields_[other.field];
        if (IsTextType(f.type)) {
            if (literal.literal.IsText()) {
                const std::string& t = literal.literal.Text();
                literal.partial = t.size() > 1 && t.back() == '*';
            } else {
                literal.asNumber = true;
            }
            return;
        }
        if (!literal.literal.IsText()) {
            if (IsDateType(f.type)) DatabaseError("Type mismatch in filter expression: " + s_);
            return;
        }
        try {
            literal.literal = StoreText(f, literal.literal.Text());
        } catch (const EConvertError&) {
            DatabaseError("Type mismatch in filter expression: " + s_);
        }
    }

    std::string s_;
    const std::vector<FieldDef>& fields_;
    size_t p_ = 0;
    Token tok_;
    bool expectOperand_ = true;
};

Variant Value(const Operand& o, const std::vector<Variant>& values) {
    if (o.field < 0) return o.literal;
    const Variant& v = values[o.field];
    return v.IsNull() ? Variant() : v;
}

bool Holds(Op op, int c) {
    switch (op) {
    case Op::Eq:
        return c == 0;
    case Op::Ne:
        return c != 0;
    case Op::Lt:
        return c < 0;
    case Op::Gt:
        return c > 0;
    case Op::Le:
        return c <= 0;
    case Op::Ge:
        return c >= 0;
    }
    return false;
}

// A text field's value against a number literal: the text read as a number, else blank.
Variant AsNumber(const Variant& v) {
    double d = 0;
    if (v.IsNumber()) return v;
    if (v.IsText() && TryStrToFloat(v.Text(), d)) return Variant(d);
    return Variant();
}

bool Compare(const TFilterExpression::Node& n, const std::vector<Variant>& values, TFilterOptions options) {
    Variant a = Value(n.a, values), b = Value(n.b, values);
    if (n.a.asNumber || n.b.asNumber) {
        a = AsNumber(a);
        b = AsNumber(b);
        return Holds(n.op, CompareStored(a, b));
    }
    bool texts = a.IsText() || b.IsText();
    if (texts) { // a blank text and a null are one value
        if (a.IsNull()) a = std::string();
        if (b.IsNull()) b = std::string();
        if (!a.IsText() || !b.IsText()) return Holds(n.op, CompareStored(a, b));
        std::string x = a.Text(), y = b.Text();
        if (options & foCaseInsensitive) {
            x = UpperCase(x);
            y = UpperCase(y);
        }
        bool partial = !(options & foNoPartialCompare) && (n.a.partial || n.b.partial);
        if (partial) {
            std::string& pattern = n.b.partial ? y : x;
            std::string& value = n.b.partial ? x : y;
            pattern.pop_back();
            if (value.size() > pattern.size()) value.resize(pattern.size());
        }
        return Holds(n.op, CompareText(x, y));
    }
    return Holds(n.op, CompareStored(a, b));
}

bool Evaluate(const TFilterExpression::Node& n, const std::vector<Variant>& values, TFilterOptions options) {
    switch (n.kind) {
    case TFilterExpression::Node::Or:
        return Evaluate(*n.left, values, options) || Evaluate(*n.right, values, options);
    case TFilterExpression::Node::And:
        return Evaluate(*n.left, values, options) && Evaluate(*n.right, values, options);
    case TFilterExpression::Node::Not:
        return !Evaluate(*n.left, values, options);
    case TFilterExpression::Node::IsNull:
        return IsBlank(values[n.a.field]) != n.negated;
    case TFilterExpression::Node::Compare:
        return Compare(n, values, options);
    }
    return false;
}

Op Mirrored(Op op) {
    switch (op) {
    case Op::Lt:
        return Op::Gt;
    case Op::Gt:
        return Op::Lt;
    case Op::Le:
        return Op::Ge;
    case Op::Ge:
        return Op::Le;
    default:
        return op;
    }
}

// Blank is null or ''. Where the file forbids nulls the plain comparison says the same, and SQLite can look
// it up in an index of the field (a test for null beside it makes SQLite read every row). Only '' is equal
// to '' under the GBK collation, so "not blank" compares bytes without calling it.
std::string BlankSql(const FieldDef& field, bool negated) {
    const std::string name = QuoteName(field.name);
    const std::string notBlank = name + " <> '' COLLATE BINARY";
    if (field.notNull) return negated ? notBlank : name + " = ''";
    return negated ? "(" + name + " IS NOT NULL AND " + notBlank + ")"
                   : "(" + name + " IS NULL OR " + name + " = '')";
}

// A condition SQLite tests on the rows (values bound in order) that holds for every row Compare or
// Evaluate accepts; false when there is none. A blank (null or '') text or date matches `<`, `<=` and `<>`
// here as in Evaluate; a partial literal is no SQL comparison, and folded case has no order in common with
// the GBK one. Texts compare under the GBK collation (CompareText), numbers by value, numbers before texts
// in both, so a text stored in a number column follows every number in both. Where every comparison is
// of those kinds the condition is exact; folded case (SQLite folds ASCII alone) is not, and a condition
// of only one side of an `and` narrows without deciding.
bool SqlCondition(const TFilterExpression::Node& n, const std::vector<FieldDef>& fields, TFilterOptions options,
                  TSqlPrefilter& out) {
    using Node = TFilterExpression::Node;
    if (n.kind == Node::And || n.kind == Node::Or) {
        TSqlPrefilter left, right;
        bool hasLeft = SqlCondition(*n.left, fields, options, left);
        bool hasRight = SqlCondition(*n.right, fields, options, right);
        if (n.kind == Node::Or && !(hasLeft && hasRight)) return false;
        if (!hasLeft && !hasRight) return false;
        if (!hasLeft || !hasRight) {
            out = hasLeft ? std::move(left) : std::move(right);
            out.exact = false;
            return true;
        }
        out.where = "(" + left.where + (n.kind == Node::And ? " AND " : " OR ") + right.where + ")";
        out.values = std::move(left.values);
        out.values.insert(out.values.end(), right.values.begin(), right.values.end());
        out.exact = left.exact && right.exact;
        return true;
    }
    if (n.kind == Node::IsNull) {
        out.where = BlankSql(fields[n.a.field], n.negated);
        out.exact = true;
        return true;
    }
    if (n.kind != Node::Compare) return false;
    bool fieldFirst = n.a.field >= 0;
    const Operand& field = fieldFirst ? n.a : n.b;
    const Operand& literal = fieldFirst ? n.b : n.a;
    if (field.field < 0 || literal.field >= 0 || literal.asNumber) return false;
    const FieldDef& def = fields[field.field];
    if (!IsTextType(def.type) && !IsDateType(def.type) && !IsNumericType(def.type)) return false;
    const std::string name = QuoteName(def.name);
    Op op = fieldFirst ? n.op : Mirrored(n.op);
    if (IsBlank(literal.literal)) {
        if (op != Op::Eq && op != Op::Ne) return false;
        out.where = BlankSql(def, op == Op::Ne);
        out.exact = true;
        return true;
    }
    bool text = literal.literal.IsText(); // a text or date field's; a number field's literal is a number
    if (text && literal.partial && !(options & foNoPartialCompare)) return false;
    bool folded = text && (options & foCaseInsensitive);
    if (folded && op != Op::Eq) return false;
    const std::string collation = !text ? "" : folded ? " COLLATE NOCASE" : " COLLATE GBK";
    switch (op) {
    case Op::Eq:
    case Op::Gt:
    case Op::Ge:
        out.where = name + (op == Op::Eq ? " = ?" : op == Op::Gt ? " > ?" : " >= ?") + collation;
        break;
    case Op::Ne:
        out.where = "(" + name + " IS NULL OR " + name + " <> ?" + collation + ")";
        break;
    case Op::Lt:
    case Op::Le: // a blank text comes first; a blank number is null, and a text follows every number
        out.where = "(" + name + " IS NULL OR " + (text ? name + " = '' OR " : "") + name +
                    (op == Op::Lt ? " < ?" : " <= ?") + collation + ")";
        break;
    }
    out.values.push_back(literal.literal);
    out.exact = !folded;
    return true;
}

} // namespace

static void CollectColumns(const TFilterExpression::Node& n, std::vector<int>& out) {
    for (int f : {n.a.field, n.b.field})
        if (f >= 0 && std::find(out.begin(), out.end(), f) == out.end()) out.push_back(f);
    if (n.left) CollectColumns(*n.left, out);
    if (n.right) CollectColumns(*n.right, out);
}

TFilterExpression::TFilterExpression(const std::string& text, const std::vector<FieldDef>& fields)
    : root_(Parser(text, fields).Parse()) {
    CollectColumns(*root_, columns_);
}

TFilterExpression::~TFilterExpression() = default;

bool TFilterExpression::Matches(const std::vector<Variant>& values, TFilterOptions options) const {
    return Evaluate(*root_, values, options);
}

TSqlPrefilter TFilterExpression::Prefilter(const std::vector<FieldDef>& fields,
                                           TFilterOptions options) const {
    TSqlPrefilter out;
    SqlCondition(*root_, fields, options, out);
    return out;
}
