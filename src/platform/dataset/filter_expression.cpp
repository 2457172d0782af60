/*
 * Parses a filter text once into a tree of And, Or, Not and Compare nodes, then tests rows against
 * it through a callback that supplies a field's value by index. tokenize turns the text into
 * tokens ending in an End marker. Parser descends recursively over them, resolves each compared
 * name to a field index and converts each literal to that field's type, all at parse time. matches
 * then only walks the tree. Every syntax or name error throws EDatabaseError through invalid,
 * quoting the whole filter text.
 */
#include "filter_expression.h"

#include "errors.h"

#include <QChar>
#include <vector>

namespace {

enum class Op { Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual };

// text holds the name, digits or operator, or a quoted text with its doubled quotes already
// collapsed; End lets the parser peek one token past the last real one.
struct Token {
    enum Kind { Name, Number, Text, Operator, Open, Close, End } kind;
    QString text;
};

// Always throws; the message quotes the whole filter, not only the token at fault.
[[noreturn]] void invalid(const QString& filter, const QString& detail)
{
    throw EDatabaseError(QStringLiteral("El filtro \"%1\" no es válido: %2.").arg(filter, detail));
}

// A bracketed name keeps its inner spaces and is trimmed, so [ Unit price ] gives the name "Unit
// price"; a bare name may hold digits, underscores and dots after its first character.
std::vector<Token> tokenize(const QString& s)
{
    std::vector<Token> tokens;
    int i = 0;
    const int n = s.size();
    while (i < n) {
        const QChar c = s[i];
        if (c.isSpace()) {
            ++i;
        } else if (c == u'(' || c == u')') {
            tokens.push_back({c == u'(' ? Token::Open : Token::Close, QString(c)});
            ++i;
        } else if (c == u'\'' || c == u'"') {
            QString text;
            ++i;
            bool closed = false;
            // Only a doubled quote of the opening kind stands for itself, so 'it''s' gives it's;
            // the other quote kind is plain text inside.
            while (i < n) {
                if (s[i] == c) {
                    if (i + 1 < n && s[i + 1] == c) {
                        text += c;
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                text += s[i++];
            }
            if (!closed)
                invalid(s, QStringLiteral("falta cerrar un texto"));
            tokens.push_back({Token::Text, text});
        } else if (c == u'[') {
            const int end = s.indexOf(u']', i);
            if (end < 0)
                invalid(s, QStringLiteral("falta cerrar un nombre de campo"));
            tokens.push_back({Token::Name, s.mid(i + 1, end - i - 1).trimmed()});
            i = end + 1;
        } else if (c == u'<' || c == u'>' || c == u'=' || c == u'!') {
            QString op(c);
            // The operator takes a following '=' and, after '<', a '>' as well; a lone '!' has no
            // meaning and is refused.
            if (i + 1 < n && (s[i + 1] == u'=' || (c == u'<' && s[i + 1] == u'>')))
                op += s[i + 1];
            if (op == u"!")
                invalid(s, QStringLiteral("operador desconocido"));
            tokens.push_back({Token::Operator, op});
            i += op.size();
        } else if (c.isDigit() || ((c == u'-' || c == u'+' || c == u'.') && i + 1 < n && s[i + 1].isDigit())) {
            int j = i + 1;
            while (j < n && (s[j].isDigit() || s[j] == u'.'))
                ++j;
            tokens.push_back({Token::Number, s.mid(i, j - i)});
            i = j;
        } else if (c.isLetter() || c == u'_') {
            int j = i + 1;
            while (j < n && (s[j].isLetterOrNumber() || s[j] == u'_' || s[j] == u'.'))
                ++j;
            tokens.push_back({Token::Name, s.mid(i, j - i)});
            i = j;
        } else {
            invalid(s, QStringLiteral("carácter inesperado '%1'").arg(c));
        }
    }
    tokens.push_back({Token::End, {}});
    return tokens;
}

Op toOp(const QString& text)
{
    if (text == u"=")
        return Op::Equal;
    if (text == u"<>" || text == u"!=")
        return Op::NotEqual;
    if (text == u"<")
        return Op::Less;
    if (text == u"<=")
        return Op::LessEqual;
    if (text == u">")
        return Op::Greater;
    return Op::GreaterEqual;
}

// "literal op field" reads as "field mirrored-op literal".
Op mirrored(Op op)
{
    // Equal and NotEqual read the same both ways; for example 5 < Qty becomes Qty > 5.
    switch (op) {
    case Op::Less:
        return Op::Greater;
    case Op::LessEqual:
        return Op::GreaterEqual;
    case Op::Greater:
        return Op::Less;
    case Op::GreaterEqual:
        return Op::LessEqual;
    default:
        return op;
    }
}

// When either side is text, both are compared as their Field::toText forms, case-sensitively by
// character code, so on a Text field "9" sorts after "10"; otherwise QVariant::compare orders
// them, and results other than Less or Greater give 0.
int compareValues(const QVariant& a, const QVariant& b)
{
    if (a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString)
        return QString::compare(Field::toText(a), Field::toText(b));
    const QPartialOrdering order = QVariant::compare(a, b);
    if (order == QPartialOrdering::Less)
        return -1;
    if (order == QPartialOrdering::Greater)
        return 1;
    return 0;
}

}  // namespace

// And and Or use left and right, Not only left; Compare uses field, op and literal, all fixed at
// parse time so evaluation does no lookups or conversions.
struct FilterExpression::Node {
    enum Kind { And, Or, Not, Compare } kind;
    std::unique_ptr<Node> left, right;
    int field = -1;
    Op op = Op::Equal;
    QVariant literal;

    bool matches(const ValueOf& valueOf) const
    {
        switch (kind) {
        case And:
            // Both short-circuit, so the right side's valueOf calls are skipped when the left side
            // decides.
            return left->matches(valueOf) && right->matches(valueOf);
        case Or:
            return left->matches(valueOf) || right->matches(valueOf);
        case Not:
            return !left->matches(valueOf);
        case Compare:
            break;
        }
        const QVariant value = valueOf(field);
        // With Qty NULL, Qty = null is true and both Qty <> null and Qty <> 5 are false; with Qty
        // 3, Qty <> null is true; any ordering against NULL is false.
        if (value.isNull() || literal.isNull()) {
            const bool bothNull = value.isNull() && literal.isNull();
            if (op == Op::Equal)
                return bothNull;
            if (op == Op::NotEqual)
                return !bothNull && literal.isNull();
            return false;
        }
        const int c = compareValues(value, literal);
        switch (op) {
        case Op::Equal:
            return c == 0;
        case Op::NotEqual:
            return c != 0;
        case Op::Less:
            return c < 0;
        case Op::LessEqual:
            return c <= 0;
        case Op::Greater:
            return c > 0;
        case Op::GreaterEqual:
            return c >= 0;
        }
        return false;
    }
};

namespace {

// pos_ is its only moving state. expression, term and factor give or the lowest precedence and not
// the highest, so a or b and not c reads as a or (b and (not c)). It keeps references to the text
// and callbacks, which live for the FilterExpression constructor call.
class Parser {
public:
    using Node = FilterExpression::Node;

    Parser(const QString& text, const FilterExpression::FieldResolver& resolve,
           const FilterExpression::FieldTypeOf& typeOf)
        : text_(text), tokens_(tokenize(text)), resolve_(resolve), typeOf_(typeOf)
    {
    }

    std::unique_ptr<Node> parse()
    {
        auto root = expression();
        // Leftovers, such as a stray ')' or a second comparison without and/or, are refused rather
        // than ignored.
        if (peek().kind != Token::End)
            invalid(text_, QStringLiteral("sobra \"%1\"").arg(peek().text));
        return root;
    }

private:
    const Token& peek() const { return tokens_[pos_]; }
    Token take() { return tokens_[pos_++]; }
    bool isKeyword(const char* word) const
    {
        // Keywords arrive as Name tokens and are told apart only here, in any letter case.
        return peek().kind == Token::Name && peek().text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }

    std::unique_ptr<Node> joined(Node::Kind kind, std::unique_ptr<Node> left, std::unique_ptr<Node> right)
    {
        auto node = std::make_unique<Node>();
        node->kind = kind;
        node->left = std::move(left);
        node->right = std::move(right);
        return node;
    }

    std::unique_ptr<Node> expression()
    {
        auto node = term();
        while (isKeyword("or")) {
            take();
            // Folding to the left builds (a or b) or c from a or b or c.
            node = joined(Node::Or, std::move(node), term());
        }
        return node;
    }

    std::unique_ptr<Node> term()
    {
        auto node = factor();
        while (isKeyword("and")) {
            take();
            node = joined(Node::And, std::move(node), factor());
        }
        return node;
    }

    std::unique_ptr<Node> factor()
    {
        if (isKeyword("not")) {
            take();
            // not binds only to the next factor: not a = 1 and b = 2 negates just the first
            // comparison.
            return joined(Node::Not, factor(), nullptr);
        }
        if (peek().kind == Token::Open) {
            take();
            auto node = expression();
            if (take().kind != Token::Close)
                invalid(text_, QStringLiteral("falta cerrar un paréntesis"));
            return node;
        }
        return comparison();
    }

    bool isLiteral(const Token& t) const
    {
        if (t.kind == Token::Number || t.kind == Token::Text)
            return true;
        if (t.kind != Token::Name)
            return false;
        const QString w = t.text.toLower();
        // These words are Name tokens, even in brackets, so they count as literals and can't serve
        // as field names.
        return w == u"true" || w == u"false" || w == u"null";
    }

    QVariant literalValue(const Token& t) const
    {
        if (t.kind == Token::Text)
            return t.text;
        if (t.kind == Token::Number) {
            bool ok = false;
            // A whole number gives qlonglong and stays exact; a decimal, or a whole number too
            // large for qlonglong, falls back to double.
            const qlonglong whole = t.text.toLongLong(&ok);
            if (ok)
                return whole;
            const double real = t.text.toDouble(&ok);
            if (!ok)
                invalid(text_, QStringLiteral("número no válido \"%1\"").arg(t.text));
            return real;
        }
        const QString w = t.text.toLower();
        if (w == u"null")
            return {};
        // Only true or false can reach here, since isLiteral admitted just those words and null.
        return w == u"true";
    }

    std::unique_ptr<Node> comparison()
    {
        Token first = take();
        if (peek().kind != Token::Operator)
            invalid(text_, QStringLiteral("se esperaba una comparación después de \"%1\"").arg(first.text));
        Op op = toOp(take().text);
        Token second = take();
        Token fieldToken = first;
        Token literalToken = second;
        // A literal on the left is swapped to the right with the operator mirrored, so 5 < Qty is
        // stored as Qty > 5; two literals or two fields then fail the check below.
        if (isLiteral(first) && !isLiteral(second)) {
            fieldToken = second;
            literalToken = first;
            op = mirrored(op);
        }
        if (fieldToken.kind != Token::Name || isLiteral(fieldToken) || !isLiteral(literalToken))
            invalid(text_, QStringLiteral("cada comparación une un campo con un valor"));
        auto node = std::make_unique<Node>();
        node->kind = Node::Compare;
        node->op = op;
        // The resolver answers -1 for an unknown name, which is refused here.
        node->field = resolve_(fieldToken.text);
        if (node->field < 0)
            invalid(text_, QStringLiteral("no existe el campo \"%1\"").arg(fieldToken.text));
        const QVariant raw = literalValue(literalToken);
        // Compare in the field's own type when the literal converts to it.
        const auto typed = Field::convert(typeOf_(node->field), raw);
        node->literal = typed ? *typed : raw;
        if (!raw.isNull() && node->literal.isNull())
            node->literal = raw;
        return node;
    }

    const QString& text_;
    std::vector<Token> tokens_;
    std::size_t pos_ = 0;
    const FilterExpression::FieldResolver& resolve_;
    const FilterExpression::FieldTypeOf& typeOf_;
};

}  // namespace

// Parsing happens in the constructor, so an invalid text throws and no object with a bad tree
// exists.
FilterExpression::FilterExpression(const QString& text, const FieldResolver& resolveField, const FieldTypeOf& typeOf)
    : root_(Parser(text, resolveField, typeOf).parse())
{
}

// Defined here, where Node is complete, because unique_ptr<Node> needs the full type to destroy
// it.
FilterExpression::~FilterExpression() = default;
FilterExpression::FilterExpression(FilterExpression&&) noexcept = default;
FilterExpression& FilterExpression::operator=(FilterExpression&&) noexcept = default;

bool FilterExpression::matches(const ValueOf& valueOf) const
{
    return root_->matches(valueOf);
}
